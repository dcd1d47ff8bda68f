// One reader frame in the program's order: the exit test, the update (the
// input handlers and the animation), the drawing, the presentation, the
// scrollbar drag, the mouse poll and the timing.
#include "app/screen.h"
#include "app/services.h"
#include "display/platform.h"
#include "issue/viewer.h"
#include "reader/reader.h"

namespace reader {

void animate() {
    updateButtonGlow();
    updateMenuPointer();
    if (state.buttonSelected[6] == 0) updateBars();
    updateTicker();
}

void drawPicture(ScreenBuffer& target) {
    copySkinBackground(target);
    drawButtonGlow(target);
    drawMenu(target);
    drawArticleBands(target, issue::viewer.topLine);
    drawArticleText(target, issue::viewer.topLine);
    if (state.buttonSelected[6] == 0) drawBars(target);
    drawTicker(target);
}

void drawFrame(ScreenBuffer& target) {
    drawPicture(target);
    drawScrollGrip(target);
    drawPointer(target, state.mouseX, state.mouseY);
}

bool frame() {
    display::Platform& p = display::platform();
    if (display::isFreshPress(p.keyState(display::Key::Escape)) || app::exitRequested()) return false;
    state.frameStart = app::clockSeconds();
    scrollByArrowKeys();
    scrollByWheel();
    scrollBySwipe();
    handleSkinKeysAndButtons();
    handleMenuClicks();
    animate();
    updateScrollbarPointer();
    drawFrame(app::screen);
    p.presentFrame(app::screen.pixels);
    // The drag moves the view the next frame shows, from the pointer this
    // frame was drawn with.
    dragScrollbar();
    pollMouse();
    app::sleepMs(1);
    state.time += (app::clockSeconds() - state.frameStart) * 250.0;
    return true;
}

}  // namespace reader
