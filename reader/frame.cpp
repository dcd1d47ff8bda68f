// One reader frame in the program's order: the exit test, the update (the
// input handlers and the animation), the drawing, the presentation, the
// scrollbar drag, the mouse poll and the timing.
#include "core/screen.h"
#include "core/services.h"
#include "display/platform.h"
#include "issue/viewer.h"
#include "reader/reader.h"

namespace reader {

void animate() {
    updateBandColours();
    updateButtonGlow();
    updateMenuPointer();
    if (state.buttonSelected[Button::Mute] == 0) updateBars();
    updateTicker();
}

void drawPicture(ScreenBuffer& target) {
    copySkinBackground(target);
    drawButtonGlow(target);
    drawMenu(target);
    drawArticleBands(target, issue::viewer.topLine);
    drawArticleText(target, issue::viewer.topLine);
    drawProblemBox(target);
    if (state.buttonSelected[Button::Mute] == 0) drawBars(target);
    drawTicker(target);
}

void drawFrame(ScreenBuffer& target) {
    drawPicture(target);
    drawScrollGrip(target);
    drawPointer(target, state.mouseX, state.mouseY);
}

namespace {
// The keys the frame's first step reads, and those read after the
// presentation.
constexpr display::KeySet kFrameKeys = {display::Key::Escape, display::Key::Up, display::Key::Down,
                                        display::Key::F1, display::Key::F2};
constexpr display::KeySet kPageKeys = {display::Key::PageUp, display::Key::PageDown, display::Key::End,
                                       display::Key::Home};
}  // namespace

void update(const display::Input& input, ScreenBuffer& screen) {
    scrollByArrowKeys(input);
    scrollByWheel(input);
    scrollBySwipe(input);
    handleSkinKeysAndButtons(input, screen);
    handleMenuClicks(screen);
    animate();
    updateScrollbarPointer();
}

bool frame(ScreenBuffer& screen) {
    display::Platform& p = display::platform();
    const display::Input input = display::readInput(p, kFrameKeys);
    if (input.freshPress(display::Key::Escape) || core::exitRequested()) return false;
    state.frameStart = core::clockSeconds();
    update(input, screen);
    drawFrame(screen);
    core::present(screen);
    // The drag moves the view the next frame shows, from the pointer this
    // frame was drawn with.
    dragScrollbar();
    pollMouse(display::readInput(p, kPageKeys));
    core::sleepMs(1);
    state.time += (core::clockSeconds() - state.frameStart) * 250.0;
    return true;
}

}  // namespace reader
