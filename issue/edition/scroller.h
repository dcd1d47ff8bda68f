// Checks of the intro scroller against the intro font: the scroller reads a
// lower-case "a" as a hold marker and draws its characters in the 32 x 32
// font, so a stray "a" (in a name, say) stops it at an unplanned place and a
// character without a glyph shows as a gap or not at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "source/source.h"

namespace issue {

// The codes the intro font draws: read from its source by the build
// (assets/art/bigfont.txt), taken from the compiled-in font by the program.
struct IntroGlyphs {
    bool drawn[256] = {};
};

// One piece of the scroller as written in the fixed strings, credits filled in.
struct ScrollerPiece {
    std::string text;
    int line = 0;  // source line of the piece
};

// A piece may start with the hold marker "a"; anywhere else an "a" is an
// unplanned hold. Every other character must be a space or have a glyph once
// the scroller has turned it into a capital. Problems go to diags with the
// piece's line.
bool checkScrollerPieces(const std::string& file, const std::vector<ScrollerPiece>& pieces,
                         const IntroGlyphs& font, source::Problems& diags);

}  // namespace issue
