// Forty bars that jump with the notes of the row being heard.
#include <cmath>

#include "app/services.h"
#include "music/music.h"
#include "reader/reader.h"

namespace {
constexpr int kBaseRow = 147;
constexpr int kTopLimit = 131;
constexpr int kNoteOffset = 45;
}  // namespace

void initBars() {
    for (double& level : reader.barLevel) level = kBaseRow;
}

void bumpBars() {
    int (*source)(int) = reader.noteSource != nullptr ? reader.noteSource : noteInCurrentRow;
    for (int c = 0; c < music.channelCount; ++c) {
        const int note = ((source(c) % 256) + 256) % 256;
        const int i = note - kNoteOffset;
        if (i > 0 && i < 39) {
            reader.barLevel[i] -= 4;
            reader.barLevel[i - 1] -= 3;
            reader.barLevel[i + 1] -= 3;
        }
    }
}

void drawBars() {
    const int skin = reader.currentSkin == 2 ? 2 : 1;
    const int shift = skin == 2 ? 2 : 0;
    const std::uint32_t* colours = app.barRowColour[skin];
    for (int i = 0; i < kBarCount; ++i) {
        double& level = reader.barLevel[i];
        if (level < kTopLimit) level = kTopLimit;
        if (level <= kBaseRow) level += 2;
        const int x = 157 + 12 * i;
        for (int y = static_cast<int>(std::floor(level)); y <= kBaseRow; ++y) {
            std::uint32_t* out = screen.pixels + (y + shift) * kScreenWidth + x + 1;
            for (int k = 0; k < 11; ++k) out[k] = colours[y];
        }
    }
}

void updateBars() {
    bumpBars();
    drawBars();
}
