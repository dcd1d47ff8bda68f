// Scrolling of the article viewer: arrow keys, wheel, page keys, Home, End,
// and the scrollbar grip with its drag.
#include <algorithm>
#include <cmath>

#include "display/platform.h"
#include "issue/viewer.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

using issue::viewer;

namespace {

// The top line that shows the article's last line on the page's last line;
// 0 or negative for an article that fits on one page.
int pageLines() { return screenLayout.viewer.pageLines; }
int lastTop() { return viewer.lineCount - pageLines(); }
// An article longer than a page, less its last line, has a scrollbar.
bool hasScrollbar() { return viewer.lineCount >= pageLines(); }

int nearestEven(double v) { return static_cast<int>(std::nearbyint(v)); }

const ScrollbarLayout& geometry() { return shownLayout().scrollbar; }

bool onTrackAt(int x, int y) { return geometry().track.contains(x, y); }
bool onTrack() { return onTrackAt(state.mouseX, state.mouseY); }

}  // namespace

int lastTopLine() { return std::max(0, lastTop()); }

void resetWheelCounts() {
    state.wheelCurrent = 0;
    state.wheelPrevious = 0;
    state.swipeCurrent = 0;
}

bool onScrollbarTrack(int x, int y) { return hasScrollbar() && onTrackAt(x, y); }

void scrollByArrowKeys(const display::Input& input) {
    // Both keys are read every frame, so a tap at a limit leaves no stale press.
    const bool down = input.held(display::Key::Down);
    const bool up = input.held(display::Key::Up);
    int top = viewer.topLine, offset = viewer.lineOffset;
    if (top < lastTop() && down) {
        offset -= 6;
        if (offset < 1) {
            top += 1;
            if (top > lastTop()) top = lastTop();
            offset += screenLayout.viewer.lineHeight;
        }
    }
    if (top > 0 && up) {
        offset += 6;
        if (offset >= 11) {
            top -= 1;
            if (top < 0) top = 0;
            offset -= screenLayout.viewer.lineHeight;
        }
    }
    issue::setTopLine(top);
    issue::setLineOffset(offset);
}

void scrollByWheel(const display::Input& input) {
    state.wheelPrevious = state.wheelCurrent;
    state.wheelCurrent = input.wheelCount;
    if (state.wheelCurrent < state.wheelPrevious && viewer.topLine < lastTop()) {
        const double step = std::floor((state.wheelPrevious - state.wheelCurrent) * 4);
        const double target = viewer.topLine + step;
        issue::setTopLine(target > lastTop() ? lastTop() : static_cast<int>(target));
    } else if (state.wheelCurrent > state.wheelPrevious && viewer.topLine > 0) {
        const double step = std::floor((state.wheelCurrent - state.wheelPrevious) * 4);
        const double target = viewer.topLine - step;
        issue::setTopLine(target < 0 ? 0 : static_cast<int>(target));
    }
}

// Line by line, as far as the finger moved the text, within the article.
void scrollBySwipe(const display::Input& input) {
    const int previous = state.swipeCurrent;
    state.swipeCurrent = input.swipeLines;
    const long long lines = static_cast<long long>(state.swipeCurrent) - previous;
    if (lines > 0 && viewer.topLine < lastTop()) {
        issue::setTopLine(static_cast<int>(std::min<long long>(viewer.topLine + lines, lastTop())));
    } else if (lines < 0 && viewer.topLine > 0) {
        issue::setTopLine(static_cast<int>(std::max<long long>(viewer.topLine + lines, 0)));
    }
}

void handlePageKeys(const display::Input& input) {
    const bool pageUp = input.freshPress(display::Key::PageUp);
    const bool pageDown = input.freshPress(display::Key::PageDown);
    const bool end = input.freshPress(display::Key::End);
    const bool home = input.freshPress(display::Key::Home);
    int top = viewer.topLine;
    if (pageUp && top > 0) {
        top -= pageLines();
        if (top < 0) top = 0;
    }
    if (pageDown && top < lastTop()) {
        top += pageLines();
        if (top > lastTop()) top = lastTop();
    }
    if (end) top = lastTop() < 0 ? 0 : lastTop();
    if (home) top = 0;
    issue::setTopLine(top);
}

int gripY() {
    const ScrollTravel& travel = screenLayout.scroll;
    if (viewer.lineCount <= pageLines()) return travel.gripTop;
    return travel.gripTop + nearestEven(static_cast<double>(travel.gripTravel) / lastTop() * viewer.topLine);
}

void drawScrollGrip(ScreenBuffer& target) {
    if (viewer.lineCount <= pageLines()) return;
    const ScrollbarLayout& g = geometry();
    const int y = gripY();
    // The grip stays on the screen even for a view position out of range.
    if (y < 0 || y + g.gripH > kScreenHeight - 1) return;
    const Rect grip = {g.gripX, y, g.gripW, g.gripH};
    core::blendRect(target, grip, g.base);
    if (state.gripHighlight > 0)  // alpha 0 changes nothing
        core::blendRect(target, grip, {state.gripHighlight, g.light});
}

void updateScrollbarPointer() {
    if (!hasScrollbar()) return;
    const bool dragging = state.dragActive != 0 && state.mouseButton != 0;
    if (onTrack() || dragging) state.cursorMode = state.mouseButton == 1 ? CursorMode::Normal : CursorMode::Hover;
}

void dragScrollbar() {
    if (!hasScrollbar()) {
        issue::setLineOffset(5);
        return;
    }
    if (state.mouseButton == 0) state.dragActive = 0;
    if (onTrack() || state.dragActive != 0) {
        state.cursorMode = CursorMode::Hover;
        if (state.mouseButton == 1) {
            state.cursorMode = CursorMode::Normal;
            state.dragActive = 1;
            const ScrollTravel& travel = screenLayout.scroll;
            int top = nearestEven(static_cast<double>((state.mouseY - travel.dragTop) * (lastTop() + 1)) /
                                  static_cast<double>(travel.dragTravel));
            if (top > lastTop()) top = lastTop();
            if (top < 0) top = 0;
            issue::setTopLine(top);
        }
        if (state.gripHighlight < 125) state.gripHighlight += 5;
    } else if (state.gripHighlight > 0) {
        state.gripHighlight -= 5;
    }
}

}  // namespace reader
