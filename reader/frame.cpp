// One reader frame in the program's order: the exit test, the input
// handlers, the drawing, the presentation, the mouse poll and the timing.
#include "app/screen.h"
#include "app/services.h"
#include "display/platform.h"
#include "issue/viewer.h"
#include "reader/reader.h"

void drawReaderFrame() {
    redrawReader();
    if (viewer.lineCount > 32) {
        drawScrollGrip();
        handleScrollDrag();
    } else {
        viewer.lineOffset = 5;
    }
    drawPointer(reader.mouseX, reader.mouseY);
}

bool readerFrame() {
    display::Platform& p = display::platform();
    if (display::isFreshPress(p.keyState(display::Key::Escape)) || app.exitRequested != 0) return false;
    app.frameStart = clockSeconds();
    scrollByArrowKeys();
    scrollByWheel();
    handleSkinKeysAndButtons();
    handleMenuClicks();
    drawReaderFrame();
    p.presentFrame(screen.pixels);
    pollMouse();
    sleepMs(1);
    app.readerTime += (clockSeconds() - app.frameStart) * 250.0;
    return true;
}
