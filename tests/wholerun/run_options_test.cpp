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

}  // namespace
