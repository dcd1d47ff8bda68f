// The intro's pictures. Everything is drawn straight into the target buffer
// with whole words; a later write replaces an earlier one. Wherever a position could
// leave the 800 x 600 buffer (a column at the screen edge, unusual timing
// values, a text of unexpected length) that pixel is skipped.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/screen.h"
#include "core/services.h"
#include "assets/assets.h"
#include "intro/intro.h"
#include "issue/content.h"

namespace intro {

using core::clockSeconds;
using core::randomUnit;
using core::sleepMs;

IntroState state;
IntroFontSource introFontSource = {bigFontSheet, bigFontPalette};

namespace {

constexpr double kWaveK1 = 0.00873055555555556;
constexpr double kWaveK2 = 0.104766666666667;

constexpr std::uint32_t kShadow = 0x444444;
constexpr std::uint32_t kHighlight = 0xFFFFFF;

constexpr int kRampRows = 631;

// Nearest integer, halves to the even neighbour (the default rounding mode).
// Values far outside any screen position come back as a position that every
// bounds test rejects.
int nearest(double v) {
    if (!(v > -1e9 && v < 1e9)) return -1000000000;
    return static_cast<int>(std::lrint(v));
}

std::uint32_t packRgb(int r, int g, int b) {
    return (static_cast<std::uint32_t>(r & 0xFF) << 16) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
           static_cast<std::uint32_t>(b & 0xFF);
}

void fillRow(ScreenBuffer& target, int y, std::uint32_t colour) {
    std::uint32_t* row = target.pixels + y * kScreenWidth;
    std::fill(row, row + kScreenWidth, colour);
}

// One pixel, skipped when it lies outside the buffer.
inline void putChecked(ScreenBuffer& target, int x, int y, std::uint32_t colour) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) target.pixels[y * kScreenWidth + x] = colour;
}

// The two ramps that are the same in every frame, computed once.
struct FixedRamps {
    std::uint32_t scroller[kRampRows];
    std::uint32_t mirror[kRampRows];
};

FixedRamps buildFixedRamps() {
    FixedRamps t{};
    double f = 1.0;
    for (int i = 0; i < kRampRows; ++i) {
        const int r = nearest(std::sin(i * kWaveK2 * 0.25) * 100 + 150);
        const int g = nearest(std::sin((i + 50) * kWaveK2 * 0.25) * 100 + 150);
        const int b = nearest(std::sin((i + 100) * kWaveK2 * 0.25) * 100 + 150);
        t.scroller[i] = packRgb(r, g, b);
        // The mirror fades out below row 521: each row is computed with the
        // strength left by the rows above it.
        const int mr = static_cast<int>(std::floor((std::sin((-10 - i) * kWaveK2 * 0.25) * 50 + 100) * f));
        const int mg = static_cast<int>(std::floor((std::sin((-90 - i) * kWaveK2 * 0.25) * 50 + 100) * f));
        const int mb = static_cast<int>(std::floor((std::sin((-170 - i) * kWaveK2 * 0.25) * 50 + 100) * f));
        t.mirror[i] = packRgb(mr, mg, mb);
        if (i > 520) {
            f = f - 0.015;
            if (f < 0) f = 0;
        }
    }
    return t;
}

const FixedRamps& fixedRamps() {
    static const FixedRamps ramps = buildFixedRamps();
    return ramps;
}

// A blue bar of 32 rows: s, 2s, ..., 16s, 15s, ..., s, 0, cut at the last row.
void drawBar(ScreenBuffer& target, int step, int top) {
    std::uint32_t v = 0;
    for (int r = 0; r < 32; ++r) {
        if (r < 16)
            v += static_cast<std::uint32_t>(step);
        else
            v -= static_cast<std::uint32_t>(step);
        const int y = top + r;
        if (y >= 0 && y < kScreenHeight) fillRow(target, y, v);
    }
}

// The cell of a character: its code in capitals (a..z only) minus 32, or -1
// when there is no cell for it.
int cellOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    const int g = (static_cast<int>(c) - 32) * 32;
    if (g >= 0 && g < kBigFontWidth) return g / 32;
    return -1;
}

// Title glyph of a cell with its top-left corner at (x, y): three passes,
// shadow (kind 1, one column right and one row down), highlight (kind 2,
// one left and one up) and face (kind 3, coloured by its row). put receives
// each pixel that stays inside the screen, in drawing order.
enum TitleKind : std::uint8_t { kNone = 0, kTitleShadow = 1, kTitleHighlight = 2, kTitleFace = 3 };

template <typename Put>
void walkTitleGlyph(int cell, int x, int y, Put&& put) {
    const std::uint32_t* columns = state.cellColumnRows[cell];
    static constexpr int kDx[4] = {0, 1, -1, 0};
    static constexpr int kDy[4] = {0, 1, -1, 0};
    for (int kind = kTitleShadow; kind <= kTitleFace; ++kind)
        for (int j = 0; j < 32; ++j) {
            const int col = x + j;
            if (!(col > 0 && col < kScreenWidth)) continue;
            const int px = col + kDx[kind];
            // The shadow of the last column would leave the row.
            if (px >= kScreenWidth) continue;
            for (std::uint32_t rows = columns[j]; rows; rows &= rows - 1) {
                const int py = y + std::countr_zero(rows) + kDy[kind];
                if (py >= 0 && py < kScreenHeight && (kind != kTitleFace || py < kRampRows))
                    put(px, py, static_cast<TitleKind>(kind));
            }
        }
}

std::uint32_t titleColour(TitleKind kind, int row) {
    return kind == kTitleFace ? state.titleRamp[row] : kind == kTitleHighlight ? kHighlight : kShadow;
}

template <typename Put>
void walkTitleLines(Put&& put) {
    for (int i = 1; i <= 9; ++i) {
        const std::string_view line = issue::content.introLines[i];
        const int top = 60 + 33 * i;
        // Centred on column 400 when every character has a glyph; a very
        // long line starts far to the left and is clipped.
        long long x = 400 - 16 * static_cast<long long>(line.size());
        for (const char ch : line) {
            if (x >= kScreenWidth) break;
            const int cell = cellOf(static_cast<unsigned char>(ch));
            if (cell < 0) continue;
            if (x > -32) walkTitleGlyph(cell, static_cast<int>(x), top, put);
            x += 32;
        }
    }
}

// The title lines never change during the intro, only the colours of their
// faces do. Their final picture is therefore kept as horizontal spans of one
// kind each, worked out once (in the update) by walking the glyphs in
// drawing order; each frame fills the spans. The update makes them again
// when the lines or the font change.
struct TitleSpan {
    std::uint16_t row, x, length;
    TitleKind kind;
};

constexpr int kTitleLineCapacity = 128;
// Every pixel of the rows the title lines can reach, one span each.
constexpr int kTitleSpanCapacity = 300 * kScreenWidth;

struct TitleCache {
    bool built = false;
    bool usable = false;  // false: the lines are drawn glyph by glyph
    std::uint32_t fontGeneration = 0;
    std::size_t lineLength[10] = {};
    char lineText[10][kTitleLineCapacity] = {};
    int spanCount = 0;
    TitleSpan spans[kTitleSpanCapacity];
};

TitleCache titleCache;
std::uint8_t titleKinds[kScreenWords];  // scratch while the spans are built
std::uint32_t fontGeneration = 1;       // changes with every font conversion

bool titleCacheCurrent() {
    const TitleCache& c = titleCache;
    if (!c.built || c.fontGeneration != fontGeneration) return false;
    for (int i = 1; i <= 9; ++i) {
        const std::string_view line = issue::content.introLines[i];
        if (line.size() != c.lineLength[i] || line.size() > kTitleLineCapacity) return false;
        if (!line.empty() && std::memcmp(line.data(), c.lineText[i], line.size()) != 0) return false;
    }
    return true;
}

void buildTitleCache() {
    TitleCache& c = titleCache;
    c.built = true;
    c.usable = false;
    c.fontGeneration = fontGeneration;
    c.spanCount = 0;
    bool fits = true;
    for (int i = 1; i <= 9; ++i) {
        const std::string_view line = issue::content.introLines[i];
        c.lineLength[i] = line.size();
        if (line.size() > kTitleLineCapacity) {
            fits = false;
            continue;
        }
        if (!line.empty()) std::memcpy(c.lineText[i], line.data(), line.size());
    }
    if (!fits) return;

    std::memset(titleKinds, 0, sizeof titleKinds);
    int firstRow = kScreenHeight, lastRow = -1;
    walkTitleLines([&](int x, int y, TitleKind kind) {
        titleKinds[y * kScreenWidth + x] = kind;
        firstRow = std::min(firstRow, y);
        lastRow = std::max(lastRow, y);
    });
    for (int y = firstRow; y <= lastRow; ++y) {
        const std::uint8_t* row = titleKinds + y * kScreenWidth;
        for (int x = 0; x < kScreenWidth;) {
            const std::uint8_t kind = row[x];
            int end = x + 1;
            while (end < kScreenWidth && row[end] == kind) ++end;
            if (kind != kNone) {
                if (c.spanCount == kTitleSpanCapacity) return;
                c.spans[c.spanCount++] = {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(x),
                                          static_cast<std::uint16_t>(end - x), static_cast<TitleKind>(kind)};
            }
            x = end;
        }
    }
    c.usable = true;
}

// Scroller glyph of a cell at screen x: three passes of the mirror image
// (upside down, on waveMirror), then three of the upright glyph (on
// waveUpright); each pass writes shadow (one column right, one row down),
// highlight (one left, one up) or face. Each column follows its own wave
// offset, so the text bends along the waves.
//
// A pass writes into screen column X only from source column X - 1
// (shadow), X + 1 (highlight) or X (face), so the glyph is drawn target
// column by target column with the same sequence of writes per pixel: the
// mirror's shadow, highlight and face, then the upright's. Within one
// column the three sets of rows are combined into row masks so that each
// pixel is written once, with the colour of its last write.

// The source columns' row masks and top rows for one target column and one
// image (mirror or upright); a mask is 0 where the source column is not
// drawn.
struct ColumnSources {
    std::uint32_t shadow, highlight, face;
    long long shadowTop, highlightTop, faceTop;  // screen row of mask bit 0
};

template <bool Mirror>
void writeColumnDirect(std::uint32_t* __restrict pixels, int X, const ColumnSources& c) {
    const std::uint32_t* mirror = state.mirrorRamp;
    const std::uint32_t* ramp = state.scrollerRamp;
    auto each = [](std::uint32_t rows, long long top, auto&& put) {
        while (rows) {
            const int r = std::countr_zero(rows);
            rows &= rows - 1;
            const long long row = top + r;
            if (row >= 0 && row < kScreenHeight) put(static_cast<int>(row));
        }
    };
    each(c.shadow, c.shadowTop, [&](int row) {
        if (!Mirror)
            pixels[row * kScreenWidth + X] = kShadow;
        else if (row + 19 < kRampRows)
            pixels[row * kScreenWidth + X] = mirror[row + 19];
    });
    each(c.highlight, c.highlightTop, [&](int row) {
        if (!Mirror)
            pixels[row * kScreenWidth + X] = kHighlight;
        else if (row >= 19)
            pixels[row * kScreenWidth + X] = mirror[row - 19];
    });
    each(c.face, c.faceTop, [&](int row) { pixels[row * kScreenWidth + X] = Mirror ? mirror[row] : ramp[row]; });
}

template <bool Mirror>
void writeColumn(std::uint32_t* __restrict pixels, int X, const ColumnSources& c) {
    if ((c.shadow | c.highlight | c.face) == 0) return;
    long long base = kScreenHeight;
    long long top = -1;
    if (c.shadow) base = std::min(base, c.shadowTop), top = std::max(top, c.shadowTop);
    if (c.highlight) base = std::min(base, c.highlightTop), top = std::max(top, c.highlightTop);
    if (c.face) base = std::min(base, c.faceTop), top = std::max(top, c.faceTop);
    // Neighbouring columns lie a few rows apart; far apart (or partly off
    // the screen) the writes go one by one.
    const int lowest = Mirror ? 19 : 0;
    if (top - base > 32 || base < lowest || base >= kScreenHeight) {
        writeColumnDirect<Mirror>(pixels, X, c);
        return;
    }
    // Rows below the screen's last row are left out.
    const long long room = kScreenHeight - base;
    const std::uint64_t inside = room >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << room) - 1;
    const std::uint64_t face = c.face ? (std::uint64_t{c.face} << (c.faceTop - base)) & inside : 0;
    const std::uint64_t highlight =
        c.highlight ? (std::uint64_t{c.highlight} << (c.highlightTop - base)) & inside & ~face : 0;
    const std::uint64_t shadow =
        c.shadow ? (std::uint64_t{c.shadow} << (c.shadowTop - base)) & inside & ~face & ~highlight : 0;
    std::uint32_t* p = pixels + base * kScreenWidth + X;
    const std::uint32_t* ramp = (Mirror ? state.mirrorRamp : state.scrollerRamp) + base;
    for (std::uint64_t m = face; m; m &= m - 1) {
        const int b = std::countr_zero(m);
        p[b * kScreenWidth] = ramp[b];
    }
    for (std::uint64_t m = highlight; m; m &= m - 1) {
        const int b = std::countr_zero(m);
        p[b * kScreenWidth] = Mirror ? ramp[b - 19] : kHighlight;
    }
    for (std::uint64_t m = shadow; m; m &= m - 1) {
        const int b = std::countr_zero(m);
        p[b * kScreenWidth] = Mirror ? ramp[b + 19] : kShadow;
    }
}

// Rows of the mirror image written from source column c: bit r stands for
// sheet row 31 - r and is kept only while waveMirror[c] + r < 598.
std::uint32_t mirrorRows(int cell, int j, int ym) {
    const std::uint32_t rows = state.cellColumnRowsFlipped[cell][j];
    const long long room = 598LL - ym;
    if (room <= 0) return 0;
    if (room >= 32) return rows;
    return rows & ((1u << room) - 1u);
}

void drawScrollerGlyph(std::uint32_t* __restrict pixels, int cell, int x) {
    // A source column is drawn only when 0 < x + j < 799.
    auto drawn = [x](int j) { return j >= 0 && j < 32 && x + j > 0 && x + j < kScreenWidth - 1; };
    for (int X = std::max(x - 1, 0); X <= std::min(x + 32, kScreenWidth - 1); ++X) {
        const int j = X - x;
        ColumnSources m{};
        ColumnSources u{};
        if (drawn(j - 1)) {
            const int ym = state.waveMirror[X - 1];
            m.shadow = mirrorRows(cell, j - 1, ym);
            m.shadowTop = ym + 1LL;
            u.shadow = state.cellColumnRows[cell][j - 1];
            u.shadowTop = state.waveUpright[X - 1] + 1LL;
        }
        if (drawn(j + 1)) {
            const int ym = state.waveMirror[X + 1];
            m.highlight = mirrorRows(cell, j + 1, ym);
            m.highlightTop = ym - 1LL;
            u.highlight = state.cellColumnRows[cell][j + 1];
            u.highlightTop = state.waveUpright[X + 1] - 1LL;
        }
        if (drawn(j)) {
            const int ym = state.waveMirror[X];
            m.face = mirrorRows(cell, j, ym);
            m.faceTop = ym;
            u.face = state.cellColumnRows[cell][j];
            u.faceTop = state.waveUpright[X];
        }
        writeColumn<true>(pixels, X, m);
        writeColumn<false>(pixels, X, u);
    }
}

std::uint32_t reverseBits(std::uint32_t v) {
    std::uint32_t out = 0;
    for (int i = 0; i < 32; ++i)
        if (v & (1u << i)) out |= 1u << (31 - i);
    return out;
}

}  // namespace

void resetIntroState() {
    static const IntroState fresh;
    state = fresh;
}

void convertIntroFont() {
    const std::uint8_t* sheet = introFontSource.sheet;
    const std::uint8_t* palette = introFontSource.palette;
    ++fontGeneration;
    for (int i = 0; i < kBigFontWidth * kBigFontHeight; ++i) state.sheetWords[i] = sheet[i];
    for (int i = 0; i < 256; ++i)
        state.paletteWords[i] = (static_cast<std::uint32_t>(palette[3 * i]) << 16) |
                                (static_cast<std::uint32_t>(palette[3 * i + 1]) << 8) | palette[3 * i + 2];
    // The glyphs never change: keep, per column, the rows of the set pixels.
    for (int cell = 0; cell < kBigFontCells; ++cell)
        for (int j = 0; j < 32; ++j) {
            std::uint32_t rows = 0;
            for (int r = 0; r < 32; ++r) {
                const std::uint32_t index = state.sheetWords[r * kBigFontWidth + cell * 32 + j] & 0xFFu;
                if (state.paletteWords[index] != 0) rows |= 1u << r;
            }
            state.cellColumnRows[cell][j] = rows;
            state.cellColumnRowsFlipped[cell][j] = reverseBits(rows);
        }
}

void noiseFade(ScreenBuffer& screen, int bandHeight) {
    if (bandHeight < 1) return;
    const double end = clockSeconds() + 0.5;
    while (clockSeconds() < end && !core::exitRequested()) {
        for (int y = 0; y <= kScreenHeight - 1; y += bandHeight) {
            const double r = randomUnit();
            const double g = randomUnit();
            const double b = randomUnit();
            const std::uint32_t colour = packRgb(nearest(r * 255), nearest(g * 255), nearest(b * 255));
            const int last = std::min(y + bandHeight - 1, kScreenHeight - 1);
            for (int row = y; row <= last; ++row) fillRow(screen, row, colour);
        }
        core::present(screen);
        sleepMs(1);
    }
}

void initStars() {
    for (int i = 1; i <= kStarCount; ++i) {
        state.starX[i] = randomUnit() * 800;
        state.starY[i] = randomUnit() * 470 + 22;
    }
}

void drawSineBars(ScreenBuffer& target) {
    for (int i = 1; i <= 7; ++i) {
        const double a = (4 * i + state.time) * 3.14 / 90;
        drawBar(target, 2 * i, nearest(std::sin(a) * 100 + 375));
        drawBar(target, i, nearest(std::sin(a) * -80 + 595));
    }
}

void updateWaveTables() {
    const double phi = state.time;
    // Screen columns pair up on the same wave value: v = (x + 1) div 2.
    int upright[401];
    int mirror[401];
    for (int v = 0; v <= 400; ++v) {
        const double s1 = std::sin((v - 2.5 * phi) * kWaveK1 * 1.5);
        const double s2 = std::sin((v - 4 * phi) * kWaveK1);
        upright[v] = nearest(s1 * 100 + s2 * 73 + 310);
        mirror[v] = nearest(592 - (s1 * 30 + s2 * 48));
    }
    for (int x = 0; x <= 800; ++x) {
        state.waveUpright[x] = upright[(x + 1) / 2];
        state.waveMirror[x] = mirror[(x + 1) / 2];
    }
    // The title ramp's three channels are one sine, 20 rows apart.
    int level[kRampRows + 40];
    for (int i = 0; i < kRampRows + 40; ++i) level[i] = nearest(std::sin((i + phi) * kWaveK2 * 0.25) * 90 + 125);
    for (int i = 0; i < kRampRows; ++i) state.titleRamp[i] = packRgb(level[i], level[i + 20], level[i + 40]);
    const FixedRamps& fixed = fixedRamps();
    std::memcpy(state.scrollerRamp, fixed.scroller, sizeof state.scrollerRamp);
    std::memcpy(state.mirrorRamp, fixed.mirror, sizeof state.mirrorRamp);
}

void updateStars() {
    static constexpr double kSpeed[3] = {0.6, 1.2, 1.8};
    const double s = state.frameStep;
    for (int i = 1; i <= kStarCount; ++i) {
        const int layer = (i - 1) / 100;
        state.starShownX[i] = state.starX[i];
        state.starX[i] = state.starX[i] + kSpeed[layer] * s;
        if (state.starX[i] > 800) state.starX[i] = state.starX[i] - 800;
    }
}

void drawStars(ScreenBuffer& target) {
    static constexpr std::uint32_t kCore[3] = {0x222222, 0x444444, 0x999999};
    static constexpr std::uint32_t kEdge[3] = {0x111111, 0x222222, 0x444444};
    for (int i = 1; i <= kStarCount; ++i) {
        const int layer = (i - 1) / 100;
        const double xf = std::floor(state.starShownX[i]);
        const double yf = std::floor(state.starY[i]);
        if (xf > 4 && xf < 796 && yf > -4 && yf < kScreenHeight + 4) {
            const int xi = static_cast<int>(xf);
            const int yi = static_cast<int>(yf);
            const std::uint32_t core = kCore[layer];
            const std::uint32_t edge = kEdge[layer];
            if (yi >= 1 && yi + 2 < kScreenHeight) {
                std::uint32_t* p = target.pixels + yi * kScreenWidth + xi;
                p[0] = core;
                p[1] = core;
                p[kScreenWidth] = core;
                p[kScreenWidth + 1] = core;
                p[2] = edge;
                p[kScreenWidth + 2] = edge;
                p[-1] = edge;
                p[kScreenWidth - 1] = edge;
                p[-kScreenWidth] = edge;
                p[-kScreenWidth + 1] = edge;
                p[2 * kScreenWidth] = edge;
                p[2 * kScreenWidth + 1] = edge;
            } else {
                putChecked(target, xi, yi, core);
                putChecked(target, xi + 1, yi, core);
                putChecked(target, xi, yi + 1, core);
                putChecked(target, xi + 1, yi + 1, core);
                putChecked(target, xi + 2, yi, edge);
                putChecked(target, xi + 2, yi + 1, edge);
                putChecked(target, xi - 1, yi, edge);
                putChecked(target, xi - 1, yi + 1, edge);
                putChecked(target, xi, yi - 1, edge);
                putChecked(target, xi + 1, yi - 1, edge);
                putChecked(target, xi, yi + 2, edge);
                putChecked(target, xi + 1, yi + 2, edge);
            }
        }
    }
}

namespace {

// The cached title spans into the words of one buffer, which holds neither
// the cache nor the ramps.
void fillTitleSpans(std::uint32_t* __restrict pixels) {
    for (int i = 0; i < titleCache.spanCount; ++i) {
        const TitleSpan& span = titleCache.spans[i];
        std::fill_n(pixels + span.row * kScreenWidth + span.x, span.length, titleColour(span.kind, span.row));
    }
}

}  // namespace

void updateTitleLines() {
    if (!titleCacheCurrent()) buildTitleCache();
}

void drawTitleLines(ScreenBuffer& target) {
    // Without spans for these lines (or with lines too long for them) the
    // glyphs are walked as the spans would have been made.
    if (titleCacheCurrent() && titleCache.usable) {
        fillTitleSpans(target.pixels);
        return;
    }
    walkTitleLines([&target](int x, int y, TitleKind kind) { target.pixels[y * kScreenWidth + x] = titleColour(kind, y); });
}

void updateScroller() {
    const std::string_view text = issue::content.introScroller;
    const long long length = static_cast<long long>(text.size());
    double step = state.frameStep;
    if (step > 5) step = 5;
    if (clockSeconds() > state.scrollHoldUntil) state.scrollX = state.scrollX - step;
    if (state.scrollX < -32) {
        state.scrollIndex = state.scrollIndex + 1;
        // Past the end there is no character, so no marker.
        if (state.scrollIndex >= 1 && state.scrollIndex <= length &&
            text[static_cast<std::size_t>(state.scrollIndex - 1)] == 'a')
            state.scrollHoldUntil = clockSeconds() + 4;
        if (state.scrollIndex > length) state.scrollIndex = 1;
        state.scrollX = state.scrollX + 32;
    }
}

void drawScroller(ScreenBuffer& target) {
    const std::string_view text = issue::content.introScroller;
    const long long length = static_cast<long long>(text.size());
    const double xf = std::floor(state.scrollX);
    if (!(xf > -1e6 && xf < 1e6)) return;
    int x = static_cast<int>(xf);
    const long long first = state.scrollIndex < 1 ? 1 : state.scrollIndex;
    const long long last = std::min(first + kScrollerWindow - 1, length);
    for (long long k = first; k <= last; ++k) {
        if (x >= kScreenWidth) break;
        const char ch = text[static_cast<std::size_t>(k - 1)];
        const int cell = ch == 'a' ? 0 : cellOf(static_cast<unsigned char>(ch));
        if (cell < 0) continue;
        if (x > -32) drawScrollerGlyph(target.pixels, cell, x);
        x += 32;
    }
}

void drawGradient(ScreenBuffer& target) {
    fillRow(target, 0, 0);
    for (int r = 1; r <= 50; ++r) fillRow(target, r, static_cast<std::uint32_t>(150 - 3 * (r - 1)));
    std::memset(target.pixels + 51 * kScreenWidth, 0, sizeof(std::uint32_t) * kScreenWidth * (kScreenHeight - 51));
}

}  // namespace intro
