// The Charts and Articles menus: a 5 x 2 grid under the heading, the switch
// position, row highlights and the mark of the article on show.
#include <cmath>

#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/reader.h"

namespace reader {

using issue::content;

// Positions 1..5 are the left column, 6..10 the right; 10 is the switch.
const TabLayout tabLayout = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0},
    {0, 11, 13, 14, 15, 16, 17, 18, 19, 20, 0},
}};

namespace {

constexpr int kColumnX[2] = {148, 402};
constexpr int kBandLeft[2] = {146, 400};
constexpr int kBandRight[2] = {391, 645};
constexpr int kClipLeft = 146, kClipRight = 649, kClipTop = 40, kClipBottom = 145;

int tabIndex() { return state.currentTab == 1 ? 1 : 2; }

bool enabledSlot(int slot) { return slot >= 1 && slot <= issue::kMaxSlot && content.menuEnabled[slot] != 0; }

// Row `row` (1..5) of the column starting at cx is under the pointer.
bool rowHovered(int cx, int row) {
    const int top = 49 + 12 * row;
    return state.mouseHeld == 0 && state.mouseX > cx && state.mouseX < cx + 245 && state.mouseY > top &&
           state.mouseY < top + 10;
}

}  // namespace

void clearCurrentMarks() { issue::clearShownMarks(); }

void handleMenuClicks(ScreenBuffer& screen) {
    if (state.mouseButton == 0 || state.mouseHeld != 0) return;
    state.mouseHeld = 1;  // every press is consumed, hit or not
    const int* slots = tabLayout.slot[tabIndex()];
    // Where the press went down (see handleSkinKeysAndButtons).
    const int mx = state.pressX, my = state.pressY;
    for (int pos = 1; pos <= 9; ++pos) {
        const int column = pos <= 5 ? 0 : 1;
        const int row = pos <= 5 ? pos : pos - 5;
        if (!(mx > kBandLeft[column] && mx < kBandRight[column])) continue;
        if (!(my > 48 + 12 * row && my < 60 + 12 * row)) continue;
        const int k = slots[pos];
        if (!enabledSlot(k) || content.articleShown[k] != 0) continue;
        clearCurrentMarks();
        issue::markShown(k);
        state.buttonSelected[4] = 0;
        state.buttonSelected[5] = 0;
        showArticleWithWipes(k, screen);
    }
    if (mx > 400 && mx < 645 && my > 104 && my < 120) {
        state.buttonSelected[2] = 0;
        state.buttonSelected[3] = 0;
        state.currentTab += 1;
        if (state.currentTab > 2) state.currentTab = 1;
    }
}

void updateMenuPointer() {
    for (int column = 0; column < 2; ++column)
        for (int row = 1; row <= 5; ++row)
            if (rowHovered(kColumnX[column], row)) state.cursorMode = CursorMode::Hover;
}

void drawMenu(ScreenBuffer& target) {
    const std::string_view title = content.readerTitle;
    const int headingX = static_cast<int>(std::nearbyint(404.0 - 9.0 * static_cast<double>(title.size()) / 2.0));
    drawText(target, title, headingX, 42, kClipLeft, kClipRight, kClipTop, kClipBottom, 1, 25);

    const int tab = tabIndex();
    const int* slots = tabLayout.slot[tab];
    for (int column = 0; column < 2; ++column) {
        const int cx = kColumnX[column];
        for (int row = 1; row <= 5; ++row) {
            const int pos = column * 5 + row;
            const int y = 48 + 12 * row;
            if (pos == 10) {
                drawText(target, tab == 1 ? "> Articles Menu" : "> Charts Menu", cx, y, kClipLeft, kClipRight, kClipTop,
                         kClipBottom, 1, 1);
            } else if (enabledSlot(slots[pos])) {
                drawText(target, content.menuLabel[slots[pos]], cx, y, kClipLeft, kClipRight, kClipTop, kClipBottom, 1, 2);
            }
        }
        for (int row = 1; row <= 5; ++row) {
            const int top = 49 + 12 * row;
            if (rowHovered(cx, row)) {
                blendRect(target, cx, top, 245, 10, 125, 100, 100, 132);
            } else {
                blendRect(target, cx, top, 245, 10, 60, 100, 100, 100);
            }
        }
        for (int row = 1; row <= 5; ++row) {
            const int pos = column * 5 + row;
            if (pos == 10) continue;
            const int k = slots[pos];
            if (k >= 1 && k <= 21 && content.articleShown[k] == 1) blendRect(target, cx, 48 + 12 * row, 245, 10, 90, 200, 100, 100);
        }
    }
    drawBand(target, 57, 144, 507, 8);
    drawBand(target, 122, 144, 507, 8);
}

}  // namespace reader
