// sid-render FILE.sid|N FRAMES OUT.wav
//
// Renders an embedded tune N (1..12) or any PSID file the way the player
// does: reset, load, init with song 0, then FRAMES play calls of 882 samples
// each, written as a 44100 Hz 16-bit mono WAV file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sid/sid_machine.h"
#include "tools/png/png_writer.h"

using namespace sid;

namespace {
int usage() {
    std::fprintf(stderr, "usage: sid-render FILE.sid|N FRAMES OUT.wav\n"
                         "  N: embedded tune 1..12; FRAMES: play calls of 882 samples\n");
    return 2;
}

bool parseInt(const char* text, long& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != nullptr && *end == '\0';
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    long frames = 0;
    if (!parseInt(argv[2], frames) || frames < 0 || frames > 10000000) return usage();

    std::vector<std::uint8_t> file;
    const std::uint8_t* image = nullptr;
    std::size_t count = 0;
    long tune = 0;
    if (parseInt(argv[1], tune)) {
        if (tune < 1 || tune > TuneTable::kTunes) {
            std::fprintf(stderr, "sid-render: embedded tunes are 1..12\n");
            return 2;
        }
        image = tuneTable[static_cast<int>(tune)].data;
        count = tuneTable[static_cast<int>(tune)].size;
        if (count == 0) std::fprintf(stderr, "sid-render: embedded tune %ld is empty\n", tune);
    } else {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "sid-render: cannot read %s\n", argv[1]);
            return 1;
        }
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        image = file.data();
        count = file.size();
    }

    std::vector<std::int16_t> samples;
    renderTuneHeadless(image, count, static_cast<int>(frames), &samples, nullptr);
    if (!writeWavMono16(argv[3], kSampleRate, samples.data(), samples.size())) {
        std::fprintf(stderr, "sid-render: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
