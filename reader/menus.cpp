// The Charts and Articles menus: a 5 x 2 grid under the heading, the switch
// position, row highlights and the mark of the article on show.
#include <cmath>

#include "assets/assets.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

using issue::content;

// Down the left column, then down the right one; the right column's last
// row is the switch.
const TabLayout tabLayout = {{{
    {1, 2, 3, 4, 5, 6, 7, 8, 9},
    {issue::slotNumber(issue::Slot::Editorial), 13, 14, 15, issue::slotNumber(issue::Slot::Interview), 17, 18, 19, 20},
}}};

namespace {

// The tints of a row: hovered, not hovered, and the mark of the article on show.
constexpr Tint kHovered = {125, {100, 100, 132}};
constexpr Tint kUnhovered = {60, {100, 100, 100}};
constexpr Tint kMarked = {90, {200, 100, 100}};

const MenuLayout& menu() { return screenLayout.menu; }

// A rectangle of row 0 of the left column (the layout's) moved to row row
// (0-based) of column column.
Rect inGrid(const Rect& first, int column, int row) {
    const MenuLayout& m = menu();
    return first.moved(m.columnX[column] - m.columnX[0], m.rowPitch * row);
}

// The grid position of a row of a column; the last one is the switch.
int positionOf(int column, int row) { return column * menu().rows + row; }
bool isSwitch(int column, int row) { return column == 1 && row == menu().rows - 1; }

// The range is checked before the lookup, so slot 0, which marks the switch, is never enabled.
bool enabledSlot(int slot) { return slot >= 1 && slot <= issue::kMaxSlot && content.menuEnabled[slot] != 0; }

bool rowHovered(int column, int row) {
    return state.mouseHeld == 0 && inGrid(menu().highlight, column, row).contains(state.mouseX, state.mouseY);
}

}  // namespace

void clearCurrentMarks() { issue::clearShownMarks(); }

void handleMenuClicks(ScreenBuffer& screen) {
    if (state.mouseButton == 0 || state.mouseHeld != 0) return;
    state.mouseHeld = 1;  // every press is consumed, hit or not
    const auto& slots = tabLayout.slot[state.currentTab];
    // Where the press went down (see handleSkinKeysAndButtons).
    const int mx = state.pressX, my = state.pressY;
    for (int pos = 0; pos < kMenuEntries; ++pos) {
        const int column = pos / menu().rows, row = pos % menu().rows;
        if (!inGrid(menu().click, column, row).contains(mx, my)) continue;
        const int k = slots[static_cast<std::size_t>(pos)];
        if (!enabledSlot(k) || content.articleShown[k] != 0) continue;
        clearCurrentMarks();
        issue::markShown(k);
        state.buttonSelected[Button::Rules] = 0;
        state.buttonSelected[Button::Help] = 0;
        showArticleWithWipes(k, screen);
    }
    if (menu().switchBand.contains(mx, my)) {
        state.buttonSelected[Button::Charts] = 0;
        state.buttonSelected[Button::Articles] = 0;
        state.currentTab = state.currentTab == Tab::Charts ? Tab::Articles : Tab::Charts;
    }
}

void updateMenuPointer() {
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < menu().rows; ++row)
            if (rowHovered(column, row)) state.cursorMode = CursorMode::Hover;
}

void drawMenu(ScreenBuffer& target) {
    const MenuLayout& m = menu();
    const std::string_view title = content.readerTitle;
    const int headingX = static_cast<int>(
        std::nearbyint(m.headingCentre - static_cast<double>(kFontGlyphWidth) * static_cast<double>(title.size()) / 2.0));
    drawText(target, title, headingX, m.headingTop, m.clip, 1, 25);

    const auto& slots = tabLayout.slot[state.currentTab];
    for (int column = 0; column < 2; ++column) {
        const int cx = m.columnX[column];
        for (int row = 0; row < m.rows; ++row) {
            const int y = m.textTop + m.rowPitch * row;
            if (isSwitch(column, row)) {
                drawText(target, state.currentTab == Tab::Charts ? "> Articles Menu" : "> Charts Menu", cx, y, m.clip, 1,
                         1);
            } else if (const int k = slots[static_cast<std::size_t>(positionOf(column, row))]; enabledSlot(k)) {
                drawText(target, content.menuLabel[k], cx, y, m.clip, 1, 2);
            }
        }
        for (int row = 0; row < m.rows; ++row)
            core::blendRect(target, inGrid(m.highlight, column, row), rowHovered(column, row) ? kHovered : kUnhovered);
        for (int row = 0; row < m.rows; ++row) {
            if (isSwitch(column, row)) continue;
            const int k = slots[static_cast<std::size_t>(positionOf(column, row))];
            if (k >= 1 && k <= 21 && content.articleShown[k] == 1) core::blendRect(target, inGrid(m.mark, column, row), kMarked);
        }
    }
    for (int row : m.separatorRows) drawBand(target, row, m.separatorLeft, m.separatorWidth, 8);
}

}  // namespace reader
