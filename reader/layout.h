// Where things sit on the reader's screen: the layout record. It is written
// once, in assets/art/skins.txt (one part for both skins, one part per
// skin); artgen paints the skins to it and writes it out as the data below
// (skin_layout.cpp in the build tree). Every rectangle the reader draws,
// tints, clips or hit-tests comes from here.
//
// A Rect is corner, width and height: drawn, it covers x..x+w by y..y+h,
// both ends included; a point is on it when it lies strictly inside.
#pragma once

#include <cstdint>

#include "core/enum_array.h"
#include "core/screen.h"

namespace reader {

using core::Rect;
using core::Rgb;
using core::Tint;

// The ten panel buttons, in the order of the button table.
enum class Button { Quit, Charts, Articles, Rules, Help, Mute, Music1, Music2, Music3, Music4, Count };
// The two skins.
enum class Skin { Grunge, Carbon, Count };

// --- Both skins ----------------------------------------------------------------
// The article viewer: page line i (0 .. pageLines - 1) has its top at row
// origin + lineOffset + lineHeight i and is drawn only within rows
// top..bottom; column j (1..80) of a line lies at x textLeft + columnWidth j;
// a line's band runs bandWidth pixels from x bandLeft.
struct ViewerLayout {
    int top, bottom, lineHeight, pageLines, origin;
    int textLeft, columnWidth;
    int bandLeft, bandWidth;
};

// The wipe blackens columns left + i and right - i (i = 0, 2, ..., off) from
// row top down; off grows or shrinks by step a frame, up to extent.
struct WipeLayout {
    int left, right, top, step, extent;
};

// The menu: a grid of rows x 2 positions under a heading. The boxes and the
// band are those of row 1 of the left column; row r lies (r - 1) rowPitch
// further down, the right column columnX[1] - columnX[0] further right.
// A tab's entries: two columns of the grid's rows, less the switch's row;
// the layout record's grid has the rows these fill.
constexpr int kMenuEntries = 9;
constexpr int kMenuRows = (kMenuEntries + 1) / 2;

struct MenuLayout {
    Rect clip;                  // the heading's, the entries' and the ticker's text stay on it
    int headingCentre, headingTop;
    int rows, rowPitch;
    int columnX[2];             // text x of the left and the right column
    int textTop;                // text top of row 1
    Rect highlight;             // the row's tint; the pointer strictly inside hovers the row
    Rect mark;                  // the tint of the row whose entry is the article on show
    Rect click;                 // a press strictly inside opens the row's entry
    Rect switchBand;            // a press strictly inside switches the menu
    int separatorLeft, separatorWidth, separatorRows[2];  // the two cycling bands, centred on these rows
};

struct TickerLayout {
    int left;                   // x of the first character (the text stays on the menu's clip)
    int characters;             // characters shown at most
};

struct PointerLayout {
    Rect range;                 // the polled position is clamped to x..x+w, y..y+h, the edges included
    Rect drawn;                 // the pointer is drawn only strictly inside, where it fits
};

// Forty bars: bar i at x left + pitch i, its columns x + 1 .. x + width,
// its rows from its level down to restRow (the skin shifts them down); the
// level never goes above topLimit. Row colours start at colourTop.
struct BarsLayout {
    int left, pitch, width, topLimit, restRow, colourTop;
};

// The grip travels gripTravel rows from row gripTop over the article; a drag
// maps dragTravel rows from row dragTop onto it.
struct ScrollTravel {
    int gripTop, gripTravel, dragTop, dragTravel;
};

struct ScreenLayout {
    ViewerLayout viewer;
    WipeLayout wipe;
    MenuLayout menu;
    TickerLayout ticker;
    PointerLayout pointer;
    BarsLayout bars;
    ScrollTravel scroll;
    // Over the text area: the box that lists the errors of an edited issue
    // (the editors' preview), at its tallest; it is as tall as its lines.
    Rect problemBox;
};

// --- Each skin -----------------------------------------------------------------
struct ScrollbarLayout {
    int gripX, gripW, gripH;    // the grip covers gripX..gripX+gripW, gripH + 1 rows from its row
    Tint base;                  // the grip itself
    Rgb light;                  // the highlight over it while the pointer is near (alpha rising)
    Rect track;                 // the pointer strictly inside is on the track
};

struct SkinLayout {
    core::EnumArray<Button, Rect> button;
    ScrollbarLayout scrollbar;
    int textBottom;             // last row of transparent article text
    int tickerRow;              // top row of the ticker glyphs
    int wipeHeight;             // rows below the wipe's top row
    int barShift;               // rows the bars sit lower than their levels
    Tint selected;              // over a lit button
    Rgb glow;                   // the glow, its alpha rising with the hover
    std::uint32_t barColour[16];  // bar rows colourTop.. top to bottom
};

// --- The record --------------------------------------------------------------
extern const ScreenLayout screenLayout;
extern const core::EnumArray<Skin, SkinLayout> skinLayouts;

}  // namespace reader
