/*
 * Puts the intro into a known state and plays it through on a headless platform, noting the tune
 * calls it makes. Call resetForIntroTest() before IntroRun::run(), which itself loads neither
 * texts nor font. While a run lasts, two plain functions stand in for the tune calls and reach the
 * running object through activeRun, so there can be one run at a time.
 */
#include "support.h"

#include "core/services.h"
#include "intro/intro.h"
#include "issue/content.h"

using namespace core;
using namespace issue;
using namespace intro;

const char* const kIntroLines[10] = {
    "",
    "***********************",
    "*THE QUORVELINE CHARTS*",
    "***********************",
    "",
    "issue number 42",
    "Released on",
    "24-05-2010",
    "",
    "= TRY F1 TO F12 =",
};

std::string introScrollerText() {
    const std::string composer = "A. COMPOSER";
    const std::string replay = "A. CODER";
    std::string s(66, ' ');
    s += "a     ** WELCOME **        ---------------------------------------------- ";
    s += "aTHE QUORVELINE CHARTS 42";
    s += " ------------------ RELEASED BY THE QUORVELINE CHARTS STAFF ON 24 MAY IN 2010!! ------------------ ";
    s += "THIS TIME I BRING YOU:     ";
    s += "12 CLASSIC SID TUNES BY " + composer + "! ----- ";
    s += "ANOTHER BUNCH OF LETTERS TO THE EDITOR! ----- ";
    s += "ALLWAYS THE BEST IN SCENE STATS! ----- ";
    s += "FOUR HANDPICKED TUNES FOR YOU! ----- ";
    s += "TWO SKINS TO CHOOSE FROM!      ";
    s += "AND SO MUCH MORE............              ";
    s += "INTRO CREDITS ----- MUSIC BY: ";
    s += "a     *" + composer + "!*       ";
    s += "PROGRAMMING BY: ";
    s += "a      *FENWRIGHT*       ";
    s += "SID REPLAY ROUTINE BY: ";
    s += "a     *" + replay + "*      ";
    s += " PLEASE PRESS THE -LEFT MOUSE- BUTTON OR -ESCAPE- TO BEGIN   ----   WE HOPE YOU ENJOY IT   ";
    s += "   " + std::string(55, '*');
    return s;
}

FontImage emptyFont() {
    FontImage f;
    // Entry 255 fills bytes 765 to 767, the last of the 768, and is the index FontImage::set()
    // writes by default.
    for (std::size_t c = 0; c < 3; ++c) f.palette[255 * 3 + c] = 255;
    return f;
}

FontImage solidFont() {
    FontImage f = emptyFont();
    // Cell is code - 32, so 'Z' (90) lands in cell 58, the last of 1888 / 32 = 59.
    for (int code = 33; code <= 90; ++code) {
        if (code == '#' || code == '<' || code == '>' || code == '@') continue;
        for (int r = 0; r < 30; ++r)
            for (int j = 1; j <= 30; ++j) f.set(code - 32, j, r);
    }
    return f;
}

namespace {
// At namespace scope, so the text outlives resetForIntroTest().
std::string scrollerStore;

// Non-null only inside IntroRun::run(); the recorders dereference it unchecked.
IntroRun* activeRun = nullptr;

void recordSelect(int n) {
    IntroRun& run = *activeRun;
    run.selected.push_back(n);
    // -1 means no tune yet, so later selections are only appended to the list.
    if (run.framesBeforeLoop < 0) {
        // Set before the callback, which needs it for loopFrame(): after 120 frames, loopFrame(1)
        // is 121.
        run.framesBeforeLoop = run.headless.framesPresented();
        if (run.onLoopStart) run.onLoopStart(run);
    }
}

void recordStop() {
    IntroRun& run = *activeRun;
    ++run.stops;
    run.framesAtStop = run.headless.framesPresented();
    run.clockAtStop = run.headless.now();
}
}  // namespace

void resetForIntroTest() {
    resetIntroState();
    core::clearExitRequest();
    for (int i = 0; i <= 9; ++i) content.introLines[i] = kIntroLines[i];
    scrollerStore = introScrollerText();
    content.introScroller = scrollerStore;
    // Static, because introFontSource keeps pointers into its vectors after this returns.
    static const FontImage font = solidFont();
    introFontSource = {font.sheet.data(), font.palette.data()};
    convertIntroFont();
}

void IntroRun::run() {
    activeRun = this;
    const IntroTuneCalls saved = introTuneCalls;
    introTuneCalls = {recordSelect, recordStop};
    headless.onFrame = [this](int frame, const std::uint32_t* pixels) {
        // Tested at each frame, so onLoopStart may still set or replace onFrame.
        if (onFrame) onFrame(frame, pixels);
    };
    display::setPlatform(&headless);
    headless.openWindow("intro test", 800, 600);
    intro::run(screen);
    introTuneCalls = saved;
    activeRun = nullptr;
}
