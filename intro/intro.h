// The intro phase: colour-noise fades, sine bars, a three-layer starfield,
// nine title lines and a bending scroller in the 32 x 32 font, over a blue
// gradient, while one of twelve SID tunes plays (F1..F12 switch tunes).
#pragma once

#include <cstdint>

#include "assets/assets.h"
#include "core/screen.h"
#include "display/platform.h"

namespace intro {

using core::kScreenHeight;
using core::kScreenWidth;
using core::kScreenWords;
using core::ScreenBuffer;

// The 32 x 32 font sheet (assets/assets.h): cells of 32 x 32 pixels side by
// side, one per character code from 32 on.
constexpr int kBigFontWidth = kBigFontSheetWidth;
constexpr int kBigFontHeight = kBigFontSheetHeight;
constexpr int kBigFontCells = kBigFontWidth / 32;

// Star layers: 1..100 slow, 101..200 middle, 201..300 fast.
constexpr int kStarCount = 300;
// Characters of the scroller drawn at most in one frame.
constexpr int kScrollerWindow = 28;

struct IntroState {
    int currentTune = 0;         // 1..12, the tune that plays
    double scrollHoldUntil = 0;  // seconds; the scroller stands still until then
    int scrollIndex = 1;         // 1-based position of the first drawn character
    double scrollX = 0.0;        // screen x of that character's cell

    double starX[kStarCount + 1] = {};  // entries 1..300
    double starY[kStarCount + 1] = {};
    double starShownX[kStarCount + 1] = {};  // where the picture shows each star

    double time = 0;        // animation time, 1/50 s units
    double frameStep = 0;   // previous frame's seconds * 250
    double frameStart = 0;  // clock seconds at the top of the frame

    // Rebuilt every frame by updateWaveTables.
    int waveUpright[801] = {};          // top row of the upright glyph column at x
    int waveMirror[801] = {};           // top row of the mirror image's column at x
    std::uint32_t titleRamp[631] = {};  // title face colour by screen row
    std::uint32_t scrollerRamp[631] = {};
    std::uint32_t mirrorRamp[631] = {};

    // The converted font: one word per sheet pixel and 0x00RRGGBB palette words.
    std::uint32_t sheetWords[kBigFontWidth * kBigFontHeight] = {};
    std::uint32_t paletteWords[256] = {};
    // Per cell and column, bit r set when sheet pixel (cell * 32 + j, r) is set
    // (its palette word is not 0): the glyphs are walked by their set pixels.
    std::uint32_t cellColumnRows[kBigFontCells][32] = {};
    // The same upside down: bit r set when sheet pixel row 31 - r is set.
    std::uint32_t cellColumnRowsFlipped[kBigFontCells][32] = {};
};

// The SID player as the intro drives it. They default to selectTune and
// stopTune; a test may put recorders in their place.
struct IntroTuneCalls {
    void (*select)(int n);
    void (*stop)();
};
extern IntroTuneCalls introTuneCalls;

// The font convertIntroFont reads; the compiled-in sheet and palette unless
// a test puts another in their place.
struct IntroFontSource {
    const std::uint8_t* sheet;    // 1888 x 32 indices
    const std::uint8_t* palette;  // 256 x red, green, blue
};
extern IntroFontSource introFontSource;

// --- The whole intro ----------------------------------------------------------
// Start wait, fades, tune, frame loop, closing fades, all drawn into screen
// and presented. An exit request (core::requestExit) ends each of them
// before its next frame; the tune is stopped, nothing after it starts.
void run(ScreenBuffer& screen);
// One frame of the intro loop: the input read, the exit test (false, with
// nothing done, when the loop ends), the update, the drawing, the
// presentation, the next frame's background, the pause and the timing.
bool frame(ScreenBuffer& screen);
// The update from the input read at the frame's top: the tune keys, the
// title lines' spans, the wave tables, the stars, the scroller.
void update(const display::Input& input);
// The drawing over the background the previous frame left: the sine bars,
// the stars, the title lines, the scroller.
void draw(ScreenBuffer& screen);
// The intro starts with tune n (1..12) instead of a random one; 0: random.
void chooseFirstTune(int n);

// --- Start of the intro -------------------------------------------------------
void convertIntroFont();   // from introFontSource
void noiseFade(ScreenBuffer& screen, int bandHeight);  // half a second of colour noise, presented
void initStars();

// --- One frame: the update ----------------------------------------------------
// The wave tables and ramps of time t = state.time, with k1 = 0.00873055555555556
// and k2 = 0.104766666666667 (nearest: halves to even):
//   column x = 0..800, v = (x + 1) / 2 in whole numbers,
//     s1 = sin((v - 2.5 t) k1 1.5), s2 = sin((v - 4 t) k1);
//     waveUpright[x] = nearest(s1 100 + s2 73 + 310),
//     waveMirror[x] = nearest(592 - (s1 30 + s2 48));
//   row i = 0..630, channel c = 0, 1, 2 (red, green, blue):
//     titleRamp     nearest(sin((i + 20 c + t) k2 / 4) 90 + 125),
//     scrollerRamp  nearest(sin((i + 50 c) k2 / 4) 100 + 150),
//     mirrorRamp    floor((sin((-10 - 80 c - i) k2 / 4) 50 + 100) f), f = 1 down
//                   to row 521, then 0.015 less each row, never below 0.
void updateWaveTables();
void updateStars();      // each star's shown place, then one step on
void updateScroller();   // the scroll position, the hold at a marker
void updateTitleLines(); // the title lines' spans, made again when the lines or the font changed

// --- One frame: the drawing (reads the state, writes only the target) --------
// Seven pairs of blue bars: for i = 1..7, a = (4 i + time) 3.14 / 90; a bar
// of step 2 i from row nearest(sin(a) 100 + 375) and one of step i from row
// nearest(-80 sin(a) + 595), each 32 rows of s, 2 s, .. 16 s, 15 s, .., s, 0.
void drawSineBars(ScreenBuffer& target);
void drawStars(ScreenBuffer& target);
void drawTitleLines(ScreenBuffer& target);
void drawScroller(ScreenBuffer& target);
void drawGradient(ScreenBuffer& target);  // the next frame's background

// --- For tests ------------------------------------------------------------------
extern IntroState state;
// Puts every field of the state back to its start value (font included).
void resetIntroState();

}  // namespace intro
