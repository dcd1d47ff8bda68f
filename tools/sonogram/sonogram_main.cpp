// qv-sonogram N|FILE.sid|FILE.xm SECONDS OUT.png
//
// Renders an embedded tune (1..12) or a PSID file headless for SECONDS, or
// an XM song once through (at most SECONDS), and writes its sonogram: five
// columns a second, 192 rows from 40 Hz to 11 kHz.
#include <xmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/memory_file.h"
#include "sid/sid_machine.h"
#include "tools/png/png_writer.h"
#include "tools/sonogram/sonogram.h"
#include "tools/source/source.h"

using namespace sid;

namespace {

bool hasXmMagic(const std::vector<std::uint8_t>& file) {
    static const char kMagic[] = "Extended Module: ";
    return file.size() >= sizeof kMagic - 1 && std::memcmp(file.data(), kMagic, sizeof kMagic - 1) == 0;
}

// One pass through an XM song at 44100 Hz mono, as the reader plays it,
// until the song loops or `seconds` have passed.
bool renderSong(const std::vector<std::uint8_t>& file, long seconds, std::vector<std::int16_t>& samples) {
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, file.data(), static_cast<long>(file.size())) != 0) {
        xmp_free_context(ctx);
        return false;
    }
    const std::size_t limit = static_cast<std::size_t>(seconds) * kSampleRate;
    xmp_start_player(ctx, kSampleRate, XMP_FORMAT_MONO);
    xmp_frame_info fi;
    while (samples.size() < limit && xmp_play_frame(ctx) == 0) {
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0) break;
        const auto* b = static_cast<const std::int16_t*>(fi.buffer);
        samples.insert(samples.end(), b, b + fi.buffer_size / 2);
    }
    samples.resize(std::min(samples.size(), limit));
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv-sonogram N|FILE.sid|FILE.xm SECONDS OUT.png\n");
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
        if (!source::readFile(argv[1], source::kMaxSourceBytes, bytes, error)) {  // a PSID image or an XM song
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
    if (hasXmMagic(file)) {
        if (!music::isXmImage(file.data(), file.size())) {
            std::fprintf(stderr, "qv-sonogram: %s is not an XM module (no Extended Module header of version 1.02 to 1.04)\n",
                         argv[1]);
            return 1;
        }
        source::reportArithmeticFaults("qv-sonogram", argv[1], "the player library failed on this module");
        if (!renderSong(file, seconds, samples)) {
            std::fprintf(stderr, "qv-sonogram: %s does not load as an XM song\n", argv[1]);
            return 1;
        }
    } else {
        renderTuneHeadless(image, count, static_cast<int>(seconds * 50), &samples, nullptr);
    }
    std::vector<std::uint32_t> pixels;
    const SonogramSize size = renderSonogram(samples, kSampleRate / 5, 192, pixels);
    if (size.width == 0 || !writePngXrgb(argv[3], size.width, size.height, pixels.data())) {
        std::fprintf(stderr, "qv-sonogram: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
