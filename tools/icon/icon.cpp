/*
 * Turns a text description into an icon style and paints that style as RGB pixels, one picture per
 * size. The parser takes one key per line, stops at the first problem and succeeds only when each
 * required key was given. The painter measures the set blocks of the glyph, lays glyph, outline
 * and shadow out in whole pixels and refuses a size that leaves them no room. It then colours each
 * pixel by its distance from the tile's edge and, on the face, by its place relative to the glyph.
 * Parsing and painting share one test of font blocks, so a character refused in a description also
 * has no blocks to draw.
 */
#include "tools/icon/icon.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "assets/assets.h"
#include "tools/source/source.h"

namespace icon {

namespace {

constexpr int kBlocks = 15;
constexpr int kSheetWidth = 1888;

// The digits are checked one by one first, so a sign, a prefix or a space never reaches the number
// parser. The casts to 8 bits keep the low byte of each shifted value: 1A2B3C gives 26, 43, 60.
bool parseColour(const std::string& word, Rgb& out) {
    if (word.size() != 6) return false;
    for (char c : word)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    unsigned long long v = 0;
    if (!source::parseUnsignedBase(word, 16, 0xFFFFFF, v)) return false;
    out = {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
    return true;
}

// Lower case letters and the four characters named here are refused, though the four lie inside
// the code range.
bool glyphAvailable(int code) {
    return code >= 33 && code <= 90 && code != '#' && code != '<' && code != '>' && code != '@';
}

// Adding 0.5 before the cut to an integer rounds to the nearest level, and the clamp keeps the
// cast in range: 174.6 becomes 175, -3 becomes 0, 300 becomes 255.
std::uint8_t clampLevel(double v) { return std::uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); }

// t runs from 0 (all a) to 1 (all b). The differences are taken as int, so a falling channel works
// too: 200 to 100 at 0.25 gives 175.
Rgb mix(Rgb a, Rgb b, double t) {
    return {clampLevel(a.r + (b.r - a.r) * t), clampLevel(a.g + (b.g - a.g) * t), clampLevel(a.b + (b.b - a.b) * t)};
}

Rgb shift(Rgb c, double levels) { return {clampLevel(c.r + levels), clampLevel(c.g + levels), clampLevel(c.b + levels)}; }

// Repeatable noise in -1..1.
double noise(std::uint32_t x, std::uint32_t y) {
    // Unsigned arithmetic wraps by definition, so a given pixel gets the same noise on every run
    // and the icon can be rebuilt identically.
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 16 bits, 0 to 65535, divide to 0..2 and then move down to -1..1.
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

}  // namespace

bool glyphBlock(char glyph, int bx, int by) {
    const int code = static_cast<unsigned char>(glyph);
    // These limits keep the index inside the sheet. The last glyph, code 90, starts at column 58 *
    // 32 = 1856, and its block 14 reads column 1885 of 1888.
    if (!glyphAvailable(code) || bx < 0 || by < 0 || bx >= kBlocks || by >= kBlocks) return false;
    // Each block is 2 x 2 pixels, one pixel in from the left of the 32-pixel cell.
    return bigFontSheet[(2 * by) * kSheetWidth + (code - 32) * 32 + 1 + 2 * bx] != 0;
}

// The style is reset first, and on failure it keeps whatever was read up to the bad line, so use
// it only after true.
bool parseIconStyle(const std::string& text, const std::string& name, IconStyle& style, source::Problems& problems) {
    style = IconStyle{};
    style.file = name;
    // Each colour key is tied to the field it fills, so one branch below serves them all and the
    // seen flags show afterwards which are missing. A new colour needs only a row here.
    struct ColourKey {
        const char* key;
        Rgb IconStyle::*field;
        bool seen;
    } colours[] = {
        {"tile-top", &IconStyle::tileTop, false},       {"tile-bottom", &IconStyle::tileBottom, false},
        {"rim", &IconStyle::rim, false},                {"bevel-light", &IconStyle::bevelLight, false},
        {"bevel-dark", &IconStyle::bevelDark, false},   {"groove", &IconStyle::groove, false},
        {"glyph-top", &IconStyle::glyphTop, false},     {"glyph-bottom", &IconStyle::glyphBottom, false},
        {"outline", &IconStyle::outline, false},        {"shadow", &IconStyle::shadow, false},
    };
    bool seenGlyph = false, seenBrush = false;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) { return problems.add({name, lineNo}, why); };
    while (std::getline(in, line)) {
        ++lineNo;
        // The comment is cut before the words are split, so a '#' ends the line wherever it
        // stands, even as the argument of a key.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        if (key == "glyph") {
            if (args.size() != 1 || args[0].size() != 1 || !glyphAvailable(static_cast<unsigned char>(args[0][0])))
                return fail("glyph wants one character the intro font has (! to Z)");
            style.glyph = args[0][0];
            seenGlyph = true;
        } else if (key == "brush") {
            long long v = -1;
            if (args.size() != 1 || !source::parseInt(args[0], 0, 64, v)) return fail("brush wants a level from 0 to 64");
            style.brush = int(v);
            seenBrush = true;
        } else if (key == "size") {
            int v[3] = {};
            // With a wrong number of arguments the loop does not run. A number that fails to parse
            // is left as 0, which the range test below rejects because no valid value is 0.
            for (std::size_t i = 0; i < 3 && args.size() == 3; ++i) {
                long long n = 0;
                v[i] = source::parseInt(args[i], 1, 1024, n) ? int(n) : 0;
            }
            if (args.size() != 3 || v[0] < 16 || v[1] == 0 || v[2] == 0)
                return fail("size wants an edge (16 to 1024), a bevel width and a block size, all positive");
            // The edge length identifies a size: the output file is named after it and the window
            // refers to it.
            for (const IconSize& s : style.sizes)
                if (s.size == v[0]) return fail("size " + std::to_string(v[0]) + " listed twice");
            style.sizes.push_back({v[0], v[1], v[2]});
        } else if (key == "window") {
            long long v = 0;
            // windowSize doubles as the seen flag, since an accepted edge is at least 16 and never
            // 0.
            if (args.size() != 1 || !source::parseInt(args[0], 16, 1024, v) || style.windowSize != 0)
                return fail("window wants one edge (16 to 1024), once");
            style.windowSize = int(v);
        } else {
            ColourKey* ck = nullptr;
            for (ColourKey& c : colours)
                if (key == c.key) ck = &c;
            if (!ck) return fail("unknown key '" + key + "'");
            if (args.size() != 1 || !parseColour(args[0], style.*(ck->field)))
                return fail(key + " wants a colour RRGGBB");
            ck->seen = true;
        }
    }
    lineNo = 0;
    if (!seenGlyph) return fail("no glyph given");
    if (!seenBrush) return fail("no brush given");
    for (const ColourKey& c : colours)
        if (!c.seen) return fail(std::string("no ") + c.key + " given");
    if (style.sizes.empty()) return fail("no size given");
    // The build compiles the window's icon into the program: it must be there.
    if (style.windowSize == 0) return fail("no window given");
    if (std::none_of(style.sizes.begin(), style.sizes.end(), [&](const IconSize& z) { return z.size == style.windowSize; }))
        return fail("window " + std::to_string(style.windowSize) + " is none of the sizes listed");
    return true;
}

bool drawIcon(const IconStyle& style, const IconSize& sz, std::vector<std::uint8_t>& rgb, source::Problems& problems) {
    const int S = sz.size, B = sz.bevel, K = sz.block;
    // The glyph's set blocks and their bounding box.
    int bx0 = kBlocks, by0 = kBlocks, bx1 = -1, by1 = -1;
    // The box starts inside out, so the first set block sets all four sides. If bx1 is still -1
    // afterwards, no block was set.
    for (int by = 0; by < kBlocks; ++by)
        for (int bx = 0; bx < kBlocks; ++bx)
            if (glyphBlock(style.glyph, bx, by)) {
                bx0 = std::min(bx0, bx), bx1 = std::max(bx1, bx);
                by0 = std::min(by0, by), by1 = std::max(by1, by);
            }
    if (bx1 < 0) return problems.add({style.file}, "glyph '" + std::string(1, style.glyph) + "' is empty");
    const int gw = (bx1 - bx0 + 1) * K, gh = (by1 - by0 + 1) * K;
    // Outline and shadow offset grow with the block but stay at least one pixel. The emboss may
    // fall to 0, which turns it off for blocks under 6 pixels. A block of 12 gives outline 3, drop
    // 4, emboss 2.
    const int outline = std::max(1, K / 4);
    const int drop = std::max(1, K / 3);
    const int emboss = K / 6;
    // Glyph and its shadow centred together on the face.
    const int gx = (S - gw - drop) / 2, gy = (S - gh - drop) / 2;
    const int face = B + 1;  // first pixel inside the groove
    // The outline sticks out on the left and top, the shadow with its own outline on the right and
    // bottom. For edge 256, bevel 10 and a glyph 13 blocks of 12 wide, gx is 48: 45 is not below
    // 11 and 48 + 156 + 4 + 3 = 211 is within 245, so the width fits.
    if (gx - outline < face || gy - outline < face || gx + gw + drop + outline > S - face ||
        gy + gh + drop + outline > S - face)
        return problems.add({style.file}, "size " + std::to_string(S) + ": glyph of block " + std::to_string(K) +
                                              " does not fit inside bevel " + std::to_string(B));
    auto inGlyph = [&](int x, int y) {
        // The box test must come before the division, which rounds towards zero: a pixel just left
        // of gx would otherwise count as part of the first block.
        if (x < gx || y < gy || x >= gx + gw || y >= gy + gh) return false;
        return glyphBlock(style.glyph, bx0 + (x - gx) / K, by0 + (y - gy) / K);
    };
    // Searches a square of 2 * reach + 1 pixels a side, so outlines have square corners.
    auto nearGlyph = [&](int x, int y, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (inGlyph(x + dx, y + dy)) return true;
        return false;
    };
    // True when the glyph ends within emboss pixels in the given direction. Gaps inside the glyph
    // count as edges too.
    auto edgeWithin = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= emboss; ++k)
            if (!inGlyph(x + dx * k, y + dy * k)) return true;
        return false;
    };

    rgb.assign(std::size_t(S) * static_cast<std::size_t>(S) * 3, 0);
    for (int y = 0; y < S; ++y) {
        // Brushed metal: a streak level for each row, a finer grain for each pixel.
        const double streak = noise(7, std::uint32_t(y)) * style.brush;
        for (int x = 0; x < S; ++x) {
            Rgb c = shift(mix(style.tileTop, style.tileBottom, double(y) / (S - 1)),
                          streak + 0.35 * style.brush * noise(std::uint32_t(x), std::uint32_t(y)));
            const int dTop = y, dLeft = x, dBottom = S - 1 - y, dRight = S - 1 - x;
            // The distance to the nearest edge picks the ring: below B the bevel, at B the groove,
            // beyond it the face.
            const int d = std::min({dTop, dLeft, dBottom, dRight});
            // A bevel of 1 or 2 pixels has no rim, which would take up most or all of it.
            if (d == 0 && B >= 3) {
                c = style.rim;
            } else if (d < B) {
                // The corners where a lit and a shaded edge meet split on the diagonal.
                const bool lit = std::min(dTop, dLeft) <= std::min(dBottom, dRight);
                // The bevel starts in its pure colour and takes on more of the metal inwards: with
                // B = 10, d = 5 mixes in 0.225 of it.
                c = mix(lit ? style.bevelLight : style.bevelDark, c, 0.45 * d / B);
            } else if (d == B) {
                c = style.groove;
            } else if (inGlyph(x, y)) {
                // The fill runs from glyphTop on the glyph's first pixel row to glyphBottom on its
                // last. The maximum avoids a division by zero for a glyph one pixel high.
                c = mix(style.glyphTop, style.glyphBottom, double(y - gy) / std::max(1, gh - 1));
                if (emboss > 0) {
                    // The first match wins, so a corner pixel near both the top and the right edge
                    // takes the top highlight, not the right shade.
                    if (edgeWithin(x, y, 0, -1)) c = mix(c, {255, 255, 255}, 0.40);
                    else if (edgeWithin(x, y, -1, 0)) c = mix(c, {255, 255, 255}, 0.22);
                    else if (edgeWithin(x, y, 0, 1)) c = mix(c, {0, 0, 0}, 0.35);
                    else if (edgeWithin(x, y, 1, 0)) c = mix(c, {0, 0, 0}, 0.22);
                }
            } else if (nearGlyph(x, y, outline)) {
                // Pixels of the glyph itself were handled above, so this colours only the border
                // around it.
                c = style.outline;
            } else if (nearGlyph(x - drop, y - drop, outline)) {
                // The shadow is the outlined shape moved down and right by drop. Blending at 0.65
                // lets the brushed metal show through.
                c = mix(c, style.shadow, 0.65);
            }
            std::uint8_t* p = &rgb[(std::size_t(y) * static_cast<std::size_t>(S) + static_cast<std::size_t>(x)) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    }
    return true;
}

}  // namespace icon
