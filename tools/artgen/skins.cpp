// The two reader skins, painted in true colour and then reduced to a
// 256-colour palette. The black areas (menu box, article area, scrollbar
// track) and the button rectangles follow the reader's screen layout; the
// rest is decoration driven by the parameter file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "tools/artgen/art.h"
#include "tools/artgen/skin_layout.h"
#include "tools/source/source.h"

namespace artgen {
namespace {

constexpr int W = core::kScreenWidth, H = core::kScreenHeight;

// ---------------------------------------------------------------- parameters

// What each number of the parameter file may be; colours are three whole
// numbers 0..255. Seeds stay within what a float holds exactly.
struct Range {
    const char* key;
    float lo, hi;
};
constexpr Range kRanges[] = {
    {"grunge.seed", 0, 16777215}, {"grunge.grain", 0, 255},     {"grunge.mottle", 0, 255},
    {"grunge.rustAmount", 0, 1},  {"grunge.scratches", 0, 20000}, {"carbon.seed", 0, 16777215},
    {"carbon.tow", 2, 64},        {"carbon.brush", 0, 255},
};
// Counts and seeds are whole numbers.
constexpr const char* kWhole[] = {"grunge.seed", "grunge.scratches", "carbon.seed", "carbon.tow"};

struct Params {
    source::KeyValues kv;
    std::set<std::string> read;  // the keys asked for
    source::Problems& problems;
    void note(const source::Where& where, const std::string& message) { problems.add(where, message); }
    const source::Entry* get(const std::string& key) {
        read.insert(key);
        const source::Entry* e = kv.find(key);
        if (e == nullptr) note({kv.file, 0}, "parameter '" + key + "' missing");
        return e;
    }
    float num(const std::string& key) {
        const source::Entry* e = get(key);
        if (e == nullptr) return 0.0f;
        float lo = -1e6f, hi = 1e6f;
        for (const Range& r : kRanges)
            if (key == r.key) lo = r.lo, hi = r.hi;
        bool whole = false;
        for (const char* w : kWhole) whole = whole || key == w;
        double v = 0;
        long long n = 0;
        const bool ok = whole ? source::parseInt(e->value, static_cast<long long>(lo), static_cast<long long>(hi), n)
                              : source::parseReal(e->value, lo, hi, v);
        if (!ok) {
            char range[64];
            std::snprintf(range, sizeof range, whole ? "%.0f..%.0f" : "%g..%g", double(lo), double(hi));
            note(kv.at(*e), key + ": '" + e->value + "' is not " + (whole ? "a whole number " : "a number ") + range);
            return 0.0f;
        }
        return whole ? float(n) : float(v);
    }
    struct C { float r, g, b; };
    C colour(const std::string& key) {
        const source::Entry* e = get(key);
        if (e == nullptr) return {0, 0, 0};
        const std::vector<std::string> w = source::words(e->value);
        long long c[3] = {};
        if (w.size() != 3 || !source::parseInt(w[0], 0, 255, c[0]) || !source::parseInt(w[1], 0, 255, c[1]) ||
            !source::parseInt(w[2], 0, 255, c[2])) {
            note(kv.at(*e), key + ": '" + e->value + "' is not a colour (red green blue, each 0..255)");
            return {0, 0, 0};
        }
        return {float(c[0]), float(c[1]), float(c[2])};
    }
    std::string text(const std::string& key) {
        const source::Entry* e = get(key);
        if (e == nullptr) return {};
        std::string s;
        for (const std::string& w : source::words(e->value)) s += (s.empty() ? "" : " ") + w;
        return s;
    }
};

// ---------------------------------------------------------------- layout

// The keys of the buttons' rectangles in "<skin>.layout.*".
constexpr core::EnumArray<reader::Button, const char*> kButtonKeys = {{
    "quit", "charts", "articles", "rules", "help", "mute", "music1", "music2", "music3", "music4",
}};
constexpr const char* kSkinKeys[] = {"grunge", "carbon"};

// Layout numbers are pixel positions and sizes on the 800 x 600 screen.
constexpr long long kMaxLayoutNumber = 800;

bool readInts(Params& p, const std::string& key, int* out, std::size_t count) {
    const source::Entry* e = p.get(key);
    if (e == nullptr) return false;
    const std::vector<std::string> v = source::words(e->value);
    const source::Where where = p.kv.at(*e);
    if (v.size() != count)
        return p.problems.add(where, "parameter '" + key + "' takes " + std::to_string(count) + " numbers");
    for (std::size_t i = 0; i < count; ++i) {
        long long n = 0;
        if (!source::parseInt(v[i], 0, kMaxLayoutNumber, n))
            return p.problems.add(where, "parameter '" + key + "': '" + v[i] + "' is not a number 0..800");
        out[i] = int(n);
    }
    return true;
}

// Reads the layout record's numbers in the order of the fields they fill.
struct LayoutReader {
    Params& p;
    bool ok = true;

    template <std::size_t N>
    void ints(const std::string& key, int* const (&fields)[N]) {
        int v[N];
        ok = ok && readInts(p, key, v, N);
        if (ok)
            for (std::size_t i = 0; i < N; ++i) *fields[i] = v[i];
    }
    void rect(const std::string& key, reader::Rect& r) { ints(key, {&r.x, &r.y, &r.w, &r.h}); }
    void rgb(const std::string& key, reader::Rgb& c) { ints(key, {&c.red, &c.green, &c.blue}); }
    void tint(const std::string& key, reader::Tint& t) {
        ints(key, {&t.alpha, &t.colour.red, &t.colour.green, &t.colour.blue});
    }
};

bool readScreenLayout(Params& p, reader::ScreenLayout& out) {
    LayoutReader r{p};
    reader::ViewerLayout& v = out.viewer;
    r.ints("layout.viewer", {&v.top, &v.bottom, &v.lineHeight, &v.pageLines, &v.origin});
    r.ints("layout.viewerText", {&v.textLeft, &v.columnWidth});
    r.ints("layout.viewerBands", {&v.bandLeft, &v.bandWidth});
    reader::WipeLayout& w = out.wipe;
    r.ints("layout.wipe", {&w.left, &w.right, &w.top, &w.step, &w.extent});
    reader::MenuLayout& m = out.menu;
    r.rect("layout.menuClip", m.clip);
    r.ints("layout.menuHeading", {&m.headingCentre, &m.headingTop});
    r.ints("layout.menuGrid", {&m.rows, &m.rowPitch, &m.columnX[0], &m.columnX[1], &m.textTop});
    r.rect("layout.menuHighlight", m.highlight);
    r.rect("layout.menuMark", m.mark);
    r.rect("layout.menuClick", m.click);
    r.rect("layout.menuSwitch", m.switchBand);
    r.ints("layout.menuSeparators", {&m.separatorLeft, &m.separatorWidth, &m.separatorRows[0], &m.separatorRows[1]});
    r.ints("layout.ticker", {&out.ticker.left, &out.ticker.characters});
    r.rect("layout.pointer", out.pointer.range);
    r.rect("layout.pointerDrawn", out.pointer.drawn);
    reader::BarsLayout& b = out.bars;
    r.ints("layout.bars", {&b.left, &b.pitch, &b.width, &b.topLimit, &b.restRow, &b.colourTop});
    reader::ScrollTravel& t = out.scroll;
    r.ints("layout.scroll", {&t.gripTop, &t.gripTravel, &t.dragTop, &t.dragTravel});
    r.rect("layout.problemBox", out.problemBox);
    if (r.ok && m.rows != reader::kMenuRows)
        return p.problems.add(p.kv.at(*p.get("layout.menuGrid")),
                              "parameter 'layout.menuGrid': rows must be " + std::to_string(reader::kMenuRows) +
                                  " (the reader's menus hold " + std::to_string(reader::kMenuEntries) + " entries)");
    return r.ok;
}

// The layout record of one skin from its "<skin>.layout.*" parameters.
bool readSkinLayout(Params& p, const std::string& skin, reader::SkinLayout& out) {
    const std::string k = skin + ".layout.";
    LayoutReader r{p};
    for (reader::Button b : core::every<reader::Button>()) r.rect(k + kButtonKeys[b], out.button[b]);
    reader::ScrollbarLayout& g = out.scrollbar;
    r.ints(k + "grip", {&g.gripX, &g.gripW, &g.gripH});
    r.tint(k + "gripTint", g.base);
    r.rgb(k + "gripLight", g.light);
    r.rect(k + "track", g.track);
    r.ints(k + "textBottom", {&out.textBottom});
    r.ints(k + "tickerRow", {&out.tickerRow});
    r.ints(k + "wipeHeight", {&out.wipeHeight});
    r.ints(k + "barShift", {&out.barShift});
    r.tint(k + "selected", out.selected);
    r.rgb(k + "glow", out.glow);
    if (!r.ok) return false;
    const source::Entry* barsEntry = p.get(k + "barColours");
    if (barsEntry == nullptr) return false;
    const std::vector<std::string> bars = source::words(barsEntry->value);
    const source::Where where = p.kv.at(*barsEntry);
    if (bars.size() != 16) return p.problems.add(where, "parameter '" + k + "barColours' takes 16 colours");
    for (int i = 0; i < 16; ++i) {
        const std::string& w = bars[std::size_t(i)];
        unsigned long long c = 0;
        if (w.size() != 6 || !source::parseUnsignedBase(w, 16, 0xFFFFFF, c))
            return p.problems.add(where, "parameter '" + k + "barColours': '" + w + "' is not a colour RRGGBB");
        out.barColour[i] = static_cast<std::uint32_t>(c);
    }
    return true;
}

bool readLayout(Params& p, Layout& out) {
    if (!readScreenLayout(p, out.screen)) return false;
    for (reader::Skin skin : core::every<reader::Skin>())
        if (!readSkinLayout(p, kSkinKeys[static_cast<int>(skin)], out.skins[skin])) return false;
    return true;
}

Rect closed(const reader::Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

}  // namespace

// Black below the lowest row the reader draws in a well.
constexpr int kWellMargin = 2;

Wells wellsOf(const Layout& layout, reader::Skin skin) {
    const reader::ScreenLayout& s = layout.screen;
    const reader::SkinLayout& k = layout.skins[skin];
    // The menu box is as wide as the separator lines, from the top of the
    // text clip down to the bars at rest.
    const Rect menu = {s.menu.separatorLeft, s.menu.clip.y, s.menu.separatorLeft + s.menu.separatorWidth - 1,
                       s.bars.restRow + k.barShift + kWellMargin};
    // The article area is the band span by the text and wipe rows of both
    // skins: the same on either.
    int bottom = 0;
    for (const reader::SkinLayout& each : layout.skins)
        bottom = std::max({bottom, each.textBottom, s.wipe.top + each.wipeHeight});
    const Rect article = {s.viewer.bandLeft, s.wipe.top, s.viewer.bandLeft + s.viewer.bandWidth - 1, bottom};
    // The track spans the pointer's columns on it, from the article's top
    // down past the grip's lowest place.
    const reader::Rect& t = k.scrollbar.track;
    const Rect track = {t.x + 1, s.wipe.top, t.x + t.w - 1,
                        s.scroll.gripTop + s.scroll.gripTravel + k.scrollbar.gripH + kWellMargin};
    return {menu, article, track};
}

namespace {

// One skin's part of the layout as its painting follows it: where its
// buttons go and its black wells.
struct SkinPlan {
    const reader::SkinLayout& layout;
    Wells wells;
    Rect button(reader::Button b) const { return closed(layout.button[b]); }
};

SkinPlan planOf(const Layout& layout, reader::Skin skin) { return {layout.skins[skin], wellsOf(layout, skin)}; }

// ---------------------------------------------------------------- canvas

using Colour = Params::C;

struct Canvas {
    std::vector<float> px = std::vector<float>(W * H * 3, 0.0f);
    float* at(int x, int y) { return &px[std::size_t((y * W + x) * 3)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    void set(int x, int y, Colour c) {
        if (!inside(x, y)) return;
        float* p = at(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    void add(int x, int y, float d) {
        if (!inside(x, y)) return;
        float* p = at(x, y);
        p[0] += d, p[1] += d, p[2] += d;
    }
    void scale(int x, int y, float f) {
        if (!inside(x, y)) return;
        float* p = at(x, y);
        p[0] *= f, p[1] *= f, p[2] *= f;
    }
    void blend(int x, int y, Colour c, float a) {
        if (!inside(x, y) || a <= 0) return;
        a = std::min(a, 1.0f);
        float* p = at(x, y);
        p[0] += (c.r - p[0]) * a, p[1] += (c.g - p[1]) * a, p[2] += (c.b - p[2]) * a;
    }
    void fill(const Rect& r, Colour c) {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) set(x, y, c);
    }
};

// ---------------------------------------------------------------- noise

std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= std::uint32_t(x) * 0x85EBCA77u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= std::uint32_t(y) * 0xC2B2AE3Du;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    return h ^ (h >> 16);
}
float rnd(std::int32_t x, std::int32_t y, std::uint32_t seed) { return float(hash3(x, y, seed) & 0xFFFFFF) / 16777216.0f; }

// Smooth value noise in 0..1 with a lattice of cellW x cellH pixels.
float valueNoise(float x, float y, float cellW, float cellH, std::uint32_t seed) {
    const float fx = x / cellW, fy = y / cellH;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - float(ix), ty = fy - float(iy);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = rnd(ix, iy, seed), b = rnd(ix + 1, iy, seed), c = rnd(ix, iy + 1, seed), d = rnd(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
float fbm(float x, float y, float cell, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, cell, cell, seed + 101u * unsigned(o));
        norm += amp;
        amp *= 0.5f;
        cell *= 0.5f;
    }
    return sum / norm;
}

// ---------------------------------------------------------------- shapes

// Bevel of `width` pixels along the inside of r. Raised: top and left edges
// lit, bottom and right in shadow; sunken: the other way round.
void bevel(Canvas& c, const Rect& r, int width, bool raised, float light, float dark) {
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            const int dl = x - r.x0, dr = r.x1 - x, dt = y - r.y0, db = r.y1 - y;
            const int m = std::min(std::min(dl, dr), std::min(dt, db));
            if (m >= width) continue;
            bool lit;
            if (std::min(dt, dl) <= std::min(db, dr)) lit = true;   // top or left edge
            else lit = false;
            if (dt == m && dr == m) lit = dt < dr || (dt == dr && x - r.x0 < r.y1 - y);
            if (dl == m && db == m) lit = false;
            if (!raised) lit = !lit;
            const float fade = 1.0f - 0.25f * float(m);
            c.add(x, y, lit ? light * fade : -dark * fade);
        }
}

// A domed rivet head, lit from the top left, with its shadow.
void rivet(Canvas& c, float cx, float cy, float r, Colour base, std::uint32_t seed, bool slot = false) {
    const int x0 = int(cx - r - 3), x1 = int(cx + r + 4), y0 = int(cy - r - 3), y1 = int(cy + r + 4);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {  // shadow
            const float dx = float(x) + 0.5f - (cx + 1.6f), dy = float(y) + 0.5f - (cy + 1.8f);
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(r + 1.2f - d, 0.0f, 1.0f);
            c.scale(x, y, 1.0f - 0.55f * a);
        }
    // light direction (normalised (-0.5, -0.6, 0.62))
    const float lx = -0.5f / 1.0f, ly = -0.6f, lz = 0.62f;
    const float ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const float nx = dx / r, ny = dy / r;
            const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny)) * (slot ? 2.8f : 1.3f);  // screws are flatter
            const float nn = std::sqrt(nx * nx + ny * ny + nz * nz);
            float lambert = (nx * lx + ny * ly + nz * lz) / (nn * ln);
            lambert = std::max(lambert, 0.0f);
            float spec = lambert * lambert;
            spec *= spec;
            spec *= spec;
            if (slot) spec *= spec * spec;
            const float grain = (rnd(x, y, seed) - 0.5f) * 14.0f;
            float k = (slot ? 0.42f : 0.28f) + 0.85f * lambert;
            Colour col = {base.r * k + 120 * spec + grain, base.g * k + 118 * spec + grain, base.b * k + 112 * spec + grain};
            if (slot) {
                // screw slot across the head, turned by the seed
                const float dirs[4][2] = {{1, 0}, {0.7071f, 0.7071f}, {0.3420f, 0.9397f}, {0.9397f, -0.3420f}};
                const float* dv = dirs[hash3(int(cx), int(cy), seed) % 4];
                const float across = std::fabs(dx * dv[1] - dy * dv[0]);
                if (across < 0.9f && d < r - 0.6f) col = {base.r * 0.18f, base.g * 0.18f, base.b * 0.18f};
                else if (across < 1.8f && d < r - 0.6f && (dx * dv[1] - dy * dv[0]) > 0)
                    col = {col.r + 30, col.g + 30, col.b + 30};
            }
            c.blend(x, y, col, cover);
        }
}

// Rust that has run down from a rivet: a narrow streak fading downwards.
void rustRun(Canvas& c, float cx, float cy, float length, Colour rust, float strength, std::uint32_t seed) {
    for (int y = int(cy); y < int(cy + length); ++y) {
        const float t = (float(y) - cy) / length;
        const float wob = (valueNoise(float(y), cx, 9.0f, 9.0f, seed) - 0.5f) * 3.0f;
        const float width = 2.6f * (1.0f - 0.6f * t);
        for (int x = int(cx - 4); x <= int(cx + 4); ++x) {
            const float d = std::fabs(float(x) + 0.5f - cx - wob);
            if (d > width) continue;
            const float a = strength * (1.0f - t) * (1.0f - d / width) * (0.6f + 0.6f * rnd(x, y, seed + 1));
            c.blend(x, y, rust, a);
        }
    }
}

// Caption letters from the reader font's bold face.
struct Letters {
    const IndexedImage* font;
    bool ink(int code, int x, int y) const {
        if (code <= 32 || code > 254 || x < 0 || x > 8 || y < 0 || y > 11) return false;
        return font->pixels[std::size_t(y * font->width + (code - 32) * 9 + 1 + x)] != 0;
    }
};

// Small caption letters for the song buttons, 5 x 7: the Grunge plates and
// the 9-row Carbon plates (7 rows inside the bevel) both take them whole.
struct MiniGlyph {
    char ch;
    const char* rows[7];
};
constexpr MiniGlyph kSmall[] = {
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".###.", "#...#", "....#", "..##.", ".#...", "#....", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
};

// Ink mask of a caption, centred in the rectangle.
struct Mask {
    int w = 0, h = 0;
    std::vector<std::uint8_t> m;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && m[std::size_t(y * w + x)]; }
};

Mask captionMask(const Letters& L, const std::string& s) {
    // bold letters: trim to the ink rows of capitals (rows 2..10 of a cell)
    int top = 12, bottom = -1;
    for (char ch : s)
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 9; ++x)
                if (L.ink((unsigned char)ch, x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
    Mask k;
    k.w = int(s.size()) * 9;
    k.h = bottom - top + 1;
    k.m.assign(std::size_t(k.w * k.h), 0);
    for (std::size_t i = 0; i < s.size(); ++i)
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < 9; ++x)
                if (L.ink((unsigned char)s[i], x, y + top)) k.m[std::size_t(y * k.w) + i * 9 + std::size_t(x)] = 1;
    // drop empty columns at both ends
    int first = k.w, last = -1;
    for (int x = 0; x < k.w; ++x)
        for (int y = 0; y < k.h; ++y)
            if (k.m[std::size_t(y * k.w + x)]) first = std::min(first, x), last = std::max(last, x);
    Mask t;
    t.w = last - first + 1;
    t.h = k.h;
    t.m.assign(std::size_t(t.w * t.h), 0);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) t.m[std::size_t(y * t.w + x)] = k.m[std::size_t(y * k.w + x + first)];
    return t;
}

template <std::size_t N>
Mask miniMask(const MiniGlyph (&set)[N], int rows, const std::string& s) {
    Mask k;
    k.h = rows;
    std::vector<int> starts;
    int x = 0;
    for (char ch : s) {
        starts.push_back(x);
        if (ch == ' ') { x += 3; continue; }
        for (const MiniGlyph& g : set)
            if (g.ch == ch) x += int(std::string(g.rows[0]).size()) + 1;
    }
    k.w = x - 1;
    k.m.assign(std::size_t(k.w * k.h), 0);
    for (std::size_t i = 0; i < s.size(); ++i)
        for (const MiniGlyph& g : set)
            if (g.ch == s[i])
                for (int y = 0; y < rows; ++y)
                    for (int c = 0; g.rows[y][c]; ++c)
                        if (g.rows[y][c] == '#') k.m[std::size_t(y * k.w + starts[i] + c)] = 1;
    return k;
}

// Raised letters: a dark shadow to the lower right, a light rim to the upper
// left, then the face.
void raisedText(Canvas& c, const Mask& m, int x0, int y0, Colour face, float shadow, float rim) {
    for (int y = -1; y <= m.h; ++y)
        for (int x = -1; x <= m.w; ++x) {
            if (m.at(x, y)) continue;
            if (m.at(x - 1, y - 1) || m.at(x - 1, y) || m.at(x, y - 1)) c.scale(x0 + x, y0 + y, 1.0f - shadow);
            else if (m.at(x + 1, y + 1) || m.at(x + 1, y) || m.at(x, y + 1)) c.add(x0 + x, y0 + y, rim);
        }
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.at(x, y)) {
                // a touch of vertical gradient on the letter face
                const float g = 1.0f - 0.16f * float(y) / float(m.h);
                c.set(x0 + x, y0 + y, {face.r * g, face.g * g, face.b * g});
            }
}

// Engraved letters: the face dark, a light edge to the lower right.
void engravedText(Canvas& c, const Mask& m, int x0, int y0, Colour face, float rim) {
    for (int y = 0; y <= m.h; ++y)
        for (int x = 0; x <= m.w; ++x)
            if (!m.at(x, y) && (m.at(x - 1, y - 1) || m.at(x - 1, y) || m.at(x, y - 1))) c.add(x0 + x, y0 + y, rim);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.at(x, y)) c.set(x0 + x, y0 + y, face);
}

// ---------------------------------------------------------------- palette

// Median cut over the picture's colours: index 0 is kept for pure black, the
// other 255 entries are the mean colours of the boxes.
void quantize(const Canvas& c, IndexedImage& out) {
    std::vector<std::uint32_t> rgb(W * H);
    for (int i = 0; i < W * H; ++i) {
        auto q = [](float v) { return std::uint32_t(std::clamp(int(std::floor(v + 0.5f)), 0, 255)); };
        rgb[std::size_t(i)] = (q(c.px[std::size_t(3 * i)]) << 16) | (q(c.px[std::size_t(3 * i + 1)]) << 8) | q(c.px[std::size_t(3 * i + 2)]);
    }
    std::vector<std::uint32_t> colours(rgb);
    std::sort(colours.begin(), colours.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hist;  // colour, count
    for (std::size_t i = 0; i < colours.size();) {
        std::size_t j = i;
        while (j < colours.size() && colours[j] == colours[i]) ++j;
        if (colours[i] != 0) hist.push_back({colours[i], std::uint32_t(j - i)});
        i = j;
    }
    struct Box { std::size_t begin, end; };
    auto ch = [](std::uint32_t v, int k) { return int((v >> (16 - 8 * k)) & 255); };
    std::vector<Box> boxes = {{0, hist.size()}};
    auto score = [&](const Box& b, int& axis) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        double count = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], ch(hist[i].first, k)), hi[k] = std::max(hi[k], ch(hist[i].first, k));
            count += hist[i].second;
        }
        axis = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
        const int range = hi[axis] - lo[axis];
        return b.end - b.begin < 2 ? -1.0 : double(range) * std::sqrt(count);
    };
    while (boxes.size() < 255) {
        int bestAxis = 0;
        double best = -1;
        std::size_t bestIdx = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int axis;
            const double s = score(boxes[i], axis);
            if (s > best) best = s, bestIdx = i, bestAxis = axis;
        }
        if (best <= 0) break;
        Box b = boxes[bestIdx];
        std::sort(hist.begin() + std::ptrdiff_t(b.begin), hist.begin() + std::ptrdiff_t(b.end), [&](const auto& p, const auto& q) {
            const int a = ch(p.first, bestAxis), d = ch(q.first, bestAxis);
            return a != d ? a < d : p.first < q.first;
        });
        double total = 0, run = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) total += hist[i].second;
        std::size_t cut = b.begin + 1;
        for (std::size_t i = b.begin; i < b.end - 1; ++i) {
            run += hist[i].second;
            cut = i + 1;
            if (run >= total / 2) break;
        }
        boxes[bestIdx] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }
    out.palette.assign(768, 0);
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    for (std::size_t bi = 0; bi < boxes.size(); ++bi) {
        double sum[3] = {0, 0, 0}, n = 0;
        for (std::size_t i = boxes[bi].begin; i < boxes[bi].end; ++i) {
            for (int k = 0; k < 3; ++k) sum[k] += double(ch(hist[i].first, k)) * hist[i].second;
            n += hist[i].second;
        }
        for (int k = 0; k < 3; ++k) out.palette[3 * (bi + 1) + std::size_t(k)] = std::uint8_t(std::clamp(int(sum[k] / n + 0.5), 0, 255));
    }
    const int entries = int(boxes.size()) + 1;
    out.width = W;
    out.height = H;
    out.pixels.assign(W * H, 0);
    for (int i = 0; i < W * H; ++i) {
        const std::uint32_t v = rgb[std::size_t(i)];
        if (v == 0) continue;
        auto it = index.find(v);
        if (it == index.end()) {
            int best = 1, bestD = 1 << 30;
            for (int e = 1; e < entries; ++e) {
                const int dr = ch(v, 0) - out.palette[std::size_t(3 * e)], dg = ch(v, 1) - out.palette[std::size_t(3 * e + 1)],
                          db = ch(v, 2) - out.palette[std::size_t(3 * e + 2)];
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestD) bestD = d, best = e;
            }
            it = index.emplace(v, std::uint8_t(best)).first;
        }
        out.pixels[std::size_t(i)] = it->second;
    }
}

// ---------------------------------------------------------------- skins

Rect grow(const Rect& r, int n) { return {r.x0 - n, r.y0 - n, r.x1 + n, r.y1 + n}; }

// Sunken rim around a black well: a dark groove, a lit lower-right lip.
void well(Canvas& c, const Rect& black, int rim, Colour frame, std::uint32_t seed) {
    const Rect outer = grow(black, rim);
    for (int y = outer.y0; y <= outer.y1; ++y)
        for (int x = outer.x0; x <= outer.x1; ++x) {
            if (x >= black.x0 && x <= black.x1 && y >= black.y0 && y <= black.y1) continue;
            const float n = (rnd(x, y, seed) - 0.5f) * 10.0f;
            c.set(x, y, {frame.r + n, frame.g + n, frame.b + n});
        }
    bevel(c, outer, 2, true, 46, 40);
    bevel(c, grow(black, rim - 2 > 1 ? rim - 2 : 1), 2, false, 34, 48);
    c.fill(black, {0, 0, 0});
}

void buttonCaptionGrunge(Canvas& c, const Letters& L, const Rect& r, const std::string& caption, Colour face, bool small) {
    const Mask m = small ? miniMask(kSmall, 7, caption) : captionMask(L, caption);
    const int x0 = r.x0 + (r.x1 - r.x0 + 1 - m.w) / 2;
    const int y0 = r.y0 + (r.y1 - r.y0 + 1 - m.h) / 2;
    raisedText(c, m, x0, y0, face, 0.62f, 34.0f);
}

// Rust as the plates show it: its colour and how much of it there is.
struct Rust {
    Colour colour;
    float amount;
};

// Metal plates: mottled, grainy, with rust creeping in at the dark patches.
Rust grungePlates(Canvas& c, Params& p, std::uint32_t seed) {
    const Colour plate = p.colour("grunge.plate"), rust = p.colour("grunge.rust");
    const float grain = p.num("grunge.grain"), mottle = p.num("grunge.mottle"), rustAmount = p.num("grunge.rustAmount");
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float big = fbm(float(x), float(y), 160.0f, 5, seed) - 0.5f;
            const float fine = rnd(x, y, seed + 7) - 0.5f;
            const float streak = valueNoise(float(x), float(y), 3.0f, 60.0f, seed + 9) - 0.5f;
            const float light = 1.0f + 0.14f * (1.0f - float(x + y) / float(W + H));  // from the top left
            float r = (plate.r + big * mottle + fine * grain + streak * 6) * light;
            float g = (plate.g + big * mottle + fine * grain + streak * 6) * light;
            float b = (plate.b + big * mottle + fine * grain + streak * 6) * light;
            const float rn = fbm(float(x), float(y), 90.0f, 4, seed + 3);
            float a = std::clamp((rn - (0.62f - 0.2f * rustAmount)) * 4.0f, 0.0f, 1.0f) * rustAmount;
            a *= 0.6f + 0.8f * (rnd(x / 2, y / 2, seed + 11));
            r += (rust.r - r) * a, g += (rust.g - g) * a, b += (rust.b - b) * a;
            c.set(x, y, {r, g, b});
        }
    return {rust, rustAmount};
}

// Scratches: short thin lines, lit on one side.
void grungeScratches(Canvas& c, Params& p, std::uint32_t seed) {
    const int scratches = int(p.num("grunge.scratches"));
    for (int i = 0; i < scratches; ++i) {
        float x = rnd(i, 1, seed + 21) * W, y = rnd(i, 2, seed + 21) * H;
        const float dx = rnd(i, 3, seed + 21) - 0.5f, dy = (rnd(i, 4, seed + 21) - 0.5f) * 0.6f;
        const float len = 8 + rnd(i, 5, seed + 21) * 40;
        const float dn = std::sqrt(dx * dx + dy * dy) + 1e-6f;
        const float strength = 10 + rnd(i, 6, seed + 21) * 22;
        for (int k = 0; k < int(len); ++k) {
            c.add(int(x), int(y), strength * (1.0f - float(k) / len));
            c.add(int(x), int(y) + 1, -strength * 0.6f * (1.0f - float(k) / len));
            x += dx / dn, y += dy / dn;
        }
    }
}

// Plate seams: two sheets meet above the article area.
void grungeSeams(Canvas& c) {
    for (int x = 0; x < W; ++x) {
        c.scale(x, 168, 0.35f);
        c.add(x, 169, 30);
        c.scale(x, 167, 0.8f);
    }
    for (int y = 0; y < 168; ++y) {  // vertical seams between the groups and the box
        for (int sx : {133, 666}) {
            if (y > 30 && y < 160) continue;
            c.scale(sx, y, 0.4f);
            c.add(sx + 1, y, 26);
        }
    }
}

// Recessed panels behind the button groups.
void grungeRecessedPanels(Canvas& c, Params& p, std::uint32_t seed) {
    const Colour panel = p.colour("grunge.panel");
    for (const Rect& r : grungePanels()) {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const float n = (rnd(x, y, seed + 31) - 0.5f) * 9 + (fbm(float(x), float(y), 40, 3, seed + 33) - 0.5f) * 14;
                c.set(x, y, {panel.r + n, panel.g + n, panel.b + n});
            }
        bevel(c, r, 2, false, 30, 36);
    }
}

// Black wells with their rims.
void grungeWells(Canvas& c, Params& p, std::uint32_t seed, const Wells& wells) {
    const Colour frame = p.colour("grunge.frame");
    well(c, wells.menu, 6, frame, seed + 41);
    // article area and track share one rim; a raised ridge parts them and
    // closes the article area below, where the track runs on
    const Rect both = {wells.article.x0, wells.article.y0, wells.track.x1, wells.track.y1};
    well(c, both, 6, frame, seed + 42);
    for (const Rect& r : {Rect{wells.article.x0, wells.article.y1 + 1, wells.track.x0 - 1, both.y1},
                          Rect{wells.article.x1 + 1, both.y0, wells.track.x0 - 1, both.y1}}) {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const float n = (rnd(x, y, seed + 44) - 0.5f) * 10;
                c.set(x, y, {frame.r + n, frame.g + n, frame.b + n});
            }
        bevel(c, r, 2, true, 40, 44);
    }
    c.fill(wells.article, {0, 0, 0});
    c.fill(wells.track, {0, 0, 0});
}

// Grime: soot gathers along the rims and the screen edges.
void grungeGrime(Canvas& c, std::uint32_t seed) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float edge = float(std::min(std::min(x, W - 1 - x), std::min(y, H - 1 - y)));
            float k = 1.0f;
            if (edge < 24) k *= 0.72f + 0.28f * edge / 24.0f;
            const float stain = fbm(float(x), float(y), 60.0f, 4, seed + 71);
            if (stain > 0.6f) k *= 1.0f - std::min(0.35f, (stain - 0.6f) * 2.2f);
            c.scale(x, y, k);
        }
}

// Buttons: raised plates with a dark gap around them.
void grungeButtons(Canvas& c, Params& p, const Letters& L, std::uint32_t seed, const SkinPlan& plan) {
    const Colour button = p.colour("grunge.button"), face = p.colour("grunge.caption");
    for (reader::Button b : core::every<reader::Button>()) {
        const Rect r = plan.button(b);
        const Rect gap = grow(r, 1);
        for (int y = gap.y0; y <= gap.y1; ++y)
            for (int x = gap.x0; x <= gap.x1; ++x) c.scale(x, y, 0.3f);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const float t = float(y - r.y0) / float(r.y1 - r.y0);
                const float n = (rnd(x, y, seed + 51) - 0.5f) * 10 +
                                (valueNoise(float(x), float(y), 14, 1.5f, seed + 52) - 0.5f) * 10 +
                                (fbm(float(x), float(y), 30, 3, seed + 53) - 0.5f) * 18;
                const float k = 1.12f - 0.24f * t;
                c.set(x, y, {button.r * k + n, button.g * k + n, button.b * k + n});
            }
        bevel(c, r, 2, true, 58, 52);
        buttonCaptionGrunge(c, L, r, kButtonCaptions[b], face, b >= reader::Button::Music1);
    }
}

// Rivets along the top rail, the seam and the bottom edge, rust run down
// from some of them.
void grungeRivets(Canvas& c, Params& p, std::uint32_t seed, const Rust& r) {
    const Colour& rust = r.colour;
    const float rustAmount = r.amount;
    const Colour rv = p.colour("grunge.rivet");
    for (int x = 20; x < W; x += 38) {
        rivet(c, float(x) + 0.5f, 14.5f, 3.4f, rv, seed + 61);
        rivet(c, float(x) + 0.5f, 590.5f, 3.4f, rv, seed + 62);
    }
    for (int x = 30; x < W; x += 60) rivet(c, float(x) + 0.5f, 176.5f, 3.0f, rv, seed + 63);
    // rust has run down from some of the top rivets
    for (int x = 20; x < W; x += 38)
        if (rnd(x, 0, seed + 66) < 0.45f)
            rustRun(c, float(x) + 0.5f, 18.0f, 6.0f + 8.0f * rnd(x, 1, seed + 66), rust, 0.55f * rustAmount + 0.2f, seed + 67 + unsigned(x));
    for (int x = 30; x < W; x += 60)
        if (rnd(x, 2, seed + 66) < 0.4f)
            rustRun(c, float(x) + 0.5f, 180.0f, 3.0f + 2.0f * rnd(x, 3, seed + 66), rust, 0.5f * rustAmount + 0.2f, seed + 68 + unsigned(x));
    for (int y = 220; y < 560; y += 60) {
        rivet(c, 6.5f, float(y) + 0.5f, 2.6f, rv, seed + 64);
    }
}

void paintGrunge(Canvas& c, Params& p, const Letters& L, const SkinPlan& plan) {
    const std::uint32_t seed = std::uint32_t(p.num("grunge.seed"));
    const Rust rust = grungePlates(c, p, seed);
    grungeScratches(c, p, seed);
    grungeSeams(c);
    grungeRecessedPanels(c, p, seed);
    grungeWells(c, p, seed, plan.wells);
    grungeGrime(c, seed);
    grungeButtons(c, p, L, seed, plan);
    grungeRivets(c, p, seed, rust);
    // repaint the wells after the decoration
    c.fill(plan.wells.menu, {0, 0, 0});
}

// 2/2 twill: each tow runs across two tows of the other direction, the
// pattern steps by one tow per row.
void carbonWeave(Canvas& c, Params& p, std::uint32_t seed) {
    const int tow = std::max(2, int(p.num("carbon.tow")));
    const Colour dark = p.colour("carbon.weaveDark"), light = p.colour("carbon.weaveLight");
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int i = x / tow, j = y / tow;
            const int phase = (i + j) & 3;
            const bool horizontal = phase < 2;
            // position across the tow: 0 at one edge, 1 at the other
            const float u = horizontal ? float(float(y % tow) + 0.5f) / float(tow) : float(float(x % tow) + 0.5f) / float(tow);
            // position along the tow over its two-tow float, 0..2
            const float s = horizontal ? float(phase) + float(float(x % tow) + 0.5f) / float(tow)
                                       : float(phase - 2) + float(float(y % tow) + 0.5f) / float(tow);
            const float along = horizontal ? float(x) : float(y);
            const float across = 1.0f - (2 * u - 1) * (2 * u - 1);  // rounded tow
            const float ends = 1.0f - 0.55f * (s - 1) * (s - 1);     // dives under at both ends
            const float fibre = valueNoise(horizontal ? along : float(x) * 7, horizontal ? float(y) * 7 : along,
                                           horizontal ? 9.0f : 1.0f, horizontal ? 1.0f : 9.0f, seed + (horizontal ? 1 : 2));
            // the light catches horizontal and vertical tows differently
            const float sheen = horizontal ? 0.70f : 0.30f;
            const float glossy = 0.75f + 0.5f * (1.0f - float(x + y) / float(W + H));
            float k = (0.06f + sheen * across * ends + 0.14f * fibre * across) * glossy;
            k = std::clamp(k, 0.0f, 1.2f);
            c.set(x, y, {dark.r + (light.r - dark.r) * k, dark.g + (light.g - dark.g) * k, dark.b + (light.b - dark.b) * k});
        }
}

// Brushed steel: a vertical shade from top to bottom with horizontal streaks.
struct Steel {
    Colour colour;
    float brush;
    void fill(Canvas& c, const Rect& r, std::uint32_t s, float top, float bottom) const {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const float t = r.y1 > r.y0 ? float(y - r.y0) / float(r.y1 - r.y0) : 0.0f;
                const float k = top + (bottom - top) * t;
                const float streak = (valueNoise(float(x), float(y), 70.0f, 1.0f, s) - 0.5f) * brush +
                                     (valueNoise(float(x), float(y), 9.0f, 1.0f, s + 1) - 0.5f) * brush * 0.6f +
                                     (rnd(x, y, s + 2) - 0.5f) * 6;
                c.set(x, y, {colour.r * k + streak, colour.g * k + streak, colour.b * k + streak});
            }
    }
};

// The banner across the top, the steel frames around the black wells and
// the raised strips behind the button groups.
void carbonPlates(Canvas& c, const Steel& steel, std::uint32_t seed, const Wells& carbonWells) {
    steel.fill(c, kCarbonBanner, seed + 10, 1.08f, 0.78f);
    bevel(c, kCarbonBanner, 2, true, 60, 70);
    for (int x = 0; x < W; ++x) c.scale(x, kCarbonBanner.y1 + 1, 0.25f), c.scale(x, kCarbonBanner.y1 + 2, 0.55f);
    for (const Rect& f : {kCarbonMenuFrame, kCarbonArticleFrame}) {
        steel.fill(c, f, seed + 20 + unsigned(f.y0), 1.0f, 0.82f);
        bevel(c, f, 2, true, 54, 64);
    }
    const Rect wells[3] = {carbonWells.menu, carbonWells.article, carbonWells.track};
    for (const Rect& w : wells) {
        bevel(c, grow(w, 2), 2, false, 50, 70);
        c.fill(w, {0, 0, 0});
    }
    for (const Rect& r : carbonPanels()) {
        for (int y = r.y0 - 1; y <= r.y1 + 2; ++y)
            for (int x = r.x0 - 1; x <= r.x1 + 2; ++x) c.scale(x, y, 0.7f);
        steel.fill(c, r, seed + 30 + unsigned(r.x0), 0.86f, 0.66f);
        bevel(c, r, 1, true, 40, 50);
    }
}

// Steel plates with engraved captions.
void carbonButtons(Canvas& c, Params& p, const Letters& L, const Steel& steel, std::uint32_t seed,
                   const SkinPlan& plan) {
    const Colour face = p.colour("carbon.caption");
    for (reader::Button b : core::every<reader::Button>()) {
        const Rect r = plan.button(b);
        const Rect gap = grow(r, 1);
        for (int y = gap.y0; y <= gap.y1; ++y)
            for (int x = gap.x0; x <= gap.x1; ++x) c.scale(x, y, 0.35f);
        // Each plate's own brushing: the table's button number (1..10) in the seed.
        steel.fill(c, r, seed + 40 + static_cast<std::uint32_t>(b) + 1, 1.12f, 0.86f);
        bevel(c, r, b >= reader::Button::Music1 ? 1 : 2, true, 70, 70);
        // darkened corners round the plate off
        for (const auto& q : {std::pair{r.x0, r.y0}, std::pair{r.x1, r.y0}, std::pair{r.x0, r.y1}, std::pair{r.x1, r.y1}})
            c.scale(q.first, q.second, 0.45f);
        const Mask m = b >= reader::Button::Music1 ? miniMask(kSmall, 7, kButtonCaptions[b]) : captionMask(L, kButtonCaptions[b]);
        const int x0 = r.x0 + (r.x1 - r.x0 + 1 - m.w) / 2, y0 = r.y0 + (r.y1 - r.y0 + 1 - m.h) / 2;
        engravedText(c, m, x0, y0, face, 46);
    }
}

// The title in the intro font, set proportionally: each letter takes its
// ink width plus a gap.
Mask titleMask(const std::string& title, const IndexedImage& big) {
    Mask tm;
    tm.h = 32;
    std::vector<std::pair<int, int>> placed;  // sheet column of the ink, x in the mask
    std::vector<int> widths;
    int tw = 0;
    for (char chr : title) {
        const int code = (unsigned char)chr;
        if (chr == ' ' || code < 33 || code > 90) {
            tw += 14;
            continue;
        }
        int first = 32, last = -1;
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                if (big.pixels[std::size_t(y * big.width + (code - 32) * 32 + x)]) first = std::min(first, x), last = std::max(last, x);
        if (last < 0) continue;
        placed.push_back({(code - 32) * 32 + first, tw});
        widths.push_back(last - first + 1);
        tw += last - first + 1 + 6;
    }
    tm.w = std::max(1, tw - 6);
    tm.m.assign(std::size_t(tm.w * tm.h), 0);
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < widths[i]; ++x)
                if (big.pixels[std::size_t(y * big.width + placed[i].first + x)]) tm.m[std::size_t(y * tm.w + placed[i].second + x)] = 1;
    return tm;
}

// Title letters: chrome, with a dark engraved shadow.
void carbonTitle(Canvas& c, Params& p, const IndexedImage& big) {
    const std::string title = p.text("carbon.title");
    const Colour t0 = p.colour("carbon.titleTop"), t1 = p.colour("carbon.titleMiddle"), t2 = p.colour("carbon.titleBottom");
    const Mask tm = titleMask(title, big);
    const int tx0 = (W - tm.w) / 2, ty0 = kCarbonBanner.y0 + 3;
    auto setPix = [&](int x, int y) { return tm.at(x - tx0, y - ty0); };
    for (int y = ty0 - 2; y < ty0 + 34; ++y)
        for (int x = tx0 - 2; x < tx0 + tm.w + 3; ++x) {
            if (setPix(x, y)) continue;
            if (setPix(x - 2, y - 2) || setPix(x - 1, y - 1)) c.scale(x, y, 0.28f);
            else if (setPix(x + 1, y + 1)) c.add(x, y, 40);
        }
    for (int y = ty0; y < ty0 + 32; ++y)
        for (int x = tx0; x < tx0 + tm.w; ++x) {
            if (!setPix(x, y)) continue;
            const float t = float(y - ty0) / 29.0f;
            Colour col;
            if (t < 0.5f) {
                const float k = t / 0.5f;
                col = {t0.r + (t1.r - t0.r) * k, t0.g + (t1.g - t0.g) * k, t0.b + (t1.b - t0.b) * k};
            } else {
                const float k = (t - 0.5f) / 0.5f;
                col = {t1.r + (t2.r - t1.r) * k, t1.g + (t2.g - t1.g) * k, t1.b + (t2.b - t1.b) * k};
            }
            // a lit top-left edge on each letter stroke
            if (!setPix(x - 1, y) || !setPix(x, y - 1)) col = {col.r * 0.5f + 128, col.g * 0.5f + 128, col.b * 0.5f + 128};
            else if (!setPix(x + 1, y) || !setPix(x, y + 1)) col = {col.r * 0.55f, col.g * 0.55f, col.b * 0.6f};
            c.set(x, y, col);
        }
}

// Screws at the banner's ends and the frames' corners.
void carbonScrews(Canvas& c, Params& p, std::uint32_t seed, const Wells& carbonWells) {
    const Colour sc = p.colour("carbon.screw");
    rivet(c, 14.5f, 17.5f, 6.0f, sc, seed + 60, true);
    rivet(c, 785.5f, 17.5f, 6.0f, sc, seed + 61, true);
    const Rect& af = kCarbonArticleFrame;
    for (float sx : {float(af.x0) + 4.5f, float(carbonWells.article.x1) + 6.5f})
        for (float sy : {float(af.y0) + 4.5f, float(af.y1) - 5.5f}) rivet(c, sx, sy, 2.6f, sc, seed + 62);
    const Rect& mf = kCarbonMenuFrame;
    for (float sx : {float(mf.x0) + 4.0f, float(mf.x1) - 3.0f})
        for (float sy : {float(mf.y0) + 4.0f, float(mf.y1) - 3.0f}) rivet(c, sx, sy, 2.4f, sc, seed + 63);
}

void paintCarbon(Canvas& c, Params& p, const Letters& L, const IndexedImage& big, const SkinPlan& plan) {
    const std::uint32_t seed = std::uint32_t(p.num("carbon.seed"));
    carbonWeave(c, p, seed);
    const Steel steel{p.colour("carbon.steel"), p.num("carbon.brush")};
    carbonPlates(c, steel, seed, plan.wells);
    carbonButtons(c, p, L, steel, seed, plan);
    carbonTitle(c, p, big);
    carbonScrews(c, p, seed, plan.wells);
    // repaint the wells after the decoration
    for (const Rect& w : {plan.wells.menu, plan.wells.article, plan.wells.track}) c.fill(w, {0, 0, 0});
}

}  // namespace

bool buildSkins(const std::string& parameterPath, const IndexedImage& fontSheet, const IndexedImage& bigFont,
                IndexedImage& grunge, IndexedImage& carbon, Layout& layout, source::Problems& problems) {
    std::string text;
    return source::readText(parameterPath, text, problems) &&
           parseSkins(parameterPath, text, fontSheet, bigFont, grunge, carbon, layout, problems);
}

bool parseSkins(const std::string& parameterPath, std::string_view text, const IndexedImage& fontSheet,
                const IndexedImage& bigFont, IndexedImage& grunge, IndexedImage& carbon, Layout& layout,
                source::Problems& problems, bool paint) {
    const std::size_t before = problems.size();
    Params p{{}, {}, problems};
    if (!source::parseKeyValues(parameterPath, text, source::Separator::Blank, p.kv, problems)) return false;
    layout = Layout{};
    if (!readLayout(p, layout)) return false;
    if (!paint) return true;
    const Letters L{&fontSheet};
    Canvas a, b;
    paintGrunge(a, p, L, planOf(layout, reader::Skin::Grunge));
    paintCarbon(b, p, L, bigFont, planOf(layout, reader::Skin::Carbon));
    // What the painting never asked for is a misspelt or a stray key.
    for (const source::Entry& e : p.kv.entries)
        if (!p.read.count(e.key)) p.note(p.kv.at(e), "unknown parameter " + source::quote(e.key) + " (no skin reads it)");
    if (problems.size() != before) return false;
    quantize(a, grunge);
    quantize(b, carbon);
    return true;
}

namespace {
std::string rect(const reader::Rect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h) + "}";
}
std::string rgb(const reader::Rgb& c) {
    return "{" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + "}";
}
std::string tint(const reader::Tint& t) { return "{" + std::to_string(t.alpha) + ", " + rgb(t.colour) + "}"; }
std::string ints(std::initializer_list<int> values) {
    std::string out = "{";
    for (int v : values) out += (out.size() > 1 ? ", " : "") + std::to_string(v);
    return out + "}";
}
}  // namespace

std::string layoutSource(const Layout& layout) {
    const reader::ScreenLayout& s = layout.screen;
    const reader::ViewerLayout& v = s.viewer;
    const reader::WipeLayout& w = s.wipe;
    const reader::MenuLayout& m = s.menu;
    const reader::BarsLayout& b = s.bars;
    const reader::ScrollTravel& t = s.scroll;
    std::string out = "// Generated by artgen from assets/art/skins.txt. Do not edit.\n"
                      "#include \"reader/layout.h\"\n\nnamespace reader {\n\nconst ScreenLayout screenLayout = {\n";
    out += "    " + ints({v.top, v.bottom, v.lineHeight, v.pageLines, v.origin, v.textLeft, v.columnWidth, v.bandLeft,
                          v.bandWidth}) + ",\n";
    out += "    " + ints({w.left, w.right, w.top, w.step, w.extent}) + ",\n";
    out += "    {" + rect(m.clip) + ", " + std::to_string(m.headingCentre) + ", " + std::to_string(m.headingTop) + ", " +
           std::to_string(m.rows) + ", " + std::to_string(m.rowPitch) + ", " + ints({m.columnX[0], m.columnX[1]}) +
           ", " + std::to_string(m.textTop) + ",\n     " + rect(m.highlight) + ", " + rect(m.mark) + ", " +
           rect(m.click) + ", " + rect(m.switchBand) + ",\n     " + std::to_string(m.separatorLeft) + ", " +
           std::to_string(m.separatorWidth) + ", " + ints({m.separatorRows[0], m.separatorRows[1]}) + "},\n";
    out += "    " + ints({s.ticker.left, s.ticker.characters}) + ",\n";
    out += "    {" + rect(s.pointer.range) + ", " + rect(s.pointer.drawn) + "},\n";
    out += "    " + ints({b.left, b.pitch, b.width, b.topLimit, b.restRow, b.colourTop}) + ",\n";
    out += "    " + ints({t.gripTop, t.gripTravel, t.dragTop, t.dragTravel}) + ",\n";
    out += "    " + rect(s.problemBox) + ",\n};\n\n";
    out += "const core::EnumArray<Skin, SkinLayout> skinLayouts = {{\n";
    for (const reader::SkinLayout& l : layout.skins) {
        std::string buttons;
        for (const reader::Rect& r : l.button) buttons += (buttons.empty() ? "" : ", ") + rect(r);
        const reader::ScrollbarLayout& g = l.scrollbar;
        out += "    {{{" + buttons + "}},\n     {" + std::to_string(g.gripX) + ", " + std::to_string(g.gripW) + ", " +
               std::to_string(g.gripH) + ", " + tint(g.base) + ", " + rgb(g.light) + ", " + rect(g.track) + "},\n     " +
               std::to_string(l.textBottom) + ", " + std::to_string(l.tickerRow) + ", " + std::to_string(l.wipeHeight) +
               ", " + std::to_string(l.barShift) + ", " + tint(l.selected) + ", " + rgb(l.glow) + ",\n     {";
        char colour[16];
        for (int i = 0; i < 16; ++i) {
            std::snprintf(colour, sizeof colour, "%s0x%06Xu", i == 0 ? "" : ", ", static_cast<unsigned>(l.barColour[i]));
            out += colour;
        }
        out += "}},\n";
    }
    out += "}};\n\n}  // namespace reader\n";
    return out;
}

}  // namespace artgen
