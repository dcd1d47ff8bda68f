// Any byte image as a module: load it through the memory file, play it on
// the headless platform and read every channel's cell of the heard row as
// the song moves on.
#include <cstddef>
#include <cstdint>

#include "display/headless.h"
#include "music/music.h"

using namespace music;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static display::HeadlessPlatform headless;
    display::setPlatform(&headless);
    loadSongFromMemory(data, size);
    const int channels = songChannelCount();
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
