// The 9 x 12 reader font. Letters, digits and signs come from the glyph text
// file; shades, box drawing and blocks are constructed here from line
// positions shared by all of them, so that they join across cell edges.
#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "tools/artgen/art.h"
#include "source/cp437.h"
#include "tools/source/source.h"

namespace artgen {
namespace {

constexpr int kSheetW = 2048, kSheetH = 28, kCellW = 9, kCellH = 12;
constexpr int kFaceTop[3] = {0, 0, 14};

// Shade indices of the font palette.
constexpr std::uint8_t kInk = 6, kSmooth = 11;

constexpr std::uint8_t kFontPalette[12][3] = {
    {0, 0, 0},       {132, 130, 132}, {252, 2, 252},  {196, 194, 196}, {68, 66, 68},   {188, 190, 188},
    {252, 254, 252}, {100, 98, 68},   {28, 30, 28},   {132, 134, 132}, {212, 210, 212}, {84, 82, 84},
};

using Cell = std::array<std::array<std::uint8_t, kCellW>, kCellH>;

// Line positions of the box-drawing set, per face: [first, last] pixel of
// the single line and of the two lines of a double line.
struct LineSet {
    int thick;
    int single0;       // first column / row of a single line
    int double0[2];    // first column / row of each double line
};
struct BoxMetrics {
    LineSet vertical;    // columns
    LineSet horizontal;  // rows
};
constexpr BoxMetrics kBoxBold = {{2, 3, {1, 5}}, {2, 5, {3, 7}}};
constexpr BoxMetrics kBoxThin = {{1, 4, {2, 6}}, {1, 5, {3, 7}}};

// Arms of the box-drawing codes 0xB3..0xDA: up, down, left, right;
// 0 none, 1 single, 2 double.
constexpr std::uint8_t kArms[0xDB - 0xB3][4] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
};

struct Mask {
    bool m[kCellH][kCellW] = {};
    void rect(int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0); y <= std::min(kCellH - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(kCellW - 1, x1); ++x) m[y][x] = true;
    }
};

// Draws one box-drawing glyph. Double arms are drawn as a solid band whose
// inside is then cleared, which gives the right corners and crossings; single
// lines are drawn on top and reach the nearer or the farther double line.
Cell boxGlyph(const std::uint8_t arms[4], const BoxMetrics& bm) {
    const int up = arms[0], down = arms[1], left = arms[2], right = arms[3];
    const LineSet& v = bm.vertical;
    const LineSet& h = bm.horizontal;
    const int t = v.thick;
    const int vc0 = v.single0, vc1 = v.single0 + t - 1;
    const int va0 = v.double0[0], va1 = va0 + t - 1, vb0 = v.double0[1], vb1 = vb0 + t - 1;
    const int hr0 = h.single0, hr1 = h.single0 + h.thick - 1;
    const int ht0 = h.double0[0], ht1 = ht0 + h.thick - 1, hu0 = h.double0[1], hu1 = hu0 + h.thick - 1;
    const bool vDouble = up == 2 || down == 2, hDouble = left == 2 || right == 2;
    const bool vSingle = up == 1 || down == 1, hSingle = left == 1 || right == 1;
    const int W = kCellW - 1, H = kCellH - 1;

    Mask band, inside, lines;
    // Horizontal double arms.
    if (left == 2) {
        const int end = right ? W : vDouble ? vb1 : vSingle ? vc1 : W;
        band.rect(0, ht0, end, hu1);
        inside.rect(0, ht1 + 1, right ? W : end - t, hu0 - 1);
    }
    if (right == 2) {
        const int start = left ? 0 : vDouble ? va0 : vSingle ? vc0 : 0;
        band.rect(start, ht0, W, hu1);
        inside.rect(left ? 0 : start + t, ht1 + 1, W, hu0 - 1);
    }
    // Vertical double arms.
    if (up == 2) {
        const int end = down ? H : hDouble ? hu1 : hSingle ? hr1 : H;
        band.rect(va0, 0, vb1, end);
        inside.rect(va1 + 1, 0, vb0 - 1, down ? H : end - h.thick);
    }
    if (down == 2) {
        const int start = up ? 0 : hDouble ? ht0 : hSingle ? hr0 : 0;
        band.rect(va0, start, vb1, H);
        inside.rect(va1 + 1, up ? 0 : start + h.thick, vb0 - 1, H);
    }
    // Single arms.
    const bool vThrough = up == 2 && down == 2;
    const bool hThrough = left == 2 && right == 2;
    if (left == 1) {
        const int end = right ? W : vDouble ? (vThrough ? va1 : vb1) : vc1;
        lines.rect(0, hr0, end, hr1);
    }
    if (right == 1) {
        const int start = left ? 0 : vDouble ? (vThrough ? vb0 : va0) : vc0;
        lines.rect(start, hr0, W, hr1);
    }
    if (up == 1) {
        const int end = down ? H : hDouble ? (hThrough ? ht1 : hu1) : hr1;
        lines.rect(vc0, 0, vc1, end);
    }
    if (down == 1) {
        const int start = up ? 0 : hDouble ? (hThrough ? hu0 : ht0) : hr0;
        lines.rect(vc0, start, vc1, H);
    }
    Cell c{};
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x)
            c[std::size_t(y)][std::size_t(x)] = ((band.m[y][x] && !inside.m[y][x]) || lines.m[y][x]) ? kInk : 0;
    return c;
}

// Shades (the same dither patterns in both faces) and blocks. The patterns
// repeat every 3 columns and 2 rows, so they continue across the 9 x 12
// cells.
Cell constructedGlyph(int code, int face) {
    Cell c{};
    auto fill = [&](int x0, int y0, int x1, int y1, std::uint8_t v) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) c[std::size_t(y)][std::size_t(x)] = v;
    };
    if (code >= 0xB3 && code <= 0xDA) return boxGlyph(kArms[code - 0xB3], face == 1 ? kBoxBold : kBoxThin);
    switch (code) {
        case 0xB0: case 0xB1: case 0xB2:
            for (int y = 0; y < kCellH; ++y)
                for (int x = 0; x < kCellW; ++x) {
                    const bool light = y % 2 == 0 && (x + y / 2) % 3 == 0;
                    const bool medium = (x + y) % 3 == 0 || ((x + y) % 3 == 1 && y % 2 == 0);
                    const bool on = code == 0xB0 ? light : code == 0xB1 ? medium : !light;
                    c[std::size_t(y)][std::size_t(x)] = on ? kInk : 0;
                }
            break;
        case 0xDB: fill(0, 0, 8, 11, kInk); break;
        case 0xDC: fill(0, 6, 8, 11, kInk); break;
        case 0xDD: fill(0, 0, 4, 11, kInk); break;
        case 0xDE: fill(5, 0, 8, 11, kInk); break;
        case 0xDF: fill(0, 0, 8, 5, kInk); break;
        default: break;
    }
    return c;
}

// Edge smoothing of the thin face: a background pixel between two ink pixels
// that meet only at a corner (a step of a diagonal stroke) gets a dim shade.
Cell smoothThin(const Cell& in) {
    Cell out = in;
    auto ink = [&](int x, int y) { return x >= 0 && x < kCellW && y >= 0 && y < kCellH && in[std::size_t(y)][std::size_t(x)] != 0; };
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            if (ink(x, y)) continue;
            const int dirs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            for (auto& d : dirs) {
                // horizontal neighbour (x+dx, y) and vertical neighbour (x, y+dy) set,
                // their shared corner pixel (x+dx, y+dy) empty
                if (ink(x + d[0], y) && ink(x, y + d[1]) && !ink(x + d[0], y + d[1])) {
                    out[std::size_t(y)][std::size_t(x)] = kSmooth;
                    break;
                }
            }
        }
    return out;
}

}  // namespace

namespace {
// "code N" with N one whole number lo..hi, or the problem with it.
bool glyphCode(const std::string& line, const char* word, long long lo, long long hi, long long& code,
               const source::Where& where, source::Problems& problems) {
    const std::vector<std::string> w = source::words(line);
    if (w.empty() || w[0] != word)
        return problems.add(where, std::string("expected '") + word + " N' for a new glyph, not " + source::quote(line));
    if (w.size() != 2 || !source::parseInt(w[1], lo, hi, code))
        return problems.add(where, std::string(word) + " " +
                                       source::quote(w.size() > 1 ? line.substr(line.find(w[1])) : "") +
                                       " is not one whole number " + std::to_string(lo) + ".." + std::to_string(hi));
    return true;
}
}  // namespace

bool buildFontSheet(const std::string& sourcePath, IndexedImage& out, source::Problems& problems) {
    std::string text;
    return source::readText(sourcePath, text, problems) && parseFontSheet(sourcePath, text, out, problems);
}

bool parseFontSheet(const std::string& sourcePath, std::string_view sourceText, IndexedImage& out, source::Problems& problems) {
    const std::string text(sourceText);
    std::array<Cell, 256> bold{}, thin{};
    std::array<bool, 256> seen{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        long long number = 0;
        if (!glyphCode(line, "code", 33, 254, number, {sourcePath, lineNo}, problems)) return false;
        const int code = int(number);
        if (source::isCp437Drawing(code) || seen[std::size_t(code)])
            return problems.add({sourcePath, lineNo}, "glyph " + std::to_string(code) +
                                                          (seen[std::size_t(code)] ? " is given twice"
                                                                      : " is drawn by the generator (a box or block glyph)"));
        seen[std::size_t(code)] = true;
        for (int row = 0; row < kCellH; ++row) {
            ++lineNo;
            if (!std::getline(in, line) || line.size() < 2 * kCellW + 1)
                return problems.add({sourcePath, lineNo}, "short glyph row");
            for (int x = 0; x < kCellW; ++x) {
                const char a = line[std::size_t(x)], b = line[std::size_t(kCellW + 1 + x)];
                if ((a != '#' && a != '.') || (b != '#' && b != '.'))
                    return problems.add({sourcePath, lineNo}, "use '#' and '.' only");
                bold[std::size_t(code)][std::size_t(row)][std::size_t(x)] = a == '#' ? kInk : 0;
                thin[std::size_t(code)][std::size_t(row)][std::size_t(x)] = b == '#' ? kInk : 0;
            }
        }
    }
    for (int code = 33; code <= 254; ++code) {
        if (source::isCp437Drawing(code)) {
            bold[std::size_t(code)] = constructedGlyph(code, 1);
            thin[std::size_t(code)] = constructedGlyph(code, 2);
        } else if (!seen[std::size_t(code)]) {
            return problems.add({sourcePath}, "glyph " + std::to_string(code) + " missing");
        } else {
            thin[std::size_t(code)] = smoothThin(thin[std::size_t(code)]);
        }
    }
    out.width = kSheetW;
    out.height = kSheetH;
    out.pixels.assign(kSheetW * kSheetH, 0);
    for (int code = 33; code <= 254; ++code) {
        const int sx = (code - 32) * kCellW + 1;
        for (int face = 1; face <= 2; ++face) {
            const Cell& c = face == 1 ? bold[std::size_t(code)] : thin[std::size_t(code)];
            for (int y = 0; y < kCellH; ++y)
                for (int x = 0; x < kCellW; ++x) out.pixels[std::size_t((kFaceTop[face] + y) * kSheetW + sx + x)] = c[std::size_t(y)][std::size_t(x)];
        }
    }
    out.palette.assign(768, 0);
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 3; ++k) out.palette[std::size_t(i * 3 + k)] = kFontPalette[i][k];
    return true;
}

}  // namespace artgen
