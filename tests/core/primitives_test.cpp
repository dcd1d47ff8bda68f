/*
 * Checks the drawing primitives that work directly on a ScreenBuffer: blending a rectangle,
 * filling a span, copying and clearing. The tests share one buffer, so each sets or clears the
 * pixels it relies on before drawing. Results are then read back through at() and compared with
 * fixed values.
 */
#include <gtest/gtest.h>

#include "core/screen.h"

using namespace core;

namespace {

ScreenBuffer screen;  // the buffer the primitives draw into

std::uint32_t rgb(int r, int g, int b) { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }

TEST(BlendRect, KnownResultsOverBlackWhiteAndFullAlpha) {
    struct Case {
        std::uint32_t under;
        int alpha, r, g, b;
        std::uint32_t expected;
    } cases[] = {
        {0x000000, 80, 100, 150, 250, rgb(31, 46, 78)},
        {0xFFFFFF, 80, 100, 150, 250, rgb(206, 222, 253)},
        {0x000000, 255, 255, 255, 255, rgb(254, 254, 254)},  // alpha 255 is not quite opaque
        {0x123456, 0, 200, 10, 99, 0x123456},                // alpha 0 changes nothing
        {0xFF123456, 0, 200, 10, 99, 0x123456},              // the top byte is dropped
        {0xAB000000, 80, 100, 150, 250, rgb(31, 46, 78)},    // and has no influence
    };
    for (const auto& c : cases) {
        screen.at(10, 10) = c.under;
        // Width and height 0 still cover one pixel. The expected values fit (under * (256 - alpha)
        // + colour * alpha) / 256 with the fraction dropped: green over white is (255 * 176 + 150
        // * 80) / 256 = 222. Dividing the two products separately would give 175 + 46 = 221.
        blendRect(screen, {10, 10, 0, 0}, {c.alpha, {c.r, c.g, c.b}});
        EXPECT_EQ(screen.at(10, 10), c.expected) << std::hex << c.under << " alpha " << std::dec << c.alpha;
    }
}

TEST(BlendRect, CoversTheClosedRectangleOnly) {
    clearScreen(screen);
    blendRect(screen, {100, 50, 8, 19}, {128, {255, 255, 255}});
    int changed = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (screen.at(x, y) != 0) {
                ++changed;
                EXPECT_TRUE(x >= 100 && x <= 108 && y >= 50 && y <= 69) << x << "," << y;
            }
    // Both ends belong to the rectangle, so width 8 and height 19 touch 9 columns and 20 rows.
    EXPECT_EQ(changed, 9 * 20);
    clearScreen(screen);
    blendRect(screen, {0, 0, 0, 0}, {200, {255, 0, 0}});
    EXPECT_NE(screen.at(0, 0), 0u);
    EXPECT_EQ(screen.at(1, 0), 0u);
    EXPECT_EQ(screen.at(0, 1), 0u);
}

TEST(Primitives, FillCopyClear) {
    clearScreen(screen);
    // The third number is a count, not an end column: 750 pixels from 20 finish at 769.
    fillSpan(screen, 20, 300, 750, 0xFF00FF);
    EXPECT_EQ(screen.at(19, 300), 0u);
    EXPECT_EQ(screen.at(20, 300), 0xFF00FFu);
    EXPECT_EQ(screen.at(769, 300), 0xFF00FFu);
    EXPECT_EQ(screen.at(770, 300), 0u);
    static ScreenBuffer other;
    copyScreen(screen, other);
    EXPECT_EQ(other.at(400, 300), 0xFF00FFu);
    clearScreen(screen);
    for (int i = 0; i < kScreenWords; i += 997) EXPECT_EQ(screen.pixels[i], 0u);
}

}  // namespace
