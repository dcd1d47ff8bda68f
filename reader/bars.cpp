// Forty bars that jump with the notes of the row being heard.
#include <cmath>

#include "music/music.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

namespace {

// Note 46 lifts bar 1, note 83 bar 38; bars 0 and 39 move only with their
// neighbours.
constexpr int kNoteOffset = 45;

// The notes heard lift their bars and their neighbours.
void bumpBars() {
    int (*source)(int) = state.noteSource != nullptr ? state.noteSource : music::noteInCurrentRow;
    const int channels = state.channelSource != nullptr ? state.channelSource() : music::channelCount();
    for (int c = 0; c < channels; ++c) {
        const int note = ((source(c) % 256) + 256) % 256;
        const int i = note - kNoteOffset;
        if (i > 0 && i < 39) {
            state.barLevel[i] -= 4;
            state.barLevel[i - 1] -= 3;
            state.barLevel[i + 1] -= 3;
        }
    }
}

// The bars clamp at the top and sink towards their rest.
void moveBars() {
    const BarsLayout& bars = screenLayout.bars;
    for (double& level : state.barLevel) {
        if (level < bars.topLimit) level = bars.topLimit;
        if (level <= bars.restRow) level += 2;
    }
}

}  // namespace

void initBars() {
    for (double& level : state.barLevel) level = screenLayout.bars.restRow;
}

void updateBars() {
    bumpBars();
    moveBars();
}

void drawBars(ScreenBuffer& target) {
    const BarsLayout bars = screenLayout.bars;
    const int shift = shownLayout().barShift;
    const std::uint32_t* colours = state.barRowColour[state.currentSkin].data();
    for (int i = 0; i < kBarCount; ++i) {
        const int x = bars.left + bars.pitch * i;
        for (int y = static_cast<int>(std::floor(state.barLevel[i])); y <= bars.restRow; ++y) {
            std::uint32_t* out = target.pixels + (y + shift) * kScreenWidth + x + 1;
            for (int k = 0; k < bars.width; ++k) out[k] = colours[y];
        }
    }
}

}  // namespace reader
