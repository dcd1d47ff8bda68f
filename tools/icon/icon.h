// The program's icon: a glyph of the 32 x 32 intro font on a bevelled
// dark-metal tile, drawn at each size its text description lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/source/source.h"

namespace icon {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// One size of the icon: edge length, width of the tile's bevel and the edge
// of one glyph block (the glyph is 15 x 15 blocks), all in pixels.
struct IconSize {
    int size = 0;
    int bevel = 0;
    int block = 0;
};

struct IconStyle {
    std::string file;          // the description it was read from
    char glyph = 0;
    Rgb tileTop, tileBottom;   // face of the tile, top to bottom
    int brush = 0;             // strength of the brushed streaks, in colour levels
    Rgb rim;                   // outermost pixel ring
    Rgb bevelLight, bevelDark; // lit top and left edges, shaded bottom and right edges
    Rgb groove;                // line between the bevel and the face
    Rgb glyphTop, glyphBottom; // glyph fill, top to bottom
    Rgb outline, shadow;
    std::vector<IconSize> sizes;
    int windowSize = 0;        // the size the program's window carries (0: none)
};

// Reads a description (lines "key value", '#' starts a comment). On failure
// returns false with the problem "name:line: reason".
bool parseIconStyle(const std::string& text, const std::string& name, IconStyle& style, source::Problems& problems);

// True when block (bx, by), 0..14 each, of the intro font's glyph is set.
bool glyphBlock(char glyph, int bx, int by);

// Draws one size as rows of RGB pixels, top to bottom. False, with the
// problem of the style's file, when the glyph does not fit inside the bevel.
bool drawIcon(const IconStyle& style, const IconSize& size, std::vector<std::uint8_t>& rgb, source::Problems& problems);

}  // namespace icon
