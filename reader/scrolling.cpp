// Scrolling of the article viewer: arrow keys, wheel, page keys, Home, End,
// and the scrollbar grip with its drag.
#include <cmath>

#include "display/platform.h"
#include "issue/viewer.h"
#include "reader/reader.h"

namespace {

int lastTop() { return viewer.lineCount - 33; }  // may be 0 or negative

int nearestEven(double v) { return static_cast<int>(std::nearbyint(v)); }

struct ScrollbarGeometry {
    int gripX, gripW, gripH;
    int baseAlpha, baseR, baseG, baseB;
    int lightR, lightG, lightB;
    int trackLeft, trackRight, trackTop, trackBottom;
};
const ScrollbarGeometry scrollbar[3] = {
    {},
    {779, 8, 19, 80, 100, 150, 250, 100, 125, 200, 775, 791, 200, 561},
    {783, 9, 19, 80, 50, 150, 250, 100, 150, 250, 780, 796, 200, 561},
};
const ScrollbarGeometry& geometry() { return scrollbar[reader.currentSkin == 2 ? 2 : 1]; }

}  // namespace

void resetWheelCounts() {
    reader.wheelCurrent = 0;
    reader.wheelPrevious = 0;
}

void scrollByArrowKeys() {
    display::Platform& p = display::platform();
    // Both keys are read every frame, so a tap at a limit leaves no stale press.
    const bool down = p.keyState(display::Key::Down) != 0;
    const bool up = p.keyState(display::Key::Up) != 0;
    if (viewer.topLine < lastTop() && down) {
        viewer.lineOffset -= 6;
        if (viewer.lineOffset < 1) {
            viewer.topLine += 1;
            if (viewer.topLine > lastTop()) viewer.topLine = lastTop();
            viewer.lineOffset += 12;
        }
    }
    if (viewer.topLine > 0 && up) {
        viewer.lineOffset += 6;
        if (viewer.lineOffset >= 11) {
            viewer.topLine -= 1;
            if (viewer.topLine < 0) viewer.topLine = 0;
            viewer.lineOffset -= 12;
        }
    }
}

void scrollByWheel() {
    reader.wheelPrevious = reader.wheelCurrent;
    reader.wheelCurrent = display::platform().wheelCount();
    if (reader.wheelCurrent < reader.wheelPrevious && viewer.topLine < lastTop()) {
        const double step = std::floor((reader.wheelPrevious - reader.wheelCurrent) * 4);
        const double target = viewer.topLine + step;
        viewer.topLine = target > lastTop() ? lastTop() : static_cast<int>(target);
    } else if (reader.wheelCurrent > reader.wheelPrevious && viewer.topLine > 0) {
        const double step = std::floor((reader.wheelCurrent - reader.wheelPrevious) * 4);
        const double target = viewer.topLine - step;
        viewer.topLine = target < 0 ? 0 : static_cast<int>(target);
    }
}

void handlePageKeys() {
    display::Platform& p = display::platform();
    const bool pageUp = display::isFreshPress(p.keyState(display::Key::PageUp));
    const bool pageDown = display::isFreshPress(p.keyState(display::Key::PageDown));
    const bool end = display::isFreshPress(p.keyState(display::Key::End));
    const bool home = display::isFreshPress(p.keyState(display::Key::Home));
    if (pageUp && viewer.topLine > 0) {
        viewer.topLine -= 33;
        if (viewer.topLine < 0) viewer.topLine = 0;
    }
    if (pageDown && viewer.topLine < lastTop()) {
        viewer.topLine += 33;
        if (viewer.topLine > lastTop()) viewer.topLine = lastTop();
    }
    if (end) viewer.topLine = lastTop() < 0 ? 0 : lastTop();
    if (home) viewer.topLine = 0;
}

int gripY() {
    if (viewer.lineCount <= 33) return 195;
    return 195 + nearestEven(361.0 / (viewer.lineCount - 33) * viewer.topLine);
}

void drawScrollGrip() {
    if (viewer.lineCount <= 33) return;
    const ScrollbarGeometry& g = geometry();
    const int y = gripY();
    // The grip stays on the screen even for a view position out of range.
    if (y < 0 || y + g.gripH > kScreenHeight - 1) return;
    blendRect(g.gripX, y, g.gripW, g.gripH, g.baseAlpha, g.baseR, g.baseG, g.baseB);
    if (reader.gripHighlight > 0)  // alpha 0 changes nothing
        blendRect(g.gripX, y, g.gripW, g.gripH, reader.gripHighlight, g.lightR, g.lightG, g.lightB);
}

void handleScrollDrag() {
    if (reader.mouseButton == 0) reader.dragActive = 0;
    const ScrollbarGeometry& g = geometry();
    const bool onTrack = reader.mouseX > g.trackLeft && reader.mouseX < g.trackRight && reader.mouseY > g.trackTop &&
                         reader.mouseY < g.trackBottom;
    if (onTrack || reader.dragActive != 0) {
        reader.cursorMode = CursorMode::Hover;
        if (reader.mouseButton == 1) {
            reader.cursorMode = CursorMode::Normal;
            reader.dragActive = 1;
            int top = nearestEven(static_cast<double>((reader.mouseY - 200) * (viewer.lineCount - 32)) / 352.0);
            if (top > lastTop()) top = lastTop();
            if (top < 0) top = 0;
            viewer.topLine = top;
        }
        if (reader.gripHighlight < 125) reader.gripHighlight += 5;
    } else if (reader.gripHighlight > 0) {
        reader.gripHighlight -= 5;
    }
}
