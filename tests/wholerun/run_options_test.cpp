// The run options of the command line on the headless platform: a chosen
// first tune, and a run without the intro. Each run in a child process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "app/magazine.h"
#include "core/services.h"
#include "display/headless.h"
#include "intro/intro.h"
#include "reader/reader.h"
#include "sid/sid_stream.h"

using namespace app;
using namespace core;
using namespace intro;
using namespace sid;

namespace {

// Leaves the intro with Escape and ends the reader at once; returns the
// tune that played in the intro (its first, since no F key is pressed).
int runWithFirstTune(int n) {
    display::HeadlessPlatform h;
    h.frameLimit = 2000;
    display::setPlatform(&h);
    h.press(200, display::Key::Escape);
    h.press(600, display::Key::Escape);
    h.onFrameLimit = [] { std::exit(3); };
    chooseFirstTune(n);
    if (app::runMagazine() != 0) return 4;
    return intro::state.currentTune;
}

TEST(RunOptions, TheChosenTuneStartsTheIntro) {
    for (int n : {1, 7, 12}) {
        SCOPED_TRACE(n);
        EXPECT_EXIT(std::exit(runWithFirstTune(n) == n ? 0 : 1), ::testing::ExitedWithCode(0), "");
    }
}

// Without the intro the reader's time moves from the first frame on, and no
// tune is ever started.
int runWithoutIntro() {
    display::HeadlessPlatform h;
    h.frameLimit = 200;
    display::setPlatform(&h);
    int readerFrom = 0;
    h.onFrame = [&](int frame, const std::uint32_t*) {
        if (readerFrom == 0 && reader::state.time > 0) readerFrom = frame;
    };
    h.press(10, display::Key::Escape);
    h.onFrameLimit = [] { std::exit(3); };
    RunOptions options;
    options.intro = false;
    if (runMagazine(options) != 0) return 4;
    if (intro::state.currentTune != 0) return 5;
    return readerFrom == 2 ? 0 : 6;  // frame 1 is the first reader frame; its time shows from frame 2
}

TEST(RunOptions, NoIntroGoesStraightToTheReader) {
    EXPECT_EXIT(std::exit(runWithoutIntro()), ::testing::ExitedWithCode(0), "");
}

// The program flow tells the platform which kind of loop presents: the
// intro (its fades included) before the first frame, the reader from the
// first reader frame on, and nothing else in between.
struct LoopRecorder : display::HeadlessPlatform {
    std::vector<std::pair<int, display::FrameLoop>> calls;  // (frames presented so far, loop)
    void setFrameLoop(display::FrameLoop loop) override { calls.emplace_back(framesPresented(), loop); }
};

int runRecordingLoops() {
    LoopRecorder h;
    h.frameLimit = 2000;
    display::setPlatform(&h);
    h.press(200, display::Key::Escape);
    int readerFrom = 0;
    h.onFrame = [&](int frame, const std::uint32_t*) {
        if (readerFrom == 0 && reader::state.time > 0) {
            readerFrom = frame;
            h.press(frame + 2, display::Key::Escape);
        }
    };
    h.onFrameLimit = [] { std::exit(3); };
    if (app::runMagazine() != 0) return 4;
    if (h.calls.size() != 2) return 5;
    if (h.calls[0] != std::make_pair(0, display::FrameLoop::Intro)) return 6;
    // The reader's first frame is presented after the call; its time shows from the next.
    return h.calls[1] == std::make_pair(readerFrom - 2, display::FrameLoop::Reader) ? 0 : 7;
}

TEST(RunOptions, TheIntroAndTheReaderEachTellThePlatformTheirLoop) {
    EXPECT_EXIT(std::exit(runRecordingLoops()), ::testing::ExitedWithCode(0), "");
}

// A close command (presentFrame's false) ends the run in every phase before
// the next frame of the loop it came in: at most one more picture (the
// start wait's last clear screen, the reader frame a wipe was opened in) is
// presented, no tune starts after it, and the tune and the song that played
// are stopped.
struct ClosingPlatform : display::HeadlessPlatform {
    int closeAt = 0;         // the frame whose presentation brings the close command
    int presentsAfter = 0;   // presentations asked for after it
    bool presentFrame(const std::uint32_t* frame) override {
        if (framesPresented() >= closeAt) {
            ++presentsAfter;
            return false;
        }
        const bool shown = HeadlessPlatform::presentFrame(frame);
        return shown && framesPresented() < closeAt;
    }
};

struct CloseCase {
    const char* phase;
    int closeAt;
    bool tuneStarted;
};

int runClosedAt(const CloseCase& c) {
    ClosingPlatform h;
    h.closeAt = c.closeAt;
    display::setPlatform(&h);
    h.keyDown(0, display::Key::Escape);  // the start wait goes on while Escape is held
    h.keyUp(20, display::Key::Escape);
    h.press(200, display::Key::Escape);  // leaves the intro; the closing fades, then the reader
    h.click(450, 200, 78);                // a menu entry behind its wipes
    if (app::runMagazine() != 0) return 3;
    if (h.presentsAfter > 1) return 4;
    if ((intro::state.currentTune != 0) != c.tuneStarted) return 5;
    return h.openAudioDevices() == 0 ? 0 : 6;
}

TEST(RunOptions, ACloseCommandEndsTheRunInEveryPhase) {
    const CloseCase cases[] = {
        {"start wait", 10, false},   {"opening fades", 60, false}, {"intro loop", 150, true},
        {"closing fades", 260, true}, {"wipe", 520, true},           {"reader", 700, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.phase);
        EXPECT_EXIT(std::exit(runClosedAt(c)), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
