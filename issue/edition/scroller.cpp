/*
 * Looks up each byte of each piece in the font's table and adds one diagnostic per bad character,
 * carrying on after a problem so that a single run reports them all.
 */
#include "issue/edition/scroller.h"

namespace issue {

bool checkScrollerPieces(const std::string& file, const std::vector<ScrollerPiece>& pieces,
                         const IntroGlyphs& font, source::Problems& diags) {
    // The list may already hold problems on entry, so success means it has not grown, not that it
    // is empty.
    const std::size_t before = diags.size();
    for (const ScrollerPiece& piece : pieces) {
        for (std::size_t i = 0; i < piece.text.size(); ++i) {
            // Plain char may be signed; without the cast a code from 128 up could index the glyph
            // table below zero.
            const auto c = static_cast<unsigned char>(piece.text[i]);
            const std::string at = "scroller character " + std::to_string(i + 1) + " of \"" + piece.text + "\"";
            if (c == 'a') {
                if (i != 0)
                    diags.push_back({file, piece.line,
                                     at + " is a lower-case \"a\", which holds the scroller for 4 seconds; only a "
                                          "piece may start with it (write names in capitals, e.g. {sid.composer:caps})"});
                continue;
            }
            if (c == ' ') continue;
            // For example 'b' gives 98 - 97 + 65 = 66, 'B'; codes outside b to z are looked up
            // unchanged.
            const unsigned char shown = c >= 'b' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
            if (!font.drawn[shown])
                diags.push_back({file, piece.line,
                                 at + " ('" + std::string(1, static_cast<char>(c)) + "', code " + std::to_string(c) +
                                     ") has no glyph in the intro font"});
        }
    }
    return diags.size() == before;
}

}  // namespace issue
