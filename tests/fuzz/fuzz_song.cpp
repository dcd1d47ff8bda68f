// Any text as a song source: xmgen's reader either builds a module that
// keeps every limit of the format or throws a located error. Samples are
// not synthesized, so that an input costs the parsing only.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/xmgen/song.h"
#include "tools/xmgen/xm_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    song::Parsed parsed;
    try {
        parsed = song::parse("fuzz.txt", text, false);
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).substr(0, 9) != "fuzz.txt:") {
            std::fprintf(stderr, "an error without its place: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    // What the reader accepts, the writer writes and a player loads.
    const std::string problem = xm::checkLimits(parsed.module);
    if (!problem.empty()) {
        std::fprintf(stderr, "accepted a module past the limits: %s\n", problem.c_str());
        std::abort();
    }
    volatile std::size_t sink = xm::write(parsed.module).size();
    (void)sink;
    return 0;
}
