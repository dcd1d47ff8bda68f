// The frame pacer against displays simulated on a clock of the test's own:
// a driver that shows a frame as soon as it is handed over, and one that
// waits for the next retrace; refresh rates below, at and above 60 Hz; the
// reader's 60 Hz limit and the intro's display rate; a late frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/frame_pacer.h"

namespace {

struct Display {
    double hertz;
    bool waitsForRetrace;
    double retracePhase = 0.0037;  // the first retrace, seconds
};

// Runs frames for `seconds` of simulated time: draw (drawSeconds), wait as
// the pacer says (a sleep wakes up to `lateWake` after its time, in turns
// of a fixed pattern), present. Returns the times the frames were shown.
std::vector<double> run(const Display& d, double limit, double seconds, double drawSeconds = 0.003,
                        double lateWake = 0.0008, int slowFrame = -1, double slowSeconds = 0.0) {
    display::FramePacer pacer;
    pacer.setRefresh(d.hertz);
    pacer.setLimit(limit);
    const double period = 1.0 / d.hertz;
    std::vector<double> shown;
    double t = 0.0;
    for (int frame = 0; t < seconds; ++frame) {
        t += drawSeconds + (frame == slowFrame ? slowSeconds : 0.0);
        const double wait = pacer.waitBefore(t);
        if (wait > 0.0) t += wait + lateWake * ((frame * 7) % 5) / 4.0;
        if (d.waitsForRetrace) {
            // Shown at the first retrace after the hand-over; the call returns then.
            const double k = std::floor((t - d.retracePhase) / period) + 1.0;
            t = d.retracePhase + k * period;
        } else {
            t += 0.0005;  // the copy
        }
        shown.push_back(t);
        pacer.presented(t);
    }
    return shown;
}

// Frames shown within [from, to).
int count(const std::vector<double>& shown, double from, double to) {
    int n = 0;
    for (double s : shown) n += s >= from && s < to ? 1 : 0;
    return n;
}

// The gaps between shown frames from `from` on, in display periods.
std::vector<double> gaps(const std::vector<double>& shown, double hertz, double from) {
    std::vector<double> out;
    for (std::size_t i = 1; i < shown.size(); ++i)
        if (shown[i - 1] >= from) out.push_back((shown[i] - shown[i - 1]) * hertz);
    return out;
}

constexpr double kReader = 1.0 / 60.0;

TEST(FramePacer, TheReaderShowsSixtyFramesASecondOnEveryFasterDisplay) {
    for (double hertz : {60.0, 75.0, 120.0, 144.0, 240.0})
        for (bool waits : {false, true}) {
            SCOPED_TRACE(::testing::Message() << hertz << " Hz, driver waits: " << waits);
            const auto shown = run({hertz, waits}, kReader, 12.0);
            // Over ten seconds after the start: 600 frames, give or take the edges.
            EXPECT_NEAR(count(shown, 1.0, 11.0), 600, 2);
        }
}

TEST(FramePacer, OnASlowerDisplayTheReaderGoesAtTheDisplaysRate) {
    for (bool waits : {false, true}) {
        SCOPED_TRACE(waits);
        EXPECT_NEAR(count(run({50.0, waits}, kReader, 12.0), 1.0, 11.0), 500, 2);
    }
}

TEST(FramePacer, TheIntroGoesAtTheDisplaysRate) {
    for (double hertz : {50.0, 60.0, 144.0, 240.0})
        for (bool waits : {false, true}) {
            SCOPED_TRACE(::testing::Message() << hertz << " Hz, driver waits: " << waits);
            EXPECT_NEAR(count(run({hertz, waits}, 0.0, 12.0), 1.0, 11.0), 10 * hertz, 2);
        }
}

TEST(FramePacer, AWaitingDriverShowsEveryFrameAtTheRetraceAfterItsSlot) {
    // 144 Hz: 2.4 retraces a frame, so the gaps are two or three retraces.
    for (double g : gaps(run({144.0, true}, kReader, 6.0), 144.0, 1.0)) {
        EXPECT_NEAR(g, std::nearbyint(g), 1e-6);
        EXPECT_TRUE(std::nearbyint(g) == 2 || std::nearbyint(g) == 3) << g;
    }
    // A multiple of 60 gives even gaps, however the sleeps wake.
    for (double hertz : {60.0, 120.0, 240.0})
        for (double g : gaps(run({hertz, true}, kReader, 6.0, 0.003, 0.0015), hertz, 1.0))
            EXPECT_NEAR(g, hertz / 60.0, 1e-6) << hertz << " Hz";
}

TEST(FramePacer, WithoutARetraceFramesGoOutOnTheGrid) {
    for (double g : gaps(run({144.0, false}, kReader, 6.0, 0.003, 0.0), 60.0, 1.0)) EXPECT_NEAR(g, 1.0, 1e-6);
}

TEST(FramePacer, ALateFrameStartsTheGridAgainWithoutABurst) {
    for (bool waits : {false, true}) {
        SCOPED_TRACE(waits);
        // Frame 100 draws for a tenth of a second.
        const auto shown = run({144.0, waits}, kReader, 6.0, 0.003, 0.0, 100, 0.1);
        const double afterSlow = shown[100];
        // The frames that follow come no closer than the grid allows (less
        // half a refresh period where the grid starts again), and on time.
        for (std::size_t i = 101; i < 110; ++i) EXPECT_GE(shown[i] - shown[i - 1], kReader - 0.5 / 144.0 - 1e-9);
        EXPECT_NEAR(count(shown, afterSlow + 0.01, afterSlow + 2.01), 120, 2);
    }
}

TEST(FramePacer, ARefreshItDoesNotSayIsSixtyHertz) {
    display::FramePacer pacer;
    pacer.setRefresh(0);
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 60.0);
    pacer.setLimit(kReader);
    pacer.setRefresh(144);
    EXPECT_DOUBLE_EQ(pacer.period(), kReader);
    pacer.setLimit(0);
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 144.0);
}

}  // namespace
