// Any text as a song source: xmgen's reader either builds a module that
// keeps every limit of the format or is refused with its place. As fuzz_song
// the samples are not synthesized, so that an input costs the parsing only;
// as fuzz_synth (QV_FUZZ_SYNTHESIZE) they are, within a small budget of
// synthesis (a few milliseconds an input), and none may come out empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "source/source.h"
#include "tools/xmgen/song.h"
#include "tools/xmgen/xm_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = source::normaliseText(std::string_view(reinterpret_cast<const char*>(data), size));
    song::Parsed parsed;
    source::Problems problems;
#if defined(QV_FUZZ_SYNTHESIZE)
    const bool ok = song::parse("fuzz.txt", text, parsed, problems, true, song::Budget{1'000'000, 2'000'000});
#else
    const bool ok = song::parse("fuzz.txt", text, parsed, problems, false);
#endif
    if (!ok) {
        if (problems.size() != 1 || problems[0].file != "fuzz.txt" || problems[0].message.empty()) {
            std::fprintf(stderr, "a refusal without its place: %s\n", problems.text().c_str());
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
#if defined(QV_FUZZ_SYNTHESIZE)
    for (const xm::Instrument& in : parsed.module.instruments)
        for (const xm::Sample& s : in.samples)
            if (s.data.empty()) {
                std::fprintf(stderr, "an empty sample in '%s'\n", in.name.c_str());
                std::abort();
            }
#endif
    volatile std::size_t sink = xm::write(parsed.module).size();
    (void)sink;
    return 0;
}
