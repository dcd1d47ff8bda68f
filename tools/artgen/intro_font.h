// The source of the 32 x 32 intro font (assets/art/bigfont.txt), read by
// the one reader that artgen draws the font from and issuegen checks the
// scroller against. Each glyph is a block:
//   char C            C a capital, digit or mark (codes 33..90 but # < > @)
//   15 rows of 15 '#' (set) or '.' (empty) blocks
// Lines before a block that are empty or start with '#' are comments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "issue/edition/scroller.h"
#include "source/source.h"

namespace artgen {

constexpr int kIntroBlocks = 15;  // a glyph is 15 x 15 blocks

// Whether code may have a glyph of its own; the others stay empty cells.
constexpr bool introGlyphAllowed(int code) {
    return code >= 33 && code <= 90 && code != '#' && code != '<' && code != '>' && code != '@';
}

struct IntroFont {
    bool drawn[256] = {};                     // the codes of the font's blocks
    std::uint16_t rows[256][kIntroBlocks] = {};  // bit bx of row by: block (bx, by) set
};

// Reads the source. At the first malformed line: false, with the problem
// (file and line) added to problems.
bool readIntroFont(const std::string& file, std::string_view text, IntroFont& font, source::Problems& problems);

// The codes of the font source at path that have a glyph: the list the
// issue generator checks the scroller against.
bool readIntroGlyphs(const std::string& path, issue::IntroGlyphs& glyphs, source::Problems& problems);

}  // namespace artgen
