// The intro's order of steps, its frame loop, the tune keys and the exit test.
#include <cmath>

#include "core/screen.h"
#include "core/services.h"
#include "display/platform.h"
#include "intro/intro.h"
#include "sid/sid.h"
#include "issue/content.h"

namespace intro {

using core::clockSeconds;
using core::sleepMs;

IntroTuneCalls introTuneCalls = {sid::selectTune, sid::stopTune};

namespace {

// The keys the start wait reads, and those the intro loop reads.
constexpr display::KeySet kWaitKeys = {display::Key::Escape};
constexpr display::KeySet kLoopKeys = {display::Key::Escape, display::Key::F1, display::Key::F2,  display::Key::F3,
                                       display::Key::F4,     display::Key::F5, display::Key::F6,  display::Key::F7,
                                       display::Key::F8,     display::Key::F9, display::Key::F10, display::Key::F11,
                                       display::Key::F12};

// True while Escape is held (or was pressed since the last query) or the
// left button is down. Escape is queried every time, so a press made
// before the intro began is consumed here.
bool startWaitGoesOn(const display::Input& input) {
    return input.held(display::Key::Escape) || input.leftButton == 1;
}

bool leaveRequested(const display::Input& input) {
    return input.freshPress(display::Key::Escape) || input.leftButton != 0;
}

void handleTuneKeys(const display::Input& input) {
    // F1 to F12 in order: two fresh presses in one frame both start their
    // tune, so the higher one keeps playing.
    for (int k = 1; k <= 12; ++k) {
        if (input.freshPress(display::functionKey(k)) && state.currentTune != k) {
            introTuneCalls.select(k);
            state.currentTune = k;
        }
    }
}

int chosenFirstTune = 0;

int firstTune() {
    double n = std::floor(core::randomUnit() * 12.0) + 1.0;
    if (n < 1.0) n = 1.0;
    if (n > 12.0) n = 12.0;
    // Drawn either way, so that what follows draws the same numbers.
    return chosenFirstTune != 0 ? chosenFirstTune : static_cast<int>(n);
}

}  // namespace

void chooseFirstTune(int n) { chosenFirstTune = n >= 1 && n <= 12 ? n : 0; }

void update(const display::Input& input) {
    handleTuneKeys(input);
    updateTitleLines();
    updateWaveTables();
    updateStars();
    updateScroller();
}

void draw(ScreenBuffer& screen) {
    drawSineBars(screen);
    drawStars(screen);
    drawTitleLines(screen);
    drawScroller(screen);
}

bool frame(ScreenBuffer& screen) {
    const display::Input input = display::readInput(display::platform(), kLoopKeys);
    if (leaveRequested(input) || core::exitRequested()) return false;
    state.frameStart = clockSeconds();
    update(input);
    draw(screen);
    core::present(screen);
    // The next frame's background goes over the frame just shown; the
    // first frame therefore shows the last fade's noise behind it.
    drawGradient(screen);
    sleepMs(1);

    state.frameStep = (clockSeconds() - state.frameStart) * 250.0;
    state.time = state.time + (clockSeconds() - state.frameStart) * 50.0;
    return true;
}

void run(ScreenBuffer& screen) {
    convertIntroFont();

    while (!core::exitRequested() && startWaitGoesOn(display::readInput(display::platform(), kWaitKeys))) {
        core::clearScreen(screen);
        core::present(screen);
    }
    core::clearScreen(screen);
    core::present(screen);

    initStars();
    sleepMs(150);
    noiseFade(screen, 10);
    noiseFade(screen, 10);
    noiseFade(screen, 2);
    // Asked to end before the tune: nothing more starts.
    if (core::exitRequested()) return;

    core::seedRandom(clockSeconds());
    state.scrollHoldUntil = clockSeconds();
    const int tune = firstTune();
    introTuneCalls.select(tune);
    state.currentTune = tune;

    while (frame(screen)) {
    }

    introTuneCalls.stop();
    noiseFade(screen, 10);
    noiseFade(screen, 10);
    noiseFade(screen, 2);
    noiseFade(screen, 10);
    noiseFade(screen, 2);
    noiseFade(screen, 2);
    sleepMs(10);
}

}  // namespace intro
