// qv-sonogram N|FILE.sid SECONDS OUT.png
//
// Renders an embedded tune (1..12) or a PSID file headless for SECONDS and
// writes its sonogram: five columns a second, 192 rows from 40 Hz to 11 kHz.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sid/sid_machine.h"
#include "tools/png/png_writer.h"
#include "tools/sonogram/sonogram.h"
#include "tools/source/source.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv-sonogram N|FILE.sid SECONDS OUT.png\n");
        return 2;
    }
    std::vector<std::uint8_t> file;
    const std::uint8_t* image = nullptr;
    std::size_t count = 0;
    long long tune = 0;
    if (source::parseInt(argv[1], -(1LL << 40), 1LL << 40, tune)) {
        if (tune < 1 || tune > TuneTable::kTunes) {
            std::fprintf(stderr, "qv-sonogram: tunes are 1..12\n");
            return 2;
        }
        image = tuneTable[static_cast<int>(tune)].data;
        count = tuneTable[static_cast<int>(tune)].size;
    } else {
        std::string bytes, error;
        if (!source::readFile(argv[1], 0x10000 + 0x7E, bytes, error)) {
            std::fprintf(stderr, "qv-sonogram: %s\n", error.c_str());
            return 1;
        }
        file.assign(bytes.begin(), bytes.end());
        image = file.data();
        count = file.size();
    }
    long long seconds = 0;
    if (!source::parseInt(argv[2], 1, 3600, seconds) || count == 0) {
        std::fprintf(stderr, "qv-sonogram: nothing to render\n");
        return 2;
    }
    std::vector<std::int16_t> samples;
    renderTuneHeadless(image, count, static_cast<int>(seconds * 50), &samples, nullptr);
    std::vector<std::uint32_t> pixels;
    const SonogramSize size = renderSonogram(samples, kSampleRate / 5, 192, pixels);
    if (size.width == 0 || !writePngXrgb(argv[3], size.width, size.height, pixels.data())) {
        std::fprintf(stderr, "qv-sonogram: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
