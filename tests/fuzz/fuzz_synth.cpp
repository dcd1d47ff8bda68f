// Any text as a song source, its instruments synthesized within a small
// budget: the generator either builds a module that keeps every limit of the
// format (samples that loop inside themselves) or throws a located error;
// no input costs more than the budget.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/source/source.h"
#include "tools/xmgen/song.h"
#include "tools/xmgen/xm_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = source::normaliseText(std::string_view(reinterpret_cast<const char*>(data), size));
    song::Parsed parsed;
    try {
        // A few milliseconds of synthesis an input at most.
        parsed = song::parse("fuzz.txt", text, true, song::Budget{1'000'000, 2'000'000});
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).substr(0, 8) != "fuzz.txt") {
            std::fprintf(stderr, "an error without its place: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    const std::string problem = xm::checkLimits(parsed.module);
    if (!problem.empty()) {
        std::fprintf(stderr, "accepted a module past the limits: %s\n", problem.c_str());
        std::abort();
    }
    for (const xm::Instrument& in : parsed.module.instruments)
        for (const xm::Sample& s : in.samples)
            if (s.data.empty()) {
                std::fprintf(stderr, "an empty sample in '%s'\n", in.name.c_str());
                std::abort();
            }
    return 0;
}
