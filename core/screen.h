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

// --- Primitives (every one writes only the buffer it is given) ------------
void clearScreen(ScreenBuffer& buffer);
void copyScreen(const ScreenBuffer& source, ScreenBuffer& destination);
// n words of colour from (x, y) going right. The caller keeps x + n within
// the row.
void fillSpan(ScreenBuffer& target, int x, int y, int n, std::uint32_t colour);
// Translucent rectangle covering columns x..x+w and rows y..y+h (inclusive),
// weights alpha and 256 - alpha. The caller keeps it inside.
void blendRect(ScreenBuffer& target, int x, int y, int w, int h, int alpha, int red, int green, int blue);

}  // namespace core
