// Any byte image as a module: load it through the memory file, play it on
// the headless platform and read every channel's cell of the heard row as
// the song moves on. Only images with an XM header reach the player library
// (the loader checks it), as in the program; an input without one gets an XM
// header written over its first bytes, so that every input exercises the XM
// loader rather than being refused.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/headless.h"
#include "music/memory_file.h"
#include "music/music.h"

using namespace music;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static display::HeadlessPlatform headless;
    display::setPlatform(&headless);
    static std::vector<std::uint8_t> image;
    if (!isXmImage(data, size)) {
        // Magic, version 1.04 and a 276-byte header, the rest from the input.
        static constexpr char kMagic[] = "Extended Module: ";
        image.assign(data, data + size);
        if (image.size() < 336) image.resize(336);
        std::memcpy(image.data(), kMagic, sizeof kMagic - 1);
        image[58] = 0x04, image[59] = 0x01;
        image[60] = 0x14, image[61] = 0x01, image[62] = 0, image[63] = 0;
        image[68] = static_cast<std::uint8_t>(1 + image[68] % 32), image[69] = 0;
        image[65] = 0, image[71] = 0, image[73] = 0;  // orders, patterns, instruments below 256
        data = image.data();
        size = image.size();
    }
    loadSongFromMemory(data, size);
    const int channels = channelCount();
    playSong();
    volatile int sink = 0;
    // Three seconds of song in steps of a frame.
    for (int step = 0; step < 180; ++step) {
        for (int c = 0; c < channels; ++c) sink = sink + noteInCurrentRow(c);
        sink = sink + noteInCurrentRow(-1) + noteInCurrentRow(channels) + noteInCurrentRow(1 << 20);
        headless.sleepMs(17);
    }
    stopSong();
    freeSong();
    return 0;
}
