/*
 * Turns a short text into a banner of five article lines. Both public functions look characters up
 * in one glyph table through find, so they agree on what can be drawn. titleWidth adds up glyph
 * widths and the gaps between them; renderTitle checks the characters, then the width, and only
 * then appends lines, so a refused title leaves out untouched.
 */
#include "issue/edition/blockfont.h"

#include <cstring>

namespace issue {

namespace {

// titleWidth measures rows[0] alone while renderTitle walks each row to its end, so a glyph with
// uneven rows would push the letters after it out of line.
struct Glyph {
    char ch;
    const char* rows[5];  // '#' is a block, '.' is empty; all rows of one glyph are equally wide
};

constexpr Glyph kGlyphs[] = {
    {'A', {"###", "#.#", "###", "#.#", "#.#"}},     {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {"###", "#..", "#..", "#..", "###"}},     {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},     {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {"###", "#..", "#.#", "#.#", "###"}},     {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},     {'J', {"..#", "..#", "..#", "#.#", "###"}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},     {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}},     {'P', {"###", "#.#", "###", "#..", "#.."}},
    {'Q', {"###.", "#.#.", "#.#.", "###.", "..##"}},
    {'R', {"###", "#.#", "##.", "#.#", "#.#"}},     {'S', {"###", "#..", "###", "..#", "###"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},     {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},     {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},     {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},     {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", ".##", "..#", "###"}},     {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},     {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", "..#", ".#.", ".#."}},     {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},     {' ', {"..", "..", "..", "..", ".."}},
    {'!', {"#", "#", "#", ".", "#"}},               {'.', {".", ".", ".", ".", "#"}},
    {'-', {"...", "...", "###", "...", "..."}},     {'\'', {"#", "#", ".", ".", "."}},
    {':', {".", "#", ".", "#", "."}},               {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'&', {".#..", "#.#.", ".#.#", "#.#.", ".#.#"}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},     {'?', {"###", "..#", ".##", "...", ".#."}},
};

// Shading of the five rows: yellow, yellow, orange, orange, red.
constexpr char kRowColours[5] = {'D', 'D', 'M', 'M', '4'};
// The cast is needed because 0xDB is above the range of a signed char. Each block is one byte, so
// bytes in a row count as columns.
constexpr char kBlock = static_cast<char>(0xDB);

// Folds a to z to capitals before a linear search, so 'm' finds the glyph of 'M'. Null means the
// character cannot be drawn.
const Glyph* find(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.ch == c) return &g;
    return nullptr;
}

}  // namespace

// Adds one empty column between letters but none after the last: "MI" is 5 + 1 + 3 = 9. Empty text
// gives 0.
int titleWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = find(text[i]);
        if (!g) return -1;
        width += static_cast<int>(std::strlen(g->rows[0])) + (i + 1 < text.size() ? 1 : 0);
    }
    return width;
}

bool renderTitle(std::string_view text, std::vector<ArticleLine>& out, const source::Where& where,
                 source::Problems& problems) {
    // This has to come first: once every character has a glyph, titleWidth cannot return -1 and
    // the drawing loop can use find without a null check.
    for (char c : text)
        if (!find(c))
            return problems.add(where, std::string("no block letter for '") + c +
                                           "' (capitals, digits, space and ! . - ' : / & + ?)");
    const int width = titleWidth(text);
    if (width > kColumns)
        return problems.add(where, "title \"" + std::string(text) + "\" is " + std::to_string(width) +
                                       " columns wide in block letters (at most 80)");
    // An odd remainder goes to the right: a width of 9 leaves 71 columns, 35 before the title and
    // 36 after it.
    const int indent = (kColumns - width) / 2;
    for (int row = 0; row < 5; ++row) {
        std::string s(static_cast<std::size_t>(indent), ' ');
        for (std::size_t i = 0; i < text.size(); ++i) {
            for (const char* p = find(text[i])->rows[row]; *p; ++p) s += *p == '#' ? kBlock : ' ';
            if (i + 1 < text.size()) s += ' ';
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        ArticleLine l = standardLine(std::move(s));
        // One colour covers the whole row, so the shading depends on the row and not on the
        // letter.
        l.colours.assign(kColumns, kRowColours[row]);
        out.push_back(std::move(l));
    }
    return true;
}

}  // namespace issue
