// Forty bars that jump with the notes of the row being heard.
#include <cmath>

#include "music/music.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

namespace {
constexpr int kBaseRow = 147;
constexpr int kTopLimit = 131;
constexpr int kNoteOffset = 45;
constexpr int kBarLeft = 157, kBarPitch = 12, kBarWidth = 11;
}  // namespace

void initBars() {
    for (double& level : state.barLevel) level = kBaseRow;
}

// Runs once per update, so a note lifts its bar again on each frame its row is heard.
void bumpBars() {
    int (*source)(int) = state.noteSource != nullptr ? state.noteSource : music::noteInCurrentRow;
    const int channels = music::channelCount();
    for (int c = 0; c < channels; ++c) {
        // Drops the instrument and stays in 0..255 even for a negative value: 2 * 256 + 60 gives
        // 60, bar 15.
        const int note = ((source(c) % 256) + 256) % 256;
        const int i = note - kNoteOffset;
        // Keeps i in 1..38 so both neighbours exist; no note (0) and key-off (255) fall outside.
        if (i > 0 && i < 39) {
            state.barLevel[i] -= 4;
            state.barLevel[i - 1] -= 3;
            state.barLevel[i + 1] -= 3;
        }
    }
}

void moveBars() {
    for (double& level : state.barLevel) {
        if (level < kTopLimit) level = kTopLimit;
        // Levels are screen rows, so adding sinks the bar. One at 147 goes to 149 and rests there,
        // below the base row, where drawBars paints nothing.
        if (level <= kBaseRow) level += 2;
    }
}

void updateBars() {
    bumpBars();
    moveBars();
}

void drawBars(ScreenBuffer& target) {
    const int skin = shownSkin();
    const int shift = skinLayout(skin).barShift;
    const std::uint32_t* colours = state.barRowColour[skin];
    for (int i = 0; i < kBarCount; ++i) {
        const int x = kBarLeft + kBarPitch * i;
        for (int y = static_cast<int>(std::floor(state.barLevel[i])); y <= kBaseRow; ++y) {
            std::uint32_t* out = target.pixels + (y + shift) * kScreenWidth + x + 1;
            // The colour follows the unshifted row, so barShift moves the bar without changing its
            // gradient.
            for (int k = 0; k < kBarWidth; ++k) out[k] = colours[y];
        }
    }
}

}  // namespace reader
