// The 9 x 12 font in two faces and 31 colours, the bands behind article
// lines, and the two passes that paint the article viewer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/assets.h"
#include "issue/viewer.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

using issue::viewer;

namespace {

constexpr int kSheetWidth = kFontSheetWidth;
constexpr int kSheetHeight = kFontSheetHeight;
constexpr int kGlyphW = kFontGlyphWidth;
constexpr int kGlyphH = kFontGlyphHeight;

// The sheet, one integer per pixel.
std::uint8_t sheetPixels[kSheetWidth * kSheetHeight];
// Each glyph's shades cut out of the sheet, [face 1..2][code][row][column],
// so that one glyph is 108 consecutive bytes.
std::uint8_t glyphShades[3][256][kGlyphH][kGlyphW];
// Per glyph row, one bit per column with a non-background pixel.
std::uint16_t glyphRowMask[3][256][kGlyphH];
// [colour 0..31][shade]; colour 0 is never drawn, colour 31 is black.
std::uint32_t rampTable[32][256];
// Every glyph already tinted, [face 1..2 as 0..1][colour][code - 32][row * 9 + column]:
// a glyph row is then a straight copy of nine words.
std::uint32_t glyphImage[2][32][224][kGlyphH * kGlyphW];
// All ones where a glyph pixel is not background, [face 1..2 as 0..1][code - 32]:
// the transparent form keeps the screen word where the mask is 0.
std::uint32_t glyphMask[2][224][kGlyphH * kGlyphW];
// A glyph without any non-background pixel draws nothing transparently.
bool glyphBlank[3][256];

// Mode-8 colours of pixel k for the time they were made for.
std::uint32_t cycleCentre[kScreenWidth];
std::uint32_t cycleEdge[kScreenWidth];
double cycleTime = 0;
bool cycleValid = false;

int scaleMember(int p, int m) {
    if (m == 0) return p;
    if (m == 1) return (2 * p) / 3;
    return p / 2;
}
int h7(int v) { return (7 * v + 4) / 10; }
int h3(int v) { return (3 * v + 4) / 10; }

std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

int nearestEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The argument of channel ch's sine for pixel k at time, as the band
// formula computes it: 0.01 t, 0.012 t + 0.96, 0.013 t + 2.47 with t = time + k.
constexpr double kFrequency[3] = {0.01, 0.012, 0.013};
constexpr double kPhase[3] = {0.0, 0.96, 2.47};
double cycleArgument(double time, int k, int ch) {
    const double t = time + k;
    return ch == 0 ? 0.01 * t : kFrequency[ch] * t + kPhase[ch];
}

// nearest(amplitude * sine + offset) with sine known to within error of the
// library's sin(argument); the library is asked only when a rounding
// boundary lies within reach of that error.
// Round to the nearest integer, halves to even, for |v| < 2^51 under the
// default rounding mode: adding and removing 1.5 * 2^52 leaves exactly the
// rounded value, as nearbyint gives it, without a library call.
inline double roundEven(double v) {
    const double shifted = v + 6755399441055744.0;
    return shifted - 6755399441055744.0;
}

int cycleLevel(double sine, double error, double amplitude, double offset, double argument) {
    const double v = amplitude * sine + offset;
    const double margin = amplitude * error + 1e-12;
    const double r = roundEven(v);
    // v lies 0.5 - |v - r| away from the nearest rounding boundary.
    if (0.5 - std::fabs(v - r) > margin) return static_cast<int>(r);
    return static_cast<int>(std::nearbyint(amplitude * std::sin(argument) + offset));
}

// The sines of consecutive pixels differ by one fixed angle step, so each
// channel is a rotation from its sine and cosine at pixel 0: a handful of
// library calls per frame instead of three per pixel. Every level is
// checked against the rounding boundary it could cross (see cycleLevel),
// which keeps the colours exactly those of the formula.
void fillCycle(double time) {
    int level[3][2][kScreenWidth];
    // Bound on |rotation - sin(argument)|: the formula's own roundings of
    // the argument (a few units in the last place of the largest argument)
    // plus the rotation's accumulated rounding over the row.
    const double largest = 0.013 * (std::fabs(time) + kScreenWidth) + 2.5;
    const double error = 8.0 * 2.220446049250313e-16 * largest + 4e-12;
    for (int ch = 0; ch < 3; ++ch) {
        const double step = kFrequency[ch];
        const double sinStep = std::sin(step), cosStep = std::cos(step);
        const double start = cycleArgument(time, 0, ch);
        double sine = std::sin(start), cosine = std::cos(start);
        for (int k = 0; k < kScreenWidth; ++k) {
            if (error > 0.001) {
                // Times beyond any real run: straight from the formula.
                const double exact = std::sin(cycleArgument(time, k, ch));
                level[ch][0][k] = static_cast<int>(std::nearbyint(124 * exact + 125));
                level[ch][1][k] = static_cast<int>(std::nearbyint(64 * exact + 65));
            } else {
                level[ch][0][k] = cycleLevel(sine, error, 124, 125, cycleArgument(time, k, ch));
                level[ch][1][k] = cycleLevel(sine, error, 64, 65, cycleArgument(time, k, ch));
            }
            const double nextSine = sine * cosStep + cosine * sinStep;
            cosine = cosine * cosStep - sine * sinStep;
            sine = nextSine;
        }
    }
    for (int k = 0; k < kScreenWidth; ++k) {
        cycleCentre[k] = rgb(level[0][0][k], level[1][0][k], level[2][0][k]);
        cycleEdge[k] = rgb(level[0][1][k], level[1][1][k], level[2][1][k]);
    }
    cycleTime = time;
    cycleValid = true;
}

}  // namespace

// The colours of a mode-8 band depend only on the pixel's distance from the
// band's left end and on readerTime, so every band of a frame shares one
// table, made once per value of the animation time.
void updateBandColours() {
    if (!cycleValid || cycleTime != state.time) fillCycle(state.time);
}

void buildFontFrom(const std::uint8_t* sheet, const std::uint8_t* palette) {
    std::memcpy(sheetPixels, sheet, sizeof sheetPixels);
    std::memset(glyphShades, 0, sizeof glyphShades);
    std::memset(glyphRowMask, 0, sizeof glyphRowMask);
    for (int face = 1; face <= 2; ++face) {
        const int sy = fontGlyphY(face);
        for (int q = 32; q < 256; ++q) {
            const int sx = fontGlyphX(q);
            for (int i = 0; i < kGlyphH; ++i) {
                std::uint16_t mask = 0;
                for (int j = 0; j < kGlyphW; ++j) {
                    const std::uint8_t v = sheetPixels[(sy + i) * kSheetWidth + sx + j];
                    glyphShades[face][q][i][j] = v;
                    if (v != 0) mask = static_cast<std::uint16_t>(mask | (1u << j));
                }
                glyphRowMask[face][q][i] = mask;
            }
        }
    }
    for (int face = 1; face <= 2; ++face)
        for (int q = 0; q < 256; ++q) {
            bool blank = true;
            for (int i = 0; i < kGlyphH; ++i) blank = blank && glyphRowMask[face][q][i] == 0;
            glyphBlank[face][q] = blank;
            if (q >= 32)
                for (int i = 0; i < kGlyphH; ++i)
                    for (int j = 0; j < kGlyphW; ++j)
                        glyphMask[face - 1][q - 32][i * kGlyphW + j] = glyphShades[face][q][i][j] != 0 ? 0xFFFFFFFFu : 0u;
        }
    for (int s = 0; s < 256; ++s) {
        const int r = palette[3 * s], g = palette[3 * s + 1], b = palette[3 * s + 2];
        rampTable[0][s] = 0;
        for (int k = 1; k <= 30; ++k) {
            const int group = (k - 1) / 3, m = (k - 1) % 3;
            const int dr = scaleMember(r, m), dg = scaleMember(g, m), db = scaleMember(b, m);
            std::uint32_t c = 0;
            switch (group) {
            case 0: c = rgb(dr, dg, db); break;
            case 1: c = rgb(dr, 0, 0); break;
            case 2: c = rgb(0, dg, 0); break;
            case 3: c = rgb(0, 0, db); break;
            case 4: c = rgb(dr, dg, 0); break;
            case 5: c = rgb(0, dg, db); break;
            case 6: c = rgb(dr, 0, db); break;
            case 7: c = rgb(dr, h7(dg), h3(db)); break;
            case 8: c = rgb(h3(dr), h7(dg), db); break;
            default: c = rgb(h7(dr), dg, h7(db)); break;
            }
            rampTable[k][s] = c;
        }
        rampTable[31][s] = 0;
    }
    for (int face = 1; face <= 2; ++face)
        for (int k = 0; k < 32; ++k)
            for (int q = 32; q < 256; ++q) {
                std::uint32_t* image = glyphImage[face - 1][k][q - 32];
                for (int i = 0; i < kGlyphH; ++i)
                    for (int j = 0; j < kGlyphW; ++j) image[i * kGlyphW + j] = rampTable[k][glyphShades[face][q][i][j]];
            }
    cycleValid = false;
}

std::uint32_t rampColour(int shade, int colour) {
    if (shade < 0 || shade > 255 || colour < 1 || colour > 31) return 0;
    return rampTable[colour][shade];
}

namespace {

// The transparent glyph over the words of one buffer; no glyph table lies
// in it, which leaves the compiler free to keep them in registers.
void glyphClipped(std::uint32_t* __restrict pixels, std::uint8_t code, int x, int y, int xmin, int xmax, int ymin,
                  int ymax, int face, int colour) {
    if (code == 0 || (face != 1 && face != 2) || colour < 1 || colour > 31) return;
    if (code < 32 || glyphBlank[face][code]) return;
    const std::uint32_t* image = glyphImage[face - 1][colour][code - 32];
    const std::uint32_t* masks = glyphMask[face - 1][code - 32];
    // Columns j with xmin <= x + j <= xmax.
    int j0 = xmin - x, j1 = xmax - x;
    if (j0 < 0) j0 = 0;
    if (j1 > kGlyphW - 1) j1 = kGlyphW - 1;
    if (j0 > j1) return;
    // Never outside the screen, whatever the clip rectangle says.
    if (x + j0 < 0) j0 = -x;
    if (x + j1 > kScreenWidth - 1) j1 = kScreenWidth - 1 - x;
    if (j0 > j1) return;
    // Rows i with ymin <= y + i <= ymax, on the screen.
    const int i0 = std::max({0, ymin - y, -y}), i1 = std::min({kGlyphH - 1, ymax - y, kScreenHeight - 1 - y});
    if (i0 > i1) return;
    std::uint32_t* __restrict out = pixels + (y + i0) * kScreenWidth + x;
    const std::uint16_t* rowMask = glyphRowMask[face][code];
    if (j0 == 0 && j1 == kGlyphW - 1) {
        // The whole width, as nearly every glyph of an article is drawn.
        for (int i = i0; i <= i1; ++i, out += kScreenWidth) {
            if (rowMask[i] == 0) continue;
            const std::uint32_t* __restrict colours = image + i * kGlyphW;
            const std::uint32_t* __restrict mask = masks + i * kGlyphW;
            for (int j = 0; j < kGlyphW; ++j) out[j] = (out[j] & ~mask[j]) | (colours[j] & mask[j]);
        }
        return;
    }
    for (int i = i0; i <= i1; ++i, out += kScreenWidth) {
        if (rowMask[i] == 0) continue;
        const std::uint32_t* __restrict colours = image + i * kGlyphW;
        const std::uint32_t* __restrict mask = masks + i * kGlyphW;
        for (int j = j0; j <= j1; ++j) out[j] = (out[j] & ~mask[j]) | (colours[j] & mask[j]);
    }
}

// The opaque glyph cell, its rows kept within the viewer's.
void glyphOpaque(std::uint32_t* pixels, std::uint8_t code, int x, int y, const ViewerLayout& v, int face, int colour) {
    if (code == 0 || (face != 1 && face != 2) || colour < 1 || colour > 31) return;
    if (code <= 32) return;  // space and control codes draw nothing at all
    // Callers keep x in 0..791; a cell that would leave the screen is dropped.
    if (x < 0 || x > kScreenWidth - kGlyphW) return;
    int i0 = v.top - y, i1 = v.bottom - y;
    if (i0 < 0) i0 = 0;
    if (i1 > kGlyphH - 1) i1 = kGlyphH - 1;
    if (i0 > i1) return;
    std::uint32_t* out = pixels + (y + i0) * kScreenWidth + x;
    const std::uint32_t* image = glyphImage[face - 1][colour][code - 32] + i0 * kGlyphW;
    for (int i = i0; i <= i1; ++i, out += kScreenWidth, image += kGlyphW)
        std::memcpy(out, image, kGlyphW * sizeof(std::uint32_t));
}


}  // namespace

void drawGlyphClipped(ScreenBuffer& target, std::uint8_t code, int x, int y, const Rect& clip, int face, int colour) {
    glyphClipped(target.pixels, code, x, y, clip.x, clip.x + clip.w, clip.y, clip.y + clip.h, face, colour);
}

void drawGlyphOpaque(ScreenBuffer& target, std::uint8_t code, int x, int y, int face, int colour) {
    glyphOpaque(target.pixels, code, x, y, screenLayout.viewer, face, colour);
}

void drawText(ScreenBuffer& target, std::string_view text, int x, int y, const Rect& clip, int face, int colour) {
    for (std::size_t k = 0; k < text.size(); ++k)
        drawGlyphClipped(target, static_cast<std::uint8_t>(text[k]), x + kGlyphW * static_cast<int>(k), y, clip, face,
                         colour);
}

std::uint32_t cyclingColour(double time, int k, bool centre) {
    const double t = time + k;
    const double a = centre ? 124 : 64, c = centre ? 125 : 65;
    return rgb(nearestEven(a * std::sin(0.01 * t) + c), nearestEven(a * std::sin(0.012 * t + 0.96) + c),
               nearestEven(a * std::sin(0.013 * t + 2.47) + c));
}

void drawBand(ScreenBuffer& target, int y, int x, int n, int mode) {
    static const std::uint32_t centreColour[8] = {0, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    static const std::uint32_t edgeColour[8] = {0, 0x888888, 0x880000, 0x008800, 0x000088, 0x888800, 0x008888, 0x880088};
    if (mode < 1 || mode > 8) return;
    if (mode <= 7) {
        fillSpan(target, x, y - 1, n, edgeColour[mode]);
        fillSpan(target, x, y, n, centreColour[mode]);
        fillSpan(target, x, y + 1, n, edgeColour[mode]);
        return;
    }
    if (n > kScreenWidth) n = kScreenWidth;
    if (cycleValid && cycleTime == state.time) {
        std::memcpy(target.pixels + (y - 1) * kScreenWidth + x, cycleEdge, static_cast<std::size_t>(n) * 4);
        std::memcpy(target.pixels + y * kScreenWidth + x, cycleCentre, static_cast<std::size_t>(n) * 4);
        std::memcpy(target.pixels + (y + 1) * kScreenWidth + x, cycleEdge, static_cast<std::size_t>(n) * 4);
        return;
    }
    // Not made for this time by the update: the same colours, from the formula.
    for (int k = 0; k < n; ++k) {
        const std::uint32_t edge = cyclingColour(state.time, k, false);
        target.at(x + k, y - 1) = edge;
        target.at(x + k, y) = cyclingColour(state.time, k, true);
        target.at(x + k, y + 1) = edge;
    }
}

int bandMode(std::string_view code) {
    // Read as a number: leading blanks, an optional sign, then digits.
    std::size_t i = 0;
    while (i < code.size() && (code[i] == ' ' || code[i] == '\t')) ++i;
    bool negative = false;
    if (i < code.size() && (code[i] == '+' || code[i] == '-')) negative = code[i++] == '-';
    int value = 0;
    while (i < code.size() && code[i] >= '0' && code[i] <= '9') {
        if (value < 100000) value = value * 10 + (code[i] - '0');
        ++i;
    }
    return negative ? -value : value;
}

// Page line i (0..pageLines - 1) of the view starting at article line top.
namespace {
int pageRow(const ViewerLayout& v, int i) { return viewer.lineOffset + v.origin + v.lineHeight * i; }
bool onArticle(int r) { return r >= 0 && r < viewer.lineCount && r <= issue::kMaxLine; }
}  // namespace

void drawArticleBands(ScreenBuffer& target, int top) {
    const ViewerLayout v = screenLayout.viewer;
    const int centre = v.lineHeight / 2;
    for (int i = 0; i < v.pageLines; ++i) {
        const int r = top + i;
        const int y = pageRow(v, i);
        if (!onArticle(r)) continue;
        if (y + centre < v.top || y + centre > v.bottom - 1) continue;
        drawBand(target, y + centre, v.bandLeft, v.bandWidth, bandMode(viewer.bandList[r]));
    }
}

void drawArticleText(ScreenBuffer& target, int top) {
    const ViewerLayout v = screenLayout.viewer;
    // Transparent text stays within the viewer's rows, down to the skin's last.
    const Rect clip = {0, v.top, kScreenWidth, shownLayout().textBottom - v.top};
    for (int i = 0; i < v.pageLines; ++i) {
        const int r = top + i;
        if (!onArticle(r)) continue;
        const int y = pageRow(v, i);
        const std::uint8_t* glyphs = viewer.glyphGrid[r];
        const std::uint8_t* faces = viewer.faceGrid[r];
        const std::uint8_t* colours = viewer.colourGrid[r];
        // Lines 1..30 of the page lie wholly within the clip rows at every
        // offset, so a line without a band is copied opaquely.
        const bool opaque = i >= 1 && i <= v.pageLines - 3 && viewer.bandList[r] == "0";
        for (int j = 0; j <= 80; ++j) {
            if (glyphs[j] == 0) continue;
            const int x = v.columnWidth * j + v.textLeft;
            if (opaque)
                glyphOpaque(target.pixels, glyphs[j], x, y, v, faces[j], colours[j]);
            else
                drawGlyphClipped(target, glyphs[j], x, y, clip, faces[j], colours[j]);
        }
    }
}

}  // namespace reader
