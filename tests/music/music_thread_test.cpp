// The song plays on an output whose callback runs on a thread of its own,
// while the main thread reads notes; run under the thread sanitizer this
// shows the handoff between the two sides is free of data races.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "display/platform.h"
#include "music/music.h"
#include "tests/music/test_song.h"

using namespace music;

namespace {

// Just enough platform for an audio output on a real thread.
class ThreadedAudio : public display::Platform {
public:
    double clockSeconds() override { return 0; }
    void sleepMs(int) override {}
    bool openWindow(const char*, int, int) override { return false; }
    bool presentFrame(const std::uint32_t*) override { return false; }
    void closeWindow() override {}
    void hideSystemPointer() override {}
    int pointerX() override { return 0; }
    int pointerY() override { return 0; }
    int leftButton() override { return 0; }
    int wheelCount() override { return 0; }
    std::uint16_t keyState(display::Key) override { return 0; }
    void messageBox(const char*, const char*) override {}

    int openAudio(const display::AudioRequest& r, char*, std::size_t) override {
        request = r;
        played = 0;
        delivered = 0;
        opened.fetch_add(1);
        return 1;
    }
    void resumeAudio(int) override {
        running = true;
        worker = std::thread([this] {
            std::int16_t buffer[512];
            while (running.load()) {
                request.callback(request.user, buffer, 512);
                // Pretend one buffer is still queued in the device.
                played.store(delivered, std::memory_order_release);
                delivered += 512;
                std::this_thread::yield();
            }
        });
    }
    void closeAudio(int) override {
        running = false;
        if (worker.joinable()) worker.join();
    }
    std::int64_t audioPlayedSamples(int) override { return played.load(std::memory_order_acquire); }

    display::AudioRequest request;
    std::atomic<bool> running{false};
    std::atomic<std::int64_t> played{0};
    std::int64_t delivered = 0;
    std::atomic<int> opened{0};
    std::thread worker;
};

TEST(MusicThreads, NotesReadWhileTheOutputThreadMixes) {
    ThreadedAudio audio;
    display::setPlatform(&audio);
    const auto image = testsong::image();
    const xm::Module m = testsong::module();
    std::set<int> possible = {0};
    for (const auto& p : m.patterns)
        for (const auto& c : p.cells)
            possible.insert(c.instrument * 256 + (c.note == xm::kKeyOff ? 255 : c.note));

    loadSongFromMemory(image.data(), image.size());
    for (int round = 0; round < 3; ++round) {
        playSong();
        std::set<int> seen;
        // Read until about three passes through the song have been heard.
        while (audio.played.load() < 3 * 30 * testsong::kRowSamples) {
            for (int c = 0; c < 4; ++c) {
                const int v = noteInCurrentRow(c);
                EXPECT_TRUE(possible.count(v)) << v;
                seen.insert(v);
            }
        }
        stopSong();  // joins the output thread
        EXPECT_FALSE(audio.running.load());
        EXPECT_TRUE(seen.count(1 * 256 + 65)) << "order 1 never read";
        EXPECT_TRUE(seen.count(1 * 256 + 83));
    }
    freeSong();
    display::setPlatform(nullptr);
}

}  // namespace
