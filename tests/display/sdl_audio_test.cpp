// The desktop platform's audio devices over SDL's disk driver, which writes
// every block a device plays into a file: a closed device stops calling
// back at once, and what it would have played next fades out on the file
// over the requested samples, then silence.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <unistd.h>

#include "display/sdl_platform.h"

namespace {

struct Level {
    std::atomic<int> calls{0};
    static void callback(void* user, std::int16_t* out, int n) {
        auto* l = static_cast<Level*>(user);
        l->calls.fetch_add(1);
        for (int i = 0; i < n; ++i) out[i] = 12000;
    }
};

// SDL's disk driver writing into a file of its own, removed at the end.
struct DiskAudioFile {
    char path[32] = "/tmp/qv-disk-audio-XXXXXX";
    int fd = mkstemp(path);
    DiskAudioFile() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path, 1);
    }
    ~DiskAudioFile() {
        if (fd >= 0) close(fd);
        std::remove(path);
    }
    DiskAudioFile(const DiskAudioFile&) = delete;
    DiskAudioFile& operator=(const DiskAudioFile&) = delete;
};

TEST(SdlAudio, AClosedDeviceFadesOutAndNeverCallsBack) {
    const DiskAudioFile file;
    ASSERT_GE(file.fd, 0);
    Level level;
    int callsAtClose = 0;
    {
        display::SdlPlatform sdl;
        char error[256];
        display::AudioRequest request{44100, 1024, &Level::callback, &level};
        request.fadeOutSamples = 220;
        const int handle = sdl.openAudio(request, error, sizeof error);
        ASSERT_GT(handle, 0) << error;
        sdl.resumeAudio(handle);
        for (int i = 0; i < 400 && level.calls.load() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(level.calls.load(), 4);
        sdl.closeAudio(handle);
        callsAtClose = level.calls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(level.calls.load(), callsAtClose);  // the fade was pulled at the close, once
        sdl.shutdown();
    }
    std::FILE* f = std::fopen(file.path, "rb");
    ASSERT_NE(f, nullptr);
    std::vector<std::int16_t> heard(1 << 20);
    heard.resize(std::fread(heard.data(), 2, heard.size(), f));
    std::fclose(f);
    // Whole blocks at the level, the 220 samples of the fade, then silence.
    const std::size_t blocks = static_cast<std::size_t>(callsAtClose - 1) * 1024;
    ASSERT_GE(heard.size(), blocks + 220);
    for (std::size_t i = 0; i < blocks; ++i) ASSERT_EQ(heard[i], 12000) << i;
    for (int i = 0; i < 220; ++i) ASSERT_EQ(heard[blocks + static_cast<std::size_t>(i)], 12000 * (220 - i) / 220) << i;
    for (std::size_t i = blocks + 220; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
}

// Tune switches faster than fades end (F keys hammered): every new device
// still opens; the oldest fades are cut short instead.
TEST(SdlAudio, QuickSwitchesNeverRunOutOfDevices) {
    const DiskAudioFile file;
    ASSERT_GE(file.fd, 0);
    Level level;
    {
        display::SdlPlatform sdl;
        char error[256];
        display::AudioRequest request{44100, 1024, &Level::callback, &level};
        request.fadeOutSamples = 220;
        for (int i = 0; i < 24; ++i) {
            const int handle = sdl.openAudio(request, error, sizeof error);
            ASSERT_GT(handle, 0) << i << ": " << error;
            sdl.resumeAudio(handle);
            sdl.closeAudio(handle);
        }
        sdl.shutdown();
    }
}

}  // namespace
