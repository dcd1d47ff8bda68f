// The ticker line and the wipe transitions around an article change.
#include <cmath>
#include <cstddef>

#include "core/services.h"
#include "display/platform.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

namespace {

std::string_view tickerText() {
    // An out-of-range song falls back to the first text, which keeps the index valid.
    const int song = state.tickerSong >= 1 && state.tickerSong <= 5 ? state.tickerSong : 1;
    return issue::content.tickerText[song];
}

// One wipe frame: the reader's picture with the columns left + i and
// right - i (i = 0, 2, ..., off) blackened over the article area.
void wipeFrame(ScreenBuffer& screen, int off, int height) {
    // Draws the full picture anew and then blackens columns, so nothing carries over from the
    // previous wipe frame. The pointer and the scrollbar grip are left out, as drawPicture does
    // not draw them.
    state.frameStart = core::clockSeconds();
    animate();
    drawPicture(screen);
    const WipeLayout& wipe = screenLayout.wipe;
    for (int i = 0; i <= off; i += 2) {
        for (int y = wipe.top; y <= wipe.top + height; ++y) {
            screen.at(wipe.left + i, y) = 0;
            screen.at(wipe.right - i, y) = 0;
        }
    }
    core::present(screen);
    core::sleepMs(1);
    // Turns elapsed seconds into animation units: 0.02 s adds 5. Without it the animation time
    // would stand still during a wipe.
    state.time += (core::clockSeconds() - state.frameStart) * 250.0;
}

}  // namespace

// The shown position is corrected too, since a picture may be drawn before updateTicker copies the
// other one.
void fitTickerToText() {
    const std::size_t length = tickerText().size();
    if (static_cast<std::size_t>(state.tickerPosition) > length) state.tickerPosition = 1;
    if (static_cast<std::size_t>(state.tickerShownPosition) > length) state.tickerShownPosition = 1;
}

void updateTicker() {
    state.tickerShownPosition = state.tickerPosition;
    state.tickerShownPhase = state.tickerPhase;
    const std::string_view text = tickerText();
    state.tickerPhase += 1;
    // A character is 9 pixels wide. Phase 9 steps to 10, which becomes phase 1 of the next
    // character, again one pixel further on.
    if (state.tickerPhase > 9) {
        state.tickerPosition += 1;
        // Also keeps the position at 1 for an empty text.
        if (static_cast<std::size_t>(state.tickerPosition) > text.size()) state.tickerPosition = 1;
        state.tickerPhase -= 9;
    }
}

void drawTicker(ScreenBuffer& target) {
    const std::string_view text = tickerText();
    std::string_view shown;
    // substr throws for a start past the end, so such a position draws nothing. Near the end it
    // returns fewer characters.
    if (state.tickerShownPosition >= 1 && static_cast<std::size_t>(state.tickerShownPosition) <= text.size())
        shown = text.substr(static_cast<std::size_t>(state.tickerShownPosition - 1),
                            static_cast<std::size_t>(screenLayout.ticker.characters));
    const int x = screenLayout.ticker.left - static_cast<int>(std::floor(state.tickerShownPhase));
    drawText(target, shown, x, shownLayout().tickerRow, screenLayout.menu.clip, 2, 2);
}

// Both stop early when the run is to end.
void closeWipe(ScreenBuffer& screen) {
    // With extent 10 and step 4, closing draws 0, 4, 8 and opening draws 10, 6, 2.
    const WipeLayout& wipe = screenLayout.wipe;
    const int height = shownLayout().wipeHeight;
    for (int off = 0; off < wipe.extent && !core::exitRequested(); off += wipe.step) wipeFrame(screen, off, height);
}

void openWipe(ScreenBuffer& screen) {
    const WipeLayout& wipe = screenLayout.wipe;
    const int height = shownLayout().wipeHeight;
    for (int off = wipe.extent; off > 0 && !core::exitRequested(); off -= wipe.step) wipeFrame(screen, off, height);
}

void showArticleWithWipes(int slot, ScreenBuffer& screen) {
    closeWipe(screen);
    // The article changes while the area is covered. It is loaded even when an exit request has
    // cut the closing wipe short.
    issue::loadArticle(slot);
    openWipe(screen);
}

}  // namespace reader
