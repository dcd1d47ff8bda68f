// The ticker line, the wipe transitions around an article change, and the
// drawing half of a reader frame that both share.
#include <cmath>

#include "app/services.h"
#include "display/platform.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/reader.h"

namespace {

constexpr int kWipeLeft = 20;
constexpr int kWipeRight = 767;
constexpr int kWipeTop = 192;

// One wipe frame: the reader's picture with the columns 20 + i and 767 - i
// (i = 0, 2, ..., off) blackened over the article area.
void wipeFrame(int off, int height) {
    app.frameStart = clockSeconds();
    redrawReader();
    for (int i = 0; i <= off; i += 2) {
        for (int y = kWipeTop; y <= kWipeTop + height; ++y) {
            screen.at(kWipeLeft + i, y) = 0;
            screen.at(kWipeRight - i, y) = 0;
        }
    }
    display::platform().presentFrame(screen.pixels);
    sleepMs(1);
    app.readerTime += (clockSeconds() - app.frameStart) * 250.0;
}

int wipeHeight() { return reader.currentSkin == 2 ? 378 : 377; }

}  // namespace

void redrawReader() {
    copySkinBackground();
    drawButtonGlow();
    drawMenu();
    drawArticleBands(viewer.topLine);
    drawArticleText(viewer.topLine);
    if (reader.buttonSelected[6] == 0) updateBars();
    drawTicker();
}

void drawTicker() {
    const int song = reader.tickerSong >= 1 && reader.tickerSong <= 5 ? reader.tickerSong : 1;
    const std::string_view text = content.tickerText[song];
    std::string_view shown;
    if (reader.tickerPosition >= 1 && static_cast<std::size_t>(reader.tickerPosition) <= text.size())
        shown = text.substr(static_cast<std::size_t>(reader.tickerPosition - 1), 58);
    const int x = 146 - static_cast<int>(std::floor(reader.tickerPhase));
    drawText(shown, x, reader.currentSkin == 2 ? 124 : 123, 146, 649, 40, 145, 2, 2);
    reader.tickerPhase += 1;
    if (reader.tickerPhase > 9) {
        reader.tickerPosition += 1;
        if (static_cast<std::size_t>(reader.tickerPosition) > text.size()) reader.tickerPosition = 1;
        reader.tickerPhase -= 9;
    }
}

void closeWipe() {
    const int height = wipeHeight();
    for (int off = 0; off < 747; off += 10) wipeFrame(off, height);
}

void openWipe() {
    const int height = wipeHeight();
    for (int off = 747; off > 0; off -= 10) wipeFrame(off, height);
}

void showArticleWithWipes(int slot) {
    closeWipe();
    loadArticle(slot);
    openWipe();
}
