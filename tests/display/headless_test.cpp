#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "display/headless.h"

namespace {

TEST(Headless, VirtualClockAdvancesByFramesAndSleeps) {
    display::HeadlessPlatform p(0.02);
    EXPECT_DOUBLE_EQ(p.clockSeconds(), 0.0);
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    std::vector<std::uint32_t> frame(800 * 600, 0);
    p.presentFrame(frame.data());
    p.sleepMs(5);
    p.sleepMs(0);  // returns at once
    EXPECT_NEAR(p.clockSeconds(), 0.025, 1e-12);
    EXPECT_EQ(p.framesPresented(), 1);
}

TEST(Headless, ScriptedInputTakesEffectInThePumpOfItsFrame) {
    display::HeadlessPlatform p;
    p.move(0, 7, 9);
    p.press(2, display::Key::Escape);
    p.click(3, 100, 200);
    p.wheel(3, -2);
    p.wheel(3, 1);
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    EXPECT_EQ(p.pointerX(), 7);  // frame 0 applies at open
    std::vector<std::uint32_t> frame(800 * 600, 0);
    p.presentFrame(frame.data());  // frame 1
    EXPECT_EQ(p.keyState(display::Key::Escape), 0);
    p.presentFrame(frame.data());  // frame 2: down
    EXPECT_EQ(p.keyState(display::Key::Escape), display::kKeyFreshPress);
    p.presentFrame(frame.data());  // frame 3: up, click down, wheel
    EXPECT_EQ(p.keyState(display::Key::Escape), 0);
    EXPECT_EQ(p.leftButton(), 1);
    EXPECT_EQ(p.pointerX(), 100);
    EXPECT_EQ(p.pointerY(), 200);
    EXPECT_EQ(p.wheelCount(), -1);
    p.presentFrame(frame.data());  // frame 4: button up
    EXPECT_EQ(p.leftButton(), 0);
}

// A reading asks only for its keys: a press of another key waits for the
// reading that asks for it, and two readings in one frame see the same
// pointer, button and wheel.
TEST(Headless, AReadingOfTheInputTakesOnlyThePressesOfItsKeys) {
    display::HeadlessPlatform p;
    p.press(1, display::Key::PageUp);
    p.press(1, display::Key::F1);
    p.click(1, 300, 40);
    p.wheel(1, -3);
    p.swipe(1, 2);
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    std::vector<std::uint32_t> frame(800 * 600, 0);
    p.presentFrame(frame.data());
    const display::Input first = display::readInput(p, {display::Key::Escape, display::Key::F1});
    EXPECT_EQ(first.key(display::Key::F1), display::kKeyFreshPress);
    EXPECT_EQ(first.key(display::Key::Escape), 0);
    EXPECT_EQ(first.key(display::Key::PageUp), 0);  // not asked for: not queried
    const display::Input second = display::readInput(p, {display::Key::PageUp, display::Key::F1});
    EXPECT_TRUE(second.freshPress(display::Key::PageUp));
    EXPECT_FALSE(second.freshPress(display::Key::F1));  // the first reading took it
    EXPECT_TRUE(second.held(display::Key::F1));
    for (const display::Input* in : {&first, &second}) {
        EXPECT_EQ(in->leftButton, 1);
        EXPECT_EQ(in->pointerX, 300);
        EXPECT_EQ(in->pressY, 40);
        EXPECT_EQ(in->wheelCount, -3);
        EXPECT_EQ(in->swipeLines, 2);
    }
}

TEST(Headless, InputAtTheEndsOfTheRangesStaysDefined) {
    display::HeadlessPlatform p;
    const int last = std::numeric_limits<int>::max();
    p.press(last, display::Key::Up);  // the key-up cannot go one frame later
    for (int i = 0; i < 3; ++i) p.wheel(1, last);
    for (int i = 0; i < 5; ++i) p.wheel(2, -last);
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    std::vector<std::uint32_t> frame(800 * 600, 0);
    p.presentFrame(frame.data());
    EXPECT_EQ(p.wheelCount(), last);  // the total stops at the top
    p.presentFrame(frame.data());
    EXPECT_EQ(p.wheelCount(), std::numeric_limits<int>::min());
}

TEST(Headless, FramesReachTheObserverNumberedFromOne) {
    display::HeadlessPlatform p;
    std::vector<int> seen;
    std::vector<std::uint32_t> frame(800 * 600, 0);
    p.onFrame = [&](int n, const std::uint32_t* px) {
        seen.push_back(n);
        EXPECT_EQ(px, frame.data());
    };
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    for (int i = 0; i < 3; ++i) p.presentFrame(frame.data());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

struct Tone {
    int calls = 0;
    std::int16_t value = 100;
    static void callback(void* user, std::int16_t* out, int n) {
        auto* t = static_cast<Tone*>(user);
        ++t->calls;
        for (int i = 0; i < n; ++i) out[i] = t->value;
    }
};

// The frame limit ends a run as a close command does: the presentation
// past it shows nothing and asks for the end, and nothing heard after that
// moment reaches the recording, a closing device's fade-out included.
TEST(Headless, TheFrameLimitAsksForTheEndAndStopsTheRecording) {
    display::HeadlessPlatform p(0.01);
    p.captureAudio = true;
    p.frameLimit = 2;
    int limits = 0, shown = 0;
    p.onFrameLimit = [&] { ++limits; };
    p.onFrame = [&](int, const std::uint32_t*) { ++shown; };
    Tone tone;
    char err[64];
    const int h = p.openAudio({44100, 441, &Tone::callback, &tone, 100}, err, sizeof err);
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    p.resumeAudio(h);
    std::vector<std::uint32_t> frame(800 * 600, 0);
    EXPECT_TRUE(p.presentFrame(frame.data()));
    EXPECT_TRUE(p.presentFrame(frame.data()));
    EXPECT_FALSE(p.frameLimitReached());
    const std::size_t heard = p.audio().size();
    EXPECT_FALSE(p.presentFrame(frame.data()));
    EXPECT_TRUE(p.frameLimitReached());
    EXPECT_FALSE(p.presentFrame(frame.data()));  // and from then on
    p.sleepMs(50);
    p.closeAudio(h);
    EXPECT_EQ(p.framesPresented(), 2);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(p.audio().size(), heard);
    EXPECT_EQ(p.openAudioDevices(), 0);
}

TEST(Headless, AudioIsPulledFromResumeOnAndMixedOntoTheTimeline) {
    display::HeadlessPlatform p(0.01);
    p.captureAudio = true;
    Tone a, b;
    b.value = 50;
    char err[64];
    const int ha = p.openAudio({44100, 441, &Tone::callback, &a}, err, sizeof err);
    ASSERT_GT(ha, 0);
    p.sleepMs(100);  // paused: nothing is pulled
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(p.audioPlayedSamples(ha), 0);
    p.resumeAudio(ha);  // at sample 4410 the first block is asked for at once
    EXPECT_EQ(a.calls, 1);
    p.sleepMs(10);      // 441 samples later the next
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(p.audioPlayedSamples(ha), 441);
    const int hb = p.openAudio({44100, 441, &Tone::callback, &b}, err, sizeof err);
    p.resumeAudio(hb);
    p.sleepMs(10);
    p.closeAudio(ha);
    p.closeAudio(hb);
    EXPECT_EQ(p.openAudioDevices(), 0);
    const auto& s = p.audio();
    // Both closed at sample 5292: what they had pulled beyond it is not heard.
    ASSERT_EQ(s.size(), 4410u + 441u * 2);
    EXPECT_EQ(s[4409], 0);
    EXPECT_EQ(s[4410], 100);
    EXPECT_EQ(s[4410 + 441], 150);  // both devices mixed
}

// A counting tone: sample k of the device is 1000 + k, so every recorded
// sample tells which of the device's samples it is.
struct Ramp {
    std::int16_t next = 1000;
    static void callback(void* user, std::int16_t* out, int n) {
        auto* r = static_cast<Ramp*>(user);
        for (int i = 0; i < n; ++i) out[i] = r->next++;
    }
};

struct CloseCase {
    const char* name;
    int fade;          // fadeOutSamples of the closed device
    double closeAtMs;  // after resume at 0
};

// The recording holds exactly what a listener hears: a closed device stops
// at the moment of its close (after its fade-out, if it asks for one); its
// next block, pulled ahead, is never heard; a device opened at that moment
// starts at once, from its first sample.
TEST(Headless, AClosedDeviceContributesNothingAfterItsClose) {
    const CloseCase cases[] = {
        {"cut inside a block", 0, 15.0},
        {"cut on a block boundary", 0, 20.0},
        {"fade inside a block", 220, 15.0},
        {"fade across a block boundary", 220, 19.0},
        {"fade longer than a block", 1000, 15.0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        display::HeadlessPlatform p;
        p.captureAudio = true;
        Ramp first, second;
        second.next = 20000;
        char err[64];
        display::AudioRequest request{44100, 441, &Ramp::callback, &first};
        request.fadeOutSamples = c.fade;
        const int ha = p.openAudio(request, err, sizeof err);
        p.resumeAudio(ha);
        p.sleepMs(static_cast<int>(c.closeAtMs));
        const std::size_t closeAt = static_cast<std::size_t>(c.closeAtMs * 44.1 + 1e-6);
        p.closeAudio(ha);
        const int hb = p.openAudio({44100, 441, &Ramp::callback, &second}, err, sizeof err);
        p.resumeAudio(hb);
        p.sleepMs(50);
        p.closeAudio(hb);
        const auto& s = p.audio();
        ASSERT_EQ(s.size(), closeAt + 50 * 441 / 10);
        for (std::size_t i = 0; i < closeAt; ++i) ASSERT_EQ(s[i], 1000 + static_cast<int>(i)) << i;
        for (std::size_t i = closeAt; i < s.size(); ++i) {
            const std::size_t k = i - closeAt;
            const int heard = 1000 + static_cast<int>(i);
            const int fading = k < static_cast<std::size_t>(c.fade) ? heard * (c.fade - static_cast<int>(k)) / c.fade : 0;
            ASSERT_EQ(s[i], 20000 + static_cast<int>(k) + fading) << i;
        }
    }
}

// Handed to a sink as it becomes final, the recording is the one kept
// whole: the same samples, clipped, over gaps, fades and overlaps, while
// only the unfinished part is held.
TEST(Headless, ARecordingHandedOverAsItGoesIsTheOneKeptWhole) {
    std::vector<std::int16_t> streamed;
    std::vector<std::int16_t> kept;
    std::size_t heldMost = 0;
    for (const bool sink : {false, true}) {
        display::HeadlessPlatform p;
        p.captureAudio = true;
        if (sink)
            p.audioSink = [&](const std::int16_t* samples, std::size_t count) {
                streamed.insert(streamed.end(), samples, samples + count);
            };
        Ramp first, second;
        second.next = 31000;  // mixed with the first: past 16 bits, clipped
        char err[64];
        display::AudioRequest request{44100, 441, &Ramp::callback, &first};
        request.fadeOutSamples = 220;
        for (int round = 0; round < 3; ++round) {
            const int ha = p.openAudio(request, err, sizeof err);
            p.resumeAudio(ha);
            p.sleepMs(1500);
            const int hb = p.openAudio({44100, 441, &Ramp::callback, &second}, err, sizeof err);
            p.resumeAudio(hb);
            p.sleepMs(700);
            p.closeAudio(ha);
            p.sleepMs(300);
            p.closeAudio(hb);
            p.sleepMs(2000);  // silence between the rounds
            if (sink) heldMost = std::max(heldMost, p.audio().size());
        }
        p.finishAudio();
        if (!sink) kept = p.audioClipped();
    }
    EXPECT_EQ(streamed, kept);
    EXPECT_GT(kept.size(), 3u * 44100);
    EXPECT_LT(heldMost, 3u * 44100);  // never the whole recording at once
}

TEST(Headless, FadeOutFallsInAStraightLineToZero) {
    std::int16_t samples[4] = {-32768, 32767, 1000, -4};
    display::applyFadeOut(samples, 4);
    EXPECT_EQ(samples[0], -32768);      // the first keeps its value
    EXPECT_EQ(samples[1], 32767 * 3 / 4);
    EXPECT_EQ(samples[2], 1000 / 2);
    EXPECT_EQ(samples[3], -1);          // the last is a quarter of its own
}

TEST(Headless, MissingDevicesFailLikeTheRealOnes) {
    display::HeadlessPlatform p;
    p.displayAvailable = false;
    EXPECT_FALSE(p.openWindow("t", 800, 600));
    p.audioAvailable = false;
    char err[16];
    EXPECT_EQ(p.openAudio({}, err, sizeof err), 0);
    EXPECT_GT(std::string(err).size(), 0u);
    EXPECT_LT(std::string(err).size(), sizeof err);  // cut to the capacity
    p.messageBox("Error", "text");
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.messages()[0].caption, "Error");
}

}  // namespace
