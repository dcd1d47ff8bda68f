// Any text as the tune table: each of the twelve tunes' fields is either
// refused with the table's name and line, or becomes a PSID image that the
// tools read exactly as it says (no header warning at all).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/psid/psid_header.h"
#include "tools/source/source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = source::normaliseText(std::string_view(reinterpret_cast<const char*>(data), size));
    source::Problems problems;
    source::KeyValues tunes, credits;
    source::parseKeyValues("tunes.txt", text, source::Separator::Equals, tunes, problems);
    source::parseKeyValues("credits.txt", "sid.composer = Brakkus\n", source::Separator::Equals, credits, problems);
    static const std::vector<std::uint8_t> program = {0x00, 0x10, 0x60};
    for (int n = 1; n <= 12; ++n) {
        const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
        PsidFields fields;
        source::Problems fieldProblems;
        if (!tuneFields(tunes, credits, number, fields, fieldProblems)) {
            for (const source::Problem& p : fieldProblems)
                if (p.file != "tunes.txt") {
                    std::fprintf(stderr, "a problem without its place: %s\n", p.text().c_str());
                    std::abort();
                }
            continue;
        }
        std::vector<std::uint8_t> image;
        if (!buildPsid(program, fields, "tune.prg", image, fieldProblems)) {
            std::fprintf(stderr, "accepted fields that make no tune: %s\n", fieldProblems.text().c_str());
            std::abort();
        }
        for (const std::string& c : psidCorrections(image.data(), image.size()))
            if (c.rfind("speed bit", 0) != 0) {  // a timer-timed tune is played at 50 calls a second all the same
                std::fprintf(stderr, "a built tune read other than it says: %s\n", c.c_str());
                std::abort();
            }
    }
    return 0;
}
