/*
 * Parses the text of the intro font into row bitmasks and reduces them to a list of drawn codes.
 * readIntroGlyphs loads the file and passes its text to readIntroFont, where two lambdas share the
 * read position and line number, so a problem names the line last asked for.
 */
#include "tools/artgen/intro_font.h"

#include <algorithm>

namespace artgen {

bool readIntroFont(const std::string& file, std::string_view text, IntroFont& font, source::Problems& problems) {
    font = IntroFont{};
    std::size_t pos = 0;
    int lineNo = 0;
    // The next line without its end; false when the text is used up.
    auto next = [&](std::string_view& line) {
        ++lineNo;
        if (pos >= text.size()) return false;
        // A last line without a newline ends at the end of the text.
        const std::size_t nl = std::min(text.find('\n', pos), text.size());
        line = text.substr(pos, nl - pos);
        pos = nl + 1;
        return true;
    };
    auto fail = [&](std::string message) {
        problems.push_back({file, lineNo, std::move(message)});
        return false;
    };
    std::string_view line;
    while (next(line)) {
        if (line.empty() || line[0] == '#') continue;
        // Any other line becomes -1, which introGlyphAllowed refuses before drawn is indexed.
        const int code = line.size() == 6 && line.substr(0, 5) == "char " ? static_cast<unsigned char>(line[5]) : -1;
        if (!introGlyphAllowed(code) || font.drawn[code])
            return fail("expected 'char C' for a new glyph (C a capital, digit or mark), not " + source::quote(line));
        font.drawn[code] = true;
        for (int by = 0; by < kIntroBlocks; ++by) {
            // Inside a block a leading '#' is ink, not a comment. Columns past the fifteenth are
            // ignored.
            if (!next(line) || line.size() < kIntroBlocks) return fail("short glyph row");
            for (int bx = 0; bx < kIntroBlocks; ++bx) {
                if (line[static_cast<std::size_t>(bx)] != '#' && line[static_cast<std::size_t>(bx)] != '.')
                    return fail("use '#' and '.' only");
                // The leftmost block is bit 0, so a row starting "#.#" gives 1 + 4 = 5.
                if (line[static_cast<std::size_t>(bx)] == '#') font.rows[code][by] |= static_cast<std::uint16_t>(1u << bx);
            }
        }
    }
    return true;
}

bool readIntroGlyphs(const std::string& path, issue::IntroGlyphs& glyphs, source::Problems& problems) {
    std::string text;
    IntroFont font;
    if (!source::readText(path, text, problems) || !readIntroFont(path, text, font, problems)) return false;
    glyphs = issue::IntroGlyphs{};
    for (int c = 0; c < 256; ++c) glyphs.drawn[c] = font.drawn[c];
    return true;
}

}  // namespace artgen
