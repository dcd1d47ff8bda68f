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

// True while Escape is held (or was pressed since the last query) or the
// left button is down. Escape is queried first, every time, so a press made
// before the intro began is consumed here.
bool startWaitGoesOn(display::Platform& p) {
    const bool escape = p.keyState(display::Key::Escape) != 0;
    const bool button = p.leftButton() == 1;
    return escape || button;
}

bool exitRequested(display::Platform& p) {
    const bool escape = display::isFreshPress(p.keyState(display::Key::Escape));
    return escape || p.leftButton() != 0;
}

void handleTuneKeys(display::Platform& p) {
    // F1 to F12 in order: two fresh presses in one frame both start their
    // tune, so the higher one keeps playing.
    for (int k = 1; k <= 12; ++k) {
        const bool fresh = display::isFreshPress(p.keyState(display::functionKey(k)));
        if (fresh && state.currentTune != k) {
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

bool frame(ScreenBuffer& screen) {
    display::Platform& p = display::platform();
    if (exitRequested(p)) return false;
    state.frameStart = clockSeconds();
    handleTuneKeys(p);
    updateWaveTables();
    updateStars();
    updateScroller();

    drawSineBars(screen);
    drawStars(screen);
    drawTitleLines(screen);
    drawScroller(screen);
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
    display::Platform& p = display::platform();

    convertIntroFont();

    while (startWaitGoesOn(p)) {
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
