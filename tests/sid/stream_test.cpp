// The audio stream: start order, refill order, stopping while refills are
// due, a thousand starts and switches, device failures and the intro's two
// calls. The threaded tests run the device callback on a thread of its own,
// as a real sound device does; they are built for ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "display/headless.h"
#include "sid/sid.h"
#include "sid/sid_machine.h"
#include "sid/sid_stream.h"
#include "tests/sid/psid_image.h"

using namespace sid;

namespace {

// Audio devices whose callback runs on a thread of their own; everything
// else as on the headless platform. Each device pulls blocks as fast as it
// can (at most blockLimit of them) from resume until it is closed.
class ThreadedAudioPlatform : public display::HeadlessPlatform {
public:
    int blockLimit = -1;  // -1: no limit

    struct Device {
        int handle = 0;
        display::AudioRequest request;
        int limit = -1;
        std::thread thread;
        std::atomic<bool> stop{false};
        std::atomic<int> blocks{0};
        // Written by the device thread only; read after it has been joined.
        std::vector<std::int16_t> heard;
        std::uint32_t framesBeforeFirstBlock = 0;
        int callbacksAfterStop = 0;
    };
    struct Closed {
        std::vector<std::int16_t> heard;
        std::uint32_t framesBeforeFirstBlock;
    };

    int openAudio(const display::AudioRequest& request, char* errorText, std::size_t errorCapacity) override {
        if (!audioAvailable) return display::HeadlessPlatform::openAudio(request, errorText, errorCapacity);
        if (errorText && errorCapacity) errorText[0] = '\0';
        auto d = std::make_unique<Device>();
        d->handle = nextHandle++;
        d->request = request;
        d->limit = blockLimit;
        d->heard.reserve(1 << 16);
        devices.push_back(std::move(d));
        return devices.back()->handle;
    }
    void resumeAudio(int handle) override {
        Device* d = find(handle);
        if (d == nullptr || d->thread.joinable()) return;
        d->thread = std::thread([d] {
            std::vector<std::int16_t> block(static_cast<std::size_t>(d->request.bufferSamples));
            while (!d->stop.load(std::memory_order_acquire)) {
                if (d->limit >= 0 && d->blocks.load(std::memory_order_relaxed) >= d->limit) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    continue;
                }
                if (d->heard.empty()) d->framesBeforeFirstBlock = sidMachine.framesPlayed;
                d->request.callback(d->request.user, block.data(), d->request.bufferSamples);
                d->heard.insert(d->heard.end(), block.begin(), block.end());
                d->blocks.fetch_add(1, std::memory_order_release);
            }
        });
    }
    void closeAudio(int handle) override {
        Device* d = find(handle);
        if (d == nullptr) return;
        d->stop.store(true, std::memory_order_release);
        if (d->thread.joinable()) d->thread.join();
        closed.push_back({std::move(d->heard), d->framesBeforeFirstBlock});
        std::erase_if(devices, [&](const std::unique_ptr<Device>& p) { return p.get() == d; });
    }

    Device* find(int handle) {
        for (auto& d : devices)
            if (d->handle == handle) return d.get();
        return nullptr;
    }
    // Waits (bounded) until the open device has delivered n blocks.
    bool waitForBlocks(int n) {
        Device* d = devices.empty() ? nullptr : devices.back().get();
        if (d == nullptr) return false;
        for (int i = 0; i < 2000000; ++i) {
            if (d->blocks.load(std::memory_order_acquire) >= n) return true;
            std::this_thread::yield();
        }
        return false;
    }

    std::vector<std::unique_ptr<Device>> devices;
    std::vector<Closed> closed;
    int nextHandle = 1;
};

// What sid-render would produce for the tune: the oracle of the stream.
std::vector<std::int16_t> reference(const std::vector<std::uint8_t>& image, int frames) {
    std::vector<std::int16_t> out;
    renderTuneHeadless(image.data(), image.size(), frames, &out, nullptr);
    return out;
}

::testing::AssertionResult isPrefixOf(const std::vector<std::int16_t>& heard, const std::vector<std::int16_t>& ref) {
    if (heard.size() > ref.size()) return ::testing::AssertionFailure() << "heard " << heard.size() << " samples";
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (heard[i] != ref[i]) return ::testing::AssertionFailure() << "sample " << i << " differs";
    return ::testing::AssertionSuccess();
}

template <class P>
class StreamTest : public ::testing::Test {
protected:
    P platformUnderTest;
    void SetUp() override { display::setPlatform(&platformUnderTest); }
    void TearDown() override {
        stopTune();
        display::setPlatform(nullptr);
    }
};

using ThreadedStream = StreamTest<ThreadedAudioPlatform>;
using HeadlessStream = StreamTest<display::HeadlessPlatform>;

TEST_F(ThreadedStream, TwoBuffersAreFilledBeforeTheFirstSample) {
    const auto tune = sweepTune();
    const auto ref = reference(tune, 40);
    platformUnderTest.blockLimit = 4;
    startTune(tune.data(), tune.size(), 0);
    EXPECT_EQ(sidMachine.framesPlayed, 16u);
    ASSERT_EQ(platformUnderTest.devices.size(), 1u);
    EXPECT_EQ(platformUnderTest.devices[0]->blocks.load(), 0);  // paused
    restartStream();
    ASSERT_TRUE(platformUnderTest.waitForBlocks(1));
    stopTune();
    ASSERT_EQ(platformUnderTest.closed.size(), 1u);
    EXPECT_EQ(platformUnderTest.closed[0].framesBeforeFirstBlock, 16u);
    EXPECT_TRUE(isPrefixOf(platformUnderTest.closed[0].heard, ref));
}

TEST_F(ThreadedStream, RefillsKeepThePlayCallOrder) {
    const auto tune = sweepTune(0x33);
    const int blocks = 80;  // about 11.6 buffers
    const auto ref = reference(tune, 16 + 8 * 12);
    platformUnderTest.blockLimit = blocks;
    startTune(tune.data(), tune.size(), 0);
    restartStream();
    ASSERT_TRUE(platformUnderTest.waitForBlocks(blocks));
    stopTune();
    const auto& heard = platformUnderTest.closed.at(0).heard;
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(blocks) * kDeviceBlockSamples);
    EXPECT_TRUE(isPrefixOf(heard, ref));
    // Each finished buffer was refilled once: 16 frames at the start, 8 per buffer played.
    EXPECT_EQ(sidMachine.framesPlayed, 16u + 8u * (blocks * kDeviceBlockSamples / kStreamSamples));
}

TEST_F(ThreadedStream, StopWhileRefillsAreDueLeavesTheAudioSideIdle) {
    const auto tune = sweepTune(0x10);
    // 256 blocks are 37.2 buffers: the device is still pulling when the stop comes.
    platformUnderTest.blockLimit = 256;
    const auto ref = reference(tune, 16 + 8 * 38);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        platformUnderTest.closed.clear();
        startTune(tune.data(), tune.size(), 0);
        restartStream();
        // The device pulls as fast as it can, so a refill is due at every buffer end.
        ASSERT_TRUE(platformUnderTest.waitForBlocks(round % 13));
        stopTune();
        EXPECT_FALSE(streamOpen());
        EXPECT_TRUE(platformUnderTest.devices.empty());
        // Nothing runs after the stop: the machine may be reset at once.
        const std::uint32_t frames = sidMachine.framesPlayed;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(sidMachine.framesPlayed, frames);
        resetMachine(44100);
        ASSERT_EQ(platformUnderTest.closed.size(), 1u);
        EXPECT_TRUE(isPrefixOf(platformUnderTest.closed[0].heard, ref));
        // A buffer that finished after the detach was not refilled.
        EXPECT_LE(frames, 16u + 8u * (platformUnderTest.closed[0].heard.size() / kStreamSamples));
        EXPECT_EQ(frames % 8, 0u);
    }
}

TEST_F(ThreadedStream, AThousandStartsAndSwitches) {
    const std::vector<std::uint8_t> tunes[2] = {sweepTune(0x00), sweepTune(0x80)};
    const int limit = 24;  // 24 blocks: at most 3 buffers played, 40 frames rendered
    const std::vector<std::int16_t> refs[2] = {reference(tunes[0], 40), reference(tunes[1], 40)};
    platformUnderTest.blockLimit = limit;
    std::size_t totalHeard = 0;
    for (int i = 0; i < 1000; ++i) {
        platformUnderTest.closed.clear();
        const auto& tune = tunes[i % 2];
        startTune(tune.data(), tune.size(), 0);
        restartStream();
        const int wanted = (i * 7) % (limit + 1);
        ASSERT_TRUE(platformUnderTest.waitForBlocks(wanted)) << i;
        stopTune();
        ASSERT_EQ(platformUnderTest.closed.size(), 1u);
        const auto& heard = platformUnderTest.closed[0].heard;
        ASSERT_GE(heard.size(), static_cast<std::size_t>(wanted) * kDeviceBlockSamples) << i;
        ASSERT_TRUE(isPrefixOf(heard, refs[i % 2])) << i;  // no buffer dropped, nothing of the other tune
        totalHeard += heard.size();
    }
    EXPECT_GT(totalHeard, 0u);
}

TEST_F(HeadlessStream, HeardSamplesAreTheRenderedFramesInOrder) {
    platformUnderTest.captureAudio = true;
    const auto tune = sweepTune(0x42);
    const auto ref = reference(tune, 16 + 8 * 10);
    startTune(tune.data(), tune.size(), 0);
    EXPECT_EQ(platformUnderTest.openAudioDevices(), 1);
    EXPECT_TRUE(platformUnderTest.audio().empty());
    restartStream();
    platformUnderTest.sleepMs(1000);
    stopTune();
    const std::vector<std::int16_t> heard = platformUnderTest.audioClipped();
    ASSERT_GE(heard.size(), 44100u);
    EXPECT_TRUE(isPrefixOf(heard, ref));
    // After the stop nothing is pulled or rendered any more.
    const std::uint32_t frames = sidMachine.framesPlayed;
    platformUnderTest.sleepMs(1000);
    EXPECT_EQ(platformUnderTest.audio().size(), heard.size());
    EXPECT_EQ(sidMachine.framesPlayed, frames);
    EXPECT_EQ(platformUnderTest.openAudioDevices(), 0);
}

TEST_F(HeadlessStream, DeviceFailureShowsTheErrorAndTheTuneStillStarts) {
    platformUnderTest.audioAvailable = false;
    const auto tune = sweepTune();
    startTune(tune.data(), tune.size(), 0);
    EXPECT_EQ(sidMachine.framesPlayed, 16u);
    EXPECT_EQ(sidMachine.memory[0x10], 16);
    restartStream();
    stopTune();
    stopTune();
    const auto& messages = platformUnderTest.messages();
    ASSERT_EQ(messages.size(), 2u);  // one per buffer that could not be prepared
    for (const auto& msg : messages) {
        EXPECT_EQ(msg.caption, "Error");
        EXPECT_EQ(msg.text, platformUnderTest.audioError);
    }
    selectTune(4);
    EXPECT_EQ(platformUnderTest.messages().size(), 4u);
    EXPECT_FALSE(streamOpen());
}

TEST_F(HeadlessStream, SelectTuneOutsideOneToTwelveStopsAndStartsNothing) {
    for (int n : {0, 13, -1}) {
        SCOPED_TRACE(n);
        const auto tune = sweepTune();
        startTune(tune.data(), tune.size(), 0);
        restartStream();
        ASSERT_TRUE(streamOpen());
        const std::uint32_t frames = sidMachine.framesPlayed;
        selectTune(n);
        EXPECT_FALSE(streamOpen());
        EXPECT_EQ(platformUnderTest.openAudioDevices(), 0);
        EXPECT_EQ(sidMachine.framesPlayed, frames);  // the machine keeps the last tune
        platformUnderTest.sleepMs(500);
        EXPECT_EQ(sidMachine.framesPlayed, frames);
    }
    EXPECT_TRUE(platformUnderTest.messages().empty());
}

TEST_F(HeadlessStream, StopWithNothingOpenDoesNothing) {
    stopTune();
    stopTune();
    EXPECT_TRUE(platformUnderTest.messages().empty());
    EXPECT_EQ(platformUnderTest.openAudioDevices(), 0);
}

TEST_F(HeadlessStream, EveryEmbeddedTuneSlotStartsAndSwitches) {
    for (int n = 1; n <= TuneTable::kTunes; ++n) {
        selectTune(n);
        EXPECT_TRUE(streamOpen()) << n;
        EXPECT_EQ(platformUnderTest.openAudioDevices(), 1) << n;
        EXPECT_EQ(sidMachine.framesPlayed, 16u) << n;
        platformUnderTest.sleepMs(400);
        EXPECT_GE(sidMachine.framesPlayed, 24u) << n;
    }
    stopTune();
    EXPECT_EQ(platformUnderTest.openAudioDevices(), 0);
}

}  // namespace
