// The 9 x 12 font in two faces and 31 colours, the bands behind article
// lines, and the two passes that paint the article viewer.
#include <cmath>
#include <cstring>

#include "app/services.h"
#include "assets/assets.h"
#include "issue/viewer.h"
#include "reader/reader.h"

namespace {

constexpr int kSheetWidth = 2048;
constexpr int kSheetHeight = 28;
constexpr int kGlyphW = 9;
constexpr int kGlyphH = 12;

// The sheet, one integer per pixel.
std::uint8_t sheetPixels[kSheetWidth * kSheetHeight];
// Each glyph's shades cut out of the sheet, [face 1..2][code][row][column],
// so that one glyph is 108 consecutive bytes.
std::uint8_t glyphShades[3][256][kGlyphH][kGlyphW];
// Per glyph row, one bit per column with a non-background pixel.
std::uint16_t glyphRowMask[3][256][kGlyphH];
// [colour 0..31][shade]; colour 0 is never drawn, colour 31 is black.
std::uint32_t rampTable[32][256];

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

void fillCycle(double time) {
    for (int k = 0; k < kScreenWidth; ++k) {
        const double t = time + k;
        const double sr = std::sin(0.01 * t);
        const double sg = std::sin(0.012 * t + 0.96);
        const double sb = std::sin(0.013 * t + 2.47);
        cycleCentre[k] = rgb(nearestEven(124 * sr + 125), nearestEven(124 * sg + 125), nearestEven(124 * sb + 125));
        cycleEdge[k] = rgb(nearestEven(64 * sr + 65), nearestEven(64 * sg + 65), nearestEven(64 * sb + 65));
    }
    cycleTime = time;
    cycleValid = true;
}

// The colours of a mode-8 band depend only on the pixel's distance from the
// band's left end and on readerTime, so every band of a frame shares one
// table, made once per value of readerTime.
void ensureCycle() {
    if (!cycleValid || cycleTime != app.readerTime) fillCycle(app.readerTime);
}

}  // namespace

void buildFontFrom(const std::uint8_t* sheet, const std::uint8_t* palette) {
    std::memcpy(sheetPixels, sheet, sizeof sheetPixels);
    std::memset(glyphShades, 0, sizeof glyphShades);
    std::memset(glyphRowMask, 0, sizeof glyphRowMask);
    for (int face = 1; face <= 2; ++face) {
        const int sy = face == 1 ? 0 : 14;
        for (int q = 32; q < 256; ++q) {
            const int sx = (q - 32) * kGlyphW + 1;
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
    cycleValid = false;
}

void buildFont() { buildFontFrom(fontSheet, fontPalette); }

std::uint32_t rampColour(int shade, int colour) {
    if (shade < 0 || shade > 255 || colour < 1 || colour > 31) return 0;
    return rampTable[colour][shade];
}

void drawGlyphClipped(std::uint8_t code, int x, int y, int xmin, int xmax, int ymin, int ymax, int face,
                      int colour) {
    if (code == 0 || (face != 1 && face != 2) || colour < 1 || colour > 31) return;
    if (code < 32) return;
    const std::uint32_t* ramp = rampTable[colour];
    // Columns j with xmin <= x + j <= xmax.
    int j0 = xmin - x, j1 = xmax - x;
    if (j0 < 0) j0 = 0;
    if (j1 > kGlyphW - 1) j1 = kGlyphW - 1;
    if (j0 > j1) return;
    // Never outside the screen, whatever the clip rectangle says.
    if (x + j0 < 0) j0 = -x;
    if (x + j1 > kScreenWidth - 1) j1 = kScreenWidth - 1 - x;
    if (j0 > j1) return;
    for (int i = 0; i < kGlyphH; ++i) {
        const int row = y + i;
        if (row < ymin || row > ymax || row < 0 || row >= kScreenHeight) continue;
        const std::uint16_t mask = glyphRowMask[face][code][i];
        if (mask == 0) continue;
        const std::uint8_t* shades = glyphShades[face][code][i];
        std::uint32_t* out = screen.pixels + row * kScreenWidth + x;
        for (int j = j0; j <= j1; ++j) {
            const std::uint8_t v = shades[j];
            if (v != 0) out[j] = ramp[v];
        }
    }
}

void drawGlyphOpaque(std::uint8_t code, int x, int y, int face, int colour) {
    if (code == 0 || (face != 1 && face != 2) || colour < 1 || colour > 31) return;
    if (code <= 32) return;  // space and control codes draw nothing at all
    // Callers keep x in 0..791; a cell that would leave the screen is dropped.
    if (x < 0 || x > kScreenWidth - kGlyphW) return;
    const std::uint32_t* ramp = rampTable[colour];
    int i0 = 193 - y, i1 = 569 - y;
    if (i0 < 0) i0 = 0;
    if (i1 > kGlyphH - 1) i1 = kGlyphH - 1;
    if (i0 > i1) return;
    std::uint32_t* out = screen.pixels + (y + i0) * kScreenWidth + x;
    for (int i = i0; i <= i1; ++i, out += kScreenWidth) {
        const std::uint8_t* shades = glyphShades[face][code][i];
        for (int j = 0; j < kGlyphW; ++j) out[j] = ramp[shades[j]];
    }
}

void drawText(std::string_view text, int x, int y, int xmin, int xmax, int ymin, int ymax, int face, int colour) {
    for (std::size_t k = 0; k < text.size(); ++k)
        drawGlyphClipped(static_cast<std::uint8_t>(text[k]), x + 9 * static_cast<int>(k), y, xmin, xmax, ymin, ymax,
                         face, colour);
}

std::uint32_t cyclingColour(double time, int k, bool centre) {
    const double t = time + k;
    const double a = centre ? 124 : 64, c = centre ? 125 : 65;
    return rgb(nearestEven(a * std::sin(0.01 * t) + c), nearestEven(a * std::sin(0.012 * t + 0.96) + c),
               nearestEven(a * std::sin(0.013 * t + 2.47) + c));
}

void drawBand(int y, int x, int n, int mode) {
    static const std::uint32_t centreColour[8] = {0, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    static const std::uint32_t edgeColour[8] = {0, 0x888888, 0x880000, 0x008800, 0x000088, 0x888800, 0x008888, 0x880088};
    if (mode < 1 || mode > 8) return;
    if (mode <= 7) {
        fillSpan(x, y - 1, n, edgeColour[mode]);
        fillSpan(x, y, n, centreColour[mode]);
        fillSpan(x, y + 1, n, edgeColour[mode]);
        return;
    }
    if (n > kScreenWidth) n = kScreenWidth;
    ensureCycle();
    std::memcpy(screen.pixels + (y - 1) * kScreenWidth + x, cycleEdge, static_cast<std::size_t>(n) * 4);
    std::memcpy(screen.pixels + y * kScreenWidth + x, cycleCentre, static_cast<std::size_t>(n) * 4);
    std::memcpy(screen.pixels + (y + 1) * kScreenWidth + x, cycleEdge, static_cast<std::size_t>(n) * 4);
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

void drawArticleBands(int top) {
    for (int i = 0; i <= 32; ++i) {
        const int r = top + i;
        const int y = viewer.lineOffset + 175 + 12 * i;
        if (r < 0 || r >= viewer.lineCount || r > kMaxLine) continue;
        if (y + 6 < 193 || y + 6 > 568) continue;
        drawBand(y + 6, 20, 750, bandMode(viewer.bandList[r]));
    }
}

void drawArticleText(int top) {
    const int ymax = reader.currentSkin == 2 ? 570 : 569;
    for (int i = 0; i <= 32; ++i) {
        const int r = top + i;
        if (r < 0 || r >= viewer.lineCount || r > kMaxLine) continue;
        const int y = viewer.lineOffset + 175 + 12 * i;
        const std::uint8_t* glyphs = viewer.glyphGrid[r];
        const std::uint8_t* faces = viewer.faceGrid[r];
        const std::uint8_t* colours = viewer.colourGrid[r];
        const bool opaque = i >= 1 && i <= 30 && viewer.bandList[r] == "0";
        for (int j = 0; j <= 80; ++j) {
            if (glyphs[j] == 0) continue;
            const int x = 9 * j + 23;
            if (opaque)
                drawGlyphOpaque(glyphs[j], x, y, faces[j], colours[j]);
            else
                drawGlyphClipped(glyphs[j], x, y, 0, 800, 193, ymax, faces[j], colours[j]);
        }
    }
}
