// Presses on the headless platform: a key or the left button that goes
// down and up inside one frame's message pump counts as one press, in the
// intro, on every reader button and during a wipe (where it acts after the
// wipe, where it was made); presses made in the intro or its closing fades
// never act in the reader. Each case runs the whole program in a child
// process, since program state is process-wide; the child's exit status
// carries the first failed check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/magazine.h"
#include "core/services.h"
#include "display/headless.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/reader.h"

using namespace core;
using namespace issue;
using namespace reader;

namespace {

// Down and up, both in the pump of one frame: the program never sees them
// down at a query.
void tapKey(display::HeadlessPlatform& h, int frame, display::Key k) {
    h.keyDown(frame, k);
    h.keyUp(frame, k);
}
void tapButton(display::HeadlessPlatform& h, int frame, int x, int y) {
    h.move(frame, x, y);
    h.buttonDown(frame);
    h.buttonUp(frame);
}

// Button centres, skin 1.
struct Point { int x, y; };
constexpr Point kQuit{79, 50}, kCharts{79, 75}, kArticles{79, 100}, kMute{716, 50}, kRules{716, 75}, kHelp{716, 100};
constexpr Point kMusic2{101, 141}, kMusic3{693, 141}, kMusic4{757, 141};
constexpr Point kMenuEntry{260, 78};  // articles menu, row 2
constexpr Point kAside{400, 585};     // beside every button and menu
constexpr Point kText{400, 400};      // on the article's text

struct Case {
    const char* name;
    // Input scheduled from the reader's first frame r on; the state is
    // checked at frame r + checkAfter, then a tapped Escape ends the run.
    std::function<void(display::HeadlessPlatform&, int r)> input;
    int checkAfter;
    std::function<bool()> expect;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Leaves the intro with a held Escape (the intro loop runs by frame 200),
// then plays the case in the reader. Returns 0, or the failed step.
int run(const Case& c) {
    display::HeadlessPlatform h;
    h.frameLimit = 4000;
    display::setPlatform(&h);
    h.keyDown(200, display::Key::Escape);
    h.keyUp(205, display::Key::Escape);
    int readerStart = 0;
    int failure = 0;
    h.onFrame = [&](int frame, const std::uint32_t*) {
        if (readerStart == 0 && reader::state.time > 0) {
            readerStart = frame;
            h.move(frame + 1, kAside.x, kAside.y);
            c.input(h, frame + 2);
            tapKey(h, frame + 2 + c.checkAfter + 1, display::Key::Escape);
        }
        if (readerStart != 0 && frame == readerStart + 2 + c.checkAfter && !c.expect()) failure = 10;
    };
    h.onFrameLimit = [] { std::exit(3); };  // the run did not end: a press was lost
    const int status = app::runMagazine();
    if (readerStart == 0) return 2;
    if (failure != 0) return failure;
    return status;
}

const Case kCases[] = {
    {"ReaderEscapeEndsTheRun", [](display::HeadlessPlatform&, int) {}, 5, [] { return true; }},
    {"Quit", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kQuit.x, kQuit.y); }, 5,
     [] { return core::exitRequested(); }},
    {"Charts", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kCharts.x, kCharts.y); }, 5,
     [] { return reader::state.currentTab == reader::Tab::Charts && reader::state.buttonSelected[reader::Button::Charts] == 1; }},
    {"Mute", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kMute.x, kMute.y); }, 5,
     [] { return reader::state.buttonSelected[reader::Button::Mute] == 1; }},
    // Released and pressed again between two frames: the next frame reads
    // the button up, the one after down again, so the second press counts.
    {"MuteThenMusic2InTheNextFrame",
     [](display::HeadlessPlatform& h, int r) {
         tapButton(h, r, kMute.x, kMute.y);
         tapButton(h, r + 1, kMusic2.x, kMusic2.y);
     },
     6, [] { return reader::state.buttonSelected[reader::Button::Music2] == 1 && reader::state.buttonSelected[reader::Button::Mute] == 0; }},
    {"ArticlesAfterCharts",
     [](display::HeadlessPlatform& h, int r) {
         tapButton(h, r, kCharts.x, kCharts.y);
         tapButton(h, r + 1, kArticles.x, kArticles.y);
     },
     6, [] { return reader::state.currentTab == reader::Tab::Articles && reader::state.buttonSelected[reader::Button::Articles] == 1 && reader::state.buttonSelected[reader::Button::Charts] == 0; }},
    {"Rules", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kRules.x, kRules.y); }, 170,
     [] { return reader::state.buttonSelected[reader::Button::Rules] == 1; }},
    {"Help", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kHelp.x, kHelp.y); }, 170,
     [] { return reader::state.buttonSelected[reader::Button::Help] == 1; }},
    {"Music2", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kMusic2.x, kMusic2.y); }, 5,
     [] { return reader::state.buttonSelected[reader::Button::Music2] == 1 && reader::state.buttonSelected[reader::Button::Music1] == 0; }},
    {"Music3", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kMusic3.x, kMusic3.y); }, 5,
     [] { return reader::state.buttonSelected[reader::Button::Music3] == 1; }},
    {"Music4", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kMusic4.x, kMusic4.y); }, 5,
     [] { return reader::state.buttonSelected[reader::Button::Music4] == 1; }},
    {"SkinKey", [](display::HeadlessPlatform& h, int r) { tapKey(h, r, display::Key::F2); }, 3, [] { return reader::state.currentSkin == reader::Skin::Carbon; }},
    {"MenuEntry", [](display::HeadlessPlatform& h, int r) { tapButton(h, r, kMenuEntry.x, kMenuEntry.y); }, 170,
     [] { return content.articleShown[11] == 0; }},
    // A wipe reads no input: what was pressed during it acts after it.
    {"KeyDuringAWipe",
     [](display::HeadlessPlatform& h, int r) {
         tapButton(h, r, kRules.x, kRules.y);
         h.move(r + 2, kAside.x, kAside.y);
         tapKey(h, r + 30, display::Key::F2);
     },
     170, [] { return reader::state.buttonSelected[reader::Button::Rules] == 1 && reader::state.currentSkin == reader::Skin::Carbon; }},
    {"ClickDuringAWipe",
     [](display::HeadlessPlatform& h, int r) {
         tapButton(h, r, kRules.x, kRules.y);
         tapButton(h, r + 100, kMute.x, kMute.y);  // in the opening wipe
     },
     170, [] { return reader::state.buttonSelected[reader::Button::Rules] == 1 && reader::state.buttonSelected[reader::Button::Mute] == 1; }},
    // A finger's swipe moves the text line by line, one during a wipe once
    // the new article is there.
    {"SwipeDuringAWipe",
     [](display::HeadlessPlatform& h, int r) {
         tapButton(h, r, kRules.x, kRules.y);
         h.swipe(r + 100, 25);  // in the opening wipe
         h.swipe(r + 200, -5);
     },
     210, [] { return reader::state.buttonSelected[reader::Button::Rules] == 1 && issue::viewer.topLine == 20; }},
    // A press during a wipe acts where it was made, though the pointer has
    // moved on by the time the wipe ends: HELP opens after RULES, once.
    {"TapDuringAWipeThenAMove",
     [](display::HeadlessPlatform& h, int r) {
         tapButton(h, r, kRules.x, kRules.y);
         tapButton(h, r + 30, kHelp.x, kHelp.y);
         h.move(r + 31, kText.x, kText.y);
     },
     330, [] { return reader::state.buttonSelected[reader::Button::Help] == 1 && reader::state.buttonSelected[reader::Button::Rules] == 0; }},
    {"PressDuringAWipeMovedWhileHeld",
     [](display::HeadlessPlatform& h, int r) {
         tapButton(h, r, kRules.x, kRules.y);
         h.move(r + 30, kHelp.x, kHelp.y);
         h.buttonDown(r + 30);
         h.move(r + 40, kText.x, kText.y);
         h.buttonUp(r + 200);
     },
     330, [] { return reader::state.buttonSelected[reader::Button::Help] == 1 && reader::state.buttonSelected[reader::Button::Rules] == 0; }},
    {"TapDuringAWipeThenAWheelAndAMove",
     [](display::HeadlessPlatform& h, int r) {
         tapButton(h, r, kRules.x, kRules.y);
         tapButton(h, r + 30, kHelp.x, kHelp.y);
         h.wheel(r + 40, -3);
         h.move(r + 50, kText.x, kText.y);
     },
     330,
     [] { return reader::state.buttonSelected[reader::Button::Help] == 1 && reader::state.buttonSelected[reader::Button::Rules] == 0 && viewer.topLine == 0; }},
};

class QuickPress : public ::testing::TestWithParam<Case> {};

TEST_P(QuickPress, CountsOnce) { EXPECT_EXIT(std::exit(run(GetParam())), ::testing::ExitedWithCode(0), ""); }

INSTANTIATE_TEST_SUITE_P(Reader, QuickPress, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The intro ends on a tap of Escape or of the left button; the reader then
// shows and a tapped Escape ends the run.
int introRun(bool byButton) {
    display::HeadlessPlatform h;
    h.frameLimit = 1200;
    display::setPlatform(&h);
    if (byButton) tapButton(h, 200, kAside.x, kAside.y);
    else tapKey(h, 200, display::Key::Escape);
    int readerStart = 0;
    h.onFrame = [&](int frame, const std::uint32_t*) {
        if (readerStart == 0 && reader::state.time > 0) {
            readerStart = frame;
            tapKey(h, frame + 3, display::Key::Escape);
        }
    };
    h.onFrameLimit = [] { std::exit(3); };
    const int status = app::runMagazine();
    return readerStart == 0 ? 2 : status;
}

// Presses made after the one that left the intro, during the closing fades,
// or a press held from the intro into the reader: none of them acts in the
// reader, which shows and stays until a tapped Escape ends the run.
struct IntroEndCase {
    const char* name;
    std::function<void(display::HeadlessPlatform&)> input;  // the intro's loop runs by frame 200
    int lastInputFrame;  // the input must all come before the reader
    std::function<bool()> expect;  // checked 40 frames into the reader
};

void PrintTo(const IntroEndCase& c, std::ostream* os) { *os << c.name; }

int introEndRun(const IntroEndCase& c) {
    display::HeadlessPlatform h;
    h.frameLimit = 1200;
    display::setPlatform(&h);
    c.input(h);
    int readerStart = 0;
    bool checked = false, held = true;
    h.onFrame = [&](int frame, const std::uint32_t*) {
        if (readerStart == 0 && reader::state.time > 0) {
            readerStart = frame;
            tapKey(h, frame + 41, display::Key::Escape);
        }
        if (readerStart != 0 && frame == readerStart + 40) {
            checked = true;
            held = c.expect();
        }
    };
    h.onFrameLimit = [] { std::exit(3); };
    const int status = app::runMagazine();
    if (readerStart == 0 || readerStart <= c.lastInputFrame) return 2;  // the case missed the fades
    if (!checked) return 4;  // the reader ended early: a press of the intro acted in it
    if (!held) return 5;
    return status;
}

constexpr Point kQuitPlace{80, 49};

const IntroEndCase kIntroEndCases[] = {
    {"SecondEscape",
     [](display::HeadlessPlatform& h) {
         tapKey(h, 200, display::Key::Escape);
         tapKey(h, 218, display::Key::Escape);
     },
     218, [] { return true; }},
    {"DoubleClickOnQuitsPlace",
     [](display::HeadlessPlatform& h) {
         tapButton(h, 200, kQuitPlace.x, kQuitPlace.y);
         tapButton(h, 215, kQuitPlace.x, kQuitPlace.y);
     },
     215, [] { return !core::exitRequested(); }},
    {"ButtonHeldFromTheIntroOnQuit",
     [](display::HeadlessPlatform& h) {
         h.move(200, kQuitPlace.x, kQuitPlace.y);
         h.buttonDown(200);
         h.buttonUp(420);  // some frames into the reader
     },
     200, [] { return !core::exitRequested(); }},
    {"SkinKeyInTheClosingFades",
     [](display::HeadlessPlatform& h) {
         tapKey(h, 200, display::Key::Escape);
         tapKey(h, 300, display::Key::F2);
         tapButton(h, 310, kCharts.x, kCharts.y);
     },
     310, [] { return reader::state.currentSkin == reader::Skin::Grunge && reader::state.currentTab == reader::Tab::Articles; }},
};

class IntroEnd : public ::testing::TestWithParam<IntroEndCase> {};

TEST_P(IntroEnd, PressesOfTheIntroDoNotActInTheReader) {
    EXPECT_EXIT(std::exit(introEndRun(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Reader, IntroEnd, ::testing::ValuesIn(kIntroEndCases),
                         [](const ::testing::TestParamInfo<IntroEndCase>& info) { return std::string(info.param.name); });

TEST(QuickPressIntro, TappedEscapeLeavesTheIntro) { EXPECT_EXIT(std::exit(introRun(false)), ::testing::ExitedWithCode(0), ""); }
TEST(QuickPressIntro, TappedButtonLeavesTheIntro) { EXPECT_EXIT(std::exit(introRun(true)), ::testing::ExitedWithCode(0), ""); }

}  // namespace
