/*
 * Clears, copies, fills and tints pixels in the caller's buffers, without clipping or kept state.
 */
#include "core/screen.h"

#include <cstring>

namespace core {

void clearScreen(ScreenBuffer& buffer) { std::memset(buffer.pixels, 0, sizeof buffer.pixels); }

void copyScreen(const ScreenBuffer& source, ScreenBuffer& destination) {
    std::memcpy(destination.pixels, source.pixels, sizeof destination.pixels);
}

// A span past column 799 would run on into the next row; n below 1 writes nothing.
void fillSpan(ScreenBuffer& target, int x, int y, int n, std::uint32_t colour) {
    std::uint32_t* p = target.pixels + y * kScreenWidth + x;
    for (int i = 0; i < n; ++i) p[i] = colour;
}

void blendRect(ScreenBuffer& target, const Rect& rect, const Tint& tint) {
    const int x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    const std::uint32_t a = static_cast<std::uint32_t>(tint.alpha);
    // The weights add up to 256, so no channel's sum exceeds 255 * 256 or carries into its
    // neighbour: white at alpha 255 over black gives 65025 >> 8 = 254.
    const std::uint32_t na = 256u - a;
    const std::uint32_t s = static_cast<std::uint32_t>(tint.colour.red) * 65536u +
                            static_cast<std::uint32_t>(tint.colour.green) * 256u +
                            static_cast<std::uint32_t>(tint.colour.blue);
    // Source terms are the same for every pixel.
    const std::uint32_t srb = (s & 0xFF00FFu) * a;
    const std::uint32_t sg = (s & 0x00FF00u) * a;
    for (int row = y; row <= y + h; ++row) {
        std::uint32_t* p = target.pixels + row * kScreenWidth + x;
        for (int i = 0; i <= w; ++i) {
            const std::uint32_t d = p[i];
            // Red and blue share one multiplication, each growing into the empty byte above it;
            // the mask drops the fractions.
            const std::uint32_t rb = (srb + (d & 0xFF00FFu) * na) & 0xFF00FF00u;
            const std::uint32_t g = (sg + (d & 0x00FF00u) * na) & 0x00FF0000u;
            p[i] = (rb | g) >> 8;
        }
    }
}

}  // namespace core
