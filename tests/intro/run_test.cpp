// Whole intro runs on the headless platform: the start wait, the fades, the
// tune keys, the exit and the frames they show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "core/services.h"
#include "intro/intro.h"
#include "support.h"

using namespace core;
using namespace intro;

namespace {

constexpr int kFadePictures = 29;  // 0.5 s at 1/60 s per picture plus 1 ms
// k2 of the wave tables, as intro/intro.h gives it (updateWaveTables).
constexpr double kK2 = 0.104766666666667;

bool allBlack(const std::uint32_t* p) {
    for (int i = 0; i < 800 * 600; ++i)
        if (p[i] != 0) return false;
    return true;
}

// Band height of a noise picture: the first row whose colour differs from
// row 0 (two random bands alike are practically impossible).
int bandHeight(const std::uint32_t* p) {
    for (int y = 1; y < 600; ++y)
        if (p[y * 800] != p[0]) return y;
    return 600;
}

std::uint64_t hashFrame(const std::uint32_t* p) {
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 800 * 600; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

struct InputAt {
    enum Kind { EscapeDown, EscapeUp, ButtonDown, ButtonUp } kind;
    int frame;
};

void apply(display::HeadlessPlatform& h, const InputAt& e) {
    switch (e.kind) {
        case InputAt::EscapeDown:
            h.keyDown(e.frame, display::Key::Escape);
            break;
        case InputAt::EscapeUp:
            h.keyUp(e.frame, display::Key::Escape);
            break;
        case InputAt::ButtonDown:
            h.buttonDown(e.frame);
            break;
        case InputAt::ButtonUp:
            h.buttonUp(e.frame);
            break;
    }
}

class IntroRunTest : public ::testing::Test {
protected:
    void SetUp() override { resetForIntroTest(); }
};

// --- start wait ---------------------------------------------------------

struct WaitCase {
    const char* name;
    std::vector<InputAt> input;
    int passes;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class IntroStartWait : public IntroRunTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(IntroStartWait, KeepsABlackScreenUntilEscapeAndButtonAreUp) {
    const WaitCase& c = GetParam();
    IntroRun run;
    for (const InputAt& e : c.input) apply(run.headless, e);
    std::vector<bool> black;
    std::vector<int> bands;
    run.onFrame = [&](int, const std::uint32_t* p) {
        black.push_back(allBlack(p));
        bands.push_back(bandHeight(p));
    };
    run.onLoopStart = [](IntroRun& r) { r.headless.press(r.loopFrame(3), display::Key::Escape); };
    run.run();

    // The wait passes and the extra clear are black; the fades follow.
    ASSERT_EQ(run.framesBeforeLoop, c.passes + 1 + 3 * kFadePictures);
    for (int i = 0; i < c.passes + 1; ++i) EXPECT_TRUE(black[static_cast<std::size_t>(i)]) << "frame " << i + 1;
    for (int i = c.passes + 1; i < run.framesBeforeLoop; ++i) {
        ASSERT_FALSE(black[static_cast<std::size_t>(i)]) << "frame " << i + 1;
        const int fade = (i - c.passes - 1) / kFadePictures;
        ASSERT_EQ(bands[static_cast<std::size_t>(i)], fade < 2 ? 10 : 2) << "frame " << i + 1;
    }
    // An Escape press from before the intro does not end its loop.
    EXPECT_EQ(run.framesAtStop - run.framesBeforeLoop, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntroStartWait,
    ::testing::Values(
        WaitCase{"nothingHeld", {}, 0}, WaitCase{"escapeHeld", {{InputAt::EscapeDown, 0}, {InputAt::EscapeUp, 5}}, 5},
        WaitCase{"buttonHeld", {{InputAt::ButtonDown, 0}, {InputAt::ButtonUp, 3}}, 3},
        WaitCase{"bothHeldButtonLast",
                 {{InputAt::EscapeDown, 0}, {InputAt::ButtonDown, 0}, {InputAt::EscapeUp, 2}, {InputAt::ButtonUp, 6}},
                 6},
        WaitCase{"bothHeldEscapeLast",
                 {{InputAt::EscapeDown, 0}, {InputAt::ButtonDown, 0}, {InputAt::ButtonUp, 2}, {InputAt::EscapeUp, 4}},
                 4},
        // Pressed and released before the wait: one more pass consumes it.
        WaitCase{"escapePressedBefore", {{InputAt::EscapeDown, 0}, {InputAt::EscapeUp, 0}}, 1}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// --- exit, stop and closing fades --------------------------------------

struct ExitCase {
    const char* name;
    int loopFrames;  // loop frames drawn before the exit
    bool byMouse;
    bool duringFades;  // Escape went down during the opening fades
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class IntroExit : public IntroRunTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(IntroExit, StopsTheTuneThenSixFades) {
    const ExitCase& c = GetParam();
    IntroRun run;
    if (c.duringFades) {
        if (c.byMouse)
            run.headless.buttonDown(20);
        else
            run.headless.keyDown(20, display::Key::Escape);
    }
    run.onLoopStart = [&c](IntroRun& r) {
        if (c.duringFades) return;
        // Input of loop frame k is seen at the top of loop frame k + 1.
        if (c.byMouse)
            r.headless.buttonDown(r.loopFrame(c.loopFrames));
        else
            r.headless.press(r.loopFrame(c.loopFrames), display::Key::Escape);
    };
    std::vector<int> bands;
    run.onFrame = [&](int, const std::uint32_t* p) { bands.push_back(bandHeight(p)); };
    run.run();

    EXPECT_EQ(run.stops, 1);
    ASSERT_EQ(run.selected.size(), 1u);
    EXPECT_GE(run.selected[0], 1);
    EXPECT_LE(run.selected[0], 12);
    EXPECT_EQ(run.framesAtStop - run.framesBeforeLoop, c.loopFrames);
    // Closing fades: 10, 10, 2, 10, 2 and 2 rows, then 10 ms.
    const int heights[6] = {10, 10, 2, 10, 2, 2};
    ASSERT_EQ(run.headless.framesPresented(), run.framesAtStop + 6 * kFadePictures);
    for (int i = 0; i < 6 * kFadePictures; ++i)
        ASSERT_EQ(bands[static_cast<std::size_t>(run.framesAtStop + i)], heights[i / kFadePictures]) << "closing picture " << i;
    EXPECT_GE(run.headless.now() - run.clockAtStop, 3.0 + 0.010);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntroExit,
                         ::testing::Values(ExitCase{"escape", 4, false, false}, ExitCase{"mouse", 2, true, false},
                                           ExitCase{"escapeInTheFirstFrame", 0, false, true},
                                           ExitCase{"mouseInTheFirstFrame", 0, true, true}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// --- tune keys ----------------------------------------------------------

struct KeyPress {
    int loopFrame;
    int key;  // 0 = the first tune's key, -1 = lowest other, -2 = highest other
    bool release = true;
};

struct TuneCase {
    const char* name;
    std::vector<KeyPress> presses;
    std::vector<int> followingTunes;  // tunes started after the first, same codes
};

void PrintTo(const TuneCase& c, std::ostream* os) { *os << c.name; }

class IntroTuneKeys : public IntroRunTest, public ::testing::WithParamInterface<TuneCase> {};

int resolveKey(int code, int first) {
    if (code == 0) return first;
    if (code == -1) return first == 1 ? 2 : 1;
    if (code == -2) return first == 12 ? 11 : 12;
    return code;
}

TEST_P(IntroTuneKeys, StartTunesInKeyOrderUnlessAlreadyPlaying) {
    const TuneCase& c = GetParam();
    IntroRun run;
    run.onLoopStart = [&c](IntroRun& r) {
        const int first = r.selected[0];
        for (const KeyPress& k : c.presses) {
            const display::Key key = display::functionKey(resolveKey(k.key, first));
            r.headless.keyDown(r.loopFrame(k.loopFrame), key);
            if (k.release) r.headless.keyUp(r.loopFrame(k.loopFrame) + 1, key);
        }
        r.headless.press(r.loopFrame(12), display::Key::Escape);
    };
    run.run();
    ASSERT_FALSE(run.selected.empty());
    const int first = run.selected[0];
    std::vector<int> want{first};
    for (int code : c.followingTunes) want.push_back(resolveKey(code, first));
    EXPECT_EQ(run.selected, want);
    EXPECT_EQ(intro::state.currentTune, want.back());
}

INSTANTIATE_TEST_SUITE_P(Cases, IntroTuneKeys,
                         ::testing::Values(TuneCase{"twoKeysInOneFrameHigherWins", {{2, -2}, {2, -1}}, {-1, -2}},
                                           TuneCase{"currentTunesKeyDoesNothing", {{2, 0}}, {}},
                                           TuneCase{"sameKeyAgainDoesNothing", {{2, -1}, {6, -1}}, {-1}},
                                           TuneCase{"heldKeyActsOnce", {{2, -2, false}}, {-2}},
                                           TuneCase{"backToTheFirstTune", {{2, -1}, {5, 0}}, {-1, 0}}),
                         [](const ::testing::TestParamInfo<TuneCase>& info) { return std::string(info.param.name); });

// --- the frames themselves ----------------------------------------------

TEST_F(IntroRunTest, FirstFramesShowNoiseThenGradientBarsStarsAndTitles) {
    IntroRun run;
    std::vector<std::uint32_t> lastFade, loop1, loop2;
    double time1 = -1, step1 = -1, time2 = -1;
    std::vector<double> starX, starY;
    run.onLoopStart = [](IntroRun& r) { r.headless.press(r.loopFrame(3), display::Key::Escape); };
    run.onFrame = [&](int frame, const std::uint32_t* p) {
        if (run.framesBeforeLoop < 0) {
            lastFade.assign(p, p + 800 * 600);
        } else if (frame == run.loopFrame(1)) {
            loop1.assign(p, p + 800 * 600);
            time1 = intro::state.time;
            step1 = intro::state.frameStep;
            starX.assign(intro::state.starX, intro::state.starX + 301);
            starY.assign(intro::state.starY, intro::state.starY + 301);
        } else if (frame == run.loopFrame(2)) {
            loop2.assign(p, p + 800 * 600);
            time2 = intro::state.time;
        }
    };
    run.run();
    ASSERT_FALSE(loop2.empty());

    // Frame 1 is drawn with both timing values 0 over the last fade's noise.
    EXPECT_EQ(time1, 0.0);
    EXPECT_EQ(step1, 0.0);
    EXPECT_EQ(bandHeight(lastFade.data()), 2);
    for (int y = 0; y < 92; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(pixelAt(loop1, x, y), pixelAt(lastFade, x, y)) << x << "," << y;

    // Stars of frame 1 that nothing drawn later covers show their colours.
    const std::uint32_t core[3] = {0x222222, 0x444444, 0x999999};
    const std::uint32_t edge[3] = {0x111111, 0x222222, 0x444444};
    int checked = 0;
    for (std::size_t i = 1; i <= 300; ++i) {
        const int xi = static_cast<int>(std::floor(starX[i]));
        const int yi = static_cast<int>(std::floor(starY[i]));
        if (xi <= 4 || xi >= 796) continue;
        if (yi + 2 >= 92 && yi - 1 <= 390) continue;  // under the title lines
        bool covered = false;
        for (std::size_t j = i + 1; j <= 300; ++j) {
            const int xj = static_cast<int>(std::floor(starX[j]));
            const int yj = static_cast<int>(std::floor(starY[j]));
            if (std::abs(xj - xi) <= 3 && std::abs(yj - yi) <= 3) covered = true;
        }
        if (covered) continue;
        const std::size_t layer = (i - 1) / 100;
        EXPECT_EQ(pixelAt(loop1, xi, yi), core[layer]) << "star " << i;
        EXPECT_EQ(pixelAt(loop1, xi + 1, yi + 1), core[layer]) << "star " << i;
        EXPECT_EQ(pixelAt(loop1, xi - 1, yi), edge[layer]) << "star " << i;
        EXPECT_EQ(pixelAt(loop1, xi + 1, yi + 2), edge[layer]) << "star " << i;
        ++checked;
    }
    EXPECT_GT(checked, 50);

    // Frame 2 lies over the gradient drawn after frame 1.
    ASSERT_GT(time2, 0.0);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(pixelAt(loop2, x, 0), 0u);
        for (int r = 1; r <= 50; ++r) ASSERT_EQ(pixelAt(loop2, x, r), static_cast<std::uint32_t>(150 - 3 * (r - 1)));
        for (int r = 51; r < 275; ++r) ASSERT_EQ(pixelAt(loop2, x, r), 0u) << r;
    }
    // Bar pair 7, drawn last, at its sine positions for frame 2's time
    // (drawSineBars in intro/intro.h).
    const double a = (4 * 7 + time2) * 3.14 / 90;
    const int upper = static_cast<int>(std::lrint(std::sin(a) * 100 + 375));
    const int lower = static_cast<int>(std::lrint(std::sin(a) * -80 + 595));
    for (int r = 0; r < 32; ++r) {
        const std::uint32_t level = static_cast<std::uint32_t>(r < 16 ? r + 1 : 31 - r);
        EXPECT_EQ(pixelAt(loop2, 0, upper + r), 14 * level) << r;
        if (lower + r < 600) {
            EXPECT_EQ(pixelAt(loop2, 0, lower + r), 7 * level) << r;
        }
    }
    // The title face follows its ramp for frame 2's time: line 2 starts at
    // x 32, top 126; the first glyph's face covers columns 33..62.
    for (int y : {126, 140, 155}) {
        auto level = [&](int offset) {
            return static_cast<int>(std::lrint(std::sin((y + offset + time2) * kK2 * 0.25) * 90 + 125));
        };
        const std::uint32_t want = static_cast<std::uint32_t>(level(0) << 16 | level(20) << 8 | level(40));
        EXPECT_EQ(pixelAt(loop2, 45, y), want) << y;
    }
}

// --- long frames --------------------------------------------------------

TEST_F(IntroRunTest, AVeryLongFrameMovesTheScrollerAtMostFivePixels) {
    for (double longFrame : {10.0, 1e6}) {
        resetForIntroTest();
        IntroRun run;
        std::vector<double> scrollX, frameStep;
        run.onLoopStart = [](IntroRun& r) { r.headless.press(r.loopFrame(8), display::Key::Escape); };
        run.onFrame = [&](int frame, const std::uint32_t*) {
            if (run.framesBeforeLoop < 0 || frame > run.loopFrame(8)) return;
            scrollX.push_back(intro::state.scrollX);
            frameStep.push_back(intro::state.frameStep);
            // The first loop frame takes very long; the others 1/60 s.
            run.headless.setFrameSeconds(frame == run.loopFrame(1) ? longFrame : 1.0 / 60.0);
        };
        run.run();
        ASSERT_EQ(scrollX.size(), 8u);
        EXPECT_EQ(frameStep[0], 0.0);
        EXPECT_GT(frameStep[1], 250.0 * longFrame);
        EXPECT_EQ(scrollX[0], 0.0);  // the first frame stands still
        for (std::size_t i = 1; i < scrollX.size(); ++i) {
            double moved = scrollX[i - 1] - scrollX[i];
            if (moved < 0) moved += 32;  // the next character took over
            EXPECT_NEAR(moved, std::min(frameStep[i], 5.0), 1e-9) << "frame " << i + 1 << " after " << longFrame;
        }
    }
}

// --- the generator before its seed --------------------------------------

// One whole run in a fresh process: writes the star layout, a hash of every
// opening fade picture and of the first loop frame, and of the first closing
// fade picture, then ends the process.
[[noreturn]] void freshRun(int waitFrames, const std::string& path) {
    resetForIntroTest();
    IntroRun run;
    if (waitFrames > 0) {
        run.headless.keyDown(0, display::Key::Escape);
        run.headless.keyUp(waitFrames, display::Key::Escape);
    }
    std::ostringstream stars, opening, closing;
    std::uint64_t firstLoop = 0;
    run.onLoopStart = [&](IntroRun& r) {
        for (int i = 1; i <= 300; ++i) stars << intro::state.starX[i] << ' ' << intro::state.starY[i] << '\n';
        r.headless.press(r.loopFrame(2), display::Key::Escape);
    };
    run.onFrame = [&](int frame, const std::uint32_t* p) {
        if (frame > waitFrames + 1 && run.framesBeforeLoop < 0) opening << hashFrame(p) << '\n';
        if (run.framesBeforeLoop >= 0 && frame == run.loopFrame(1)) firstLoop = hashFrame(p);
        if (run.framesAtStop >= 0 && frame == run.framesAtStop + 1) closing << hashFrame(p);
    };
    run.run();
    std::ofstream out(path);
    out << stars.str() << "--\n" << opening.str() << "--\n" << firstLoop << "\n--\n" << closing.str() << "\n";
    out.close();
    std::_Exit(out ? 0 : 1);
}

std::vector<std::string> readSections(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> sections(1);
    std::string line;
    while (std::getline(in, line)) {
        if (line == "--")
            sections.emplace_back();
        else
            sections.back() += line + "\n";
    }
    return sections;
}

TEST(IntroFreshProcess, StarsAndOpeningFadesAreTheSameWhateverTheClock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The children re-run this test in processes of their own and inherit
    // the environment: the parent names the files there, once.
    if (std::getenv("QV_INTRO_FRESH_BASE") == nullptr) {
        const std::string name = ::testing::TempDir() + "quorveline_intro_fresh_" + std::to_string(::getpid());
        ::setenv("QV_INTRO_FRESH_BASE", name.c_str(), 1);
    }
    const std::string base = std::getenv("QV_INTRO_FRESH_BASE");
    // The second run waits more than a second longer, so it seeds with
    // another whole number of seconds.
    EXPECT_EXIT(freshRun(0, base + "_a"), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(freshRun(70, base + "_b"), ::testing::ExitedWithCode(0), "");
    const auto a = readSections(base + "_a");
    const auto b = readSections(base + "_b");
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(a[0], b[0]) << "star layout";
    EXPECT_EQ(a[1], b[1]) << "opening fades";
    EXPECT_EQ(std::count(a[1].begin(), a[1].end(), '\n'), 3 * kFadePictures);
    EXPECT_EQ(a[2], b[2]) << "first loop frame";
    EXPECT_NE(a[3], b[3]) << "closing fades follow the clock's seed";
    std::remove((base + "_a").c_str());
    std::remove((base + "_b").c_str());
}

}  // namespace
