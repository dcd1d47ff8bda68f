// The 800 x 600 true-colour screen buffer and the generic primitives that
// draw into a buffer. Pixel (x, y) is word y * 800 + x, colours 0x00RRGGBB.
#pragma once

#include <cstdint>

namespace core {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kScreenWords = kScreenWidth * kScreenHeight;

struct ScreenBuffer {
    alignas(64) std::uint32_t pixels[kScreenWords];

    std::uint32_t& at(int x, int y) { return pixels[y * kScreenWidth + x]; }
    std::uint32_t at(int x, int y) const { return pixels[y * kScreenWidth + x]; }
};

// A rectangle of the screen: corner (x, y), width w and height h. Drawn, it
// covers columns x..x+w and rows y..y+h, both ends included ((w + 1) x
// (h + 1) pixels); a point is on it when it lies strictly inside.
struct Rect {
    int x, y, w, h;

    constexpr bool contains(int px, int py) const { return px > x && px < x + w && py > y && py < y + h; }
    constexpr Rect moved(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
};

// A colour by its components, 0..255 each.
struct Rgb {
    int red, green, blue;
};

// A translucent colour: weight alpha 0..255 for the colour, 256 - alpha
// for what lies under it.
struct Tint {
    int alpha;
    Rgb colour;
};

// --- Primitives (every one writes only the buffer it is given) ------------
void clearScreen(ScreenBuffer& buffer);
void copyScreen(const ScreenBuffer& source, ScreenBuffer& destination);
// n words of colour from (x, y) going right. The caller keeps x + n within
// the row.
void fillSpan(ScreenBuffer& target, int x, int y, int n, std::uint32_t colour);
// The tint over the pixels the rectangle covers. The caller keeps them inside.
void blendRect(ScreenBuffer& target, const Rect& rect, const Tint& tint);

}  // namespace core
