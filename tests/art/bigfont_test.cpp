// The 32 x 32 intro font as compiled in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/assets.h"

namespace {

// The sheet is one row of 59 cells (codes 32 to 90), 59 * 32 = 1888 pixels wide. 'A' is 65, so its
// cell starts at column 33 * 32 = 1056. Nothing is range-checked: an x of 32 would read the next
// glyph, and a code outside 32 to 90 lands in a wrong row or outside the array.
int px(int code, int x, int y) { return bigFontSheet[y * 1888 + (code - 32) * 32 + x]; }

bool emptyCell(int code) { return code == ' ' || code == '#' || code == '<' || code == '>' || code == '@'; }

TEST(BigFont, OnlyBlackAndWhiteIndices) {
    for (int i = 0; i < 1888 * 32; ++i) ASSERT_TRUE(bigFontSheet[i] == 0 || bigFontSheet[i] == 255) << "pixel " << i;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(bigFontPalette[k], 0);
        EXPECT_EQ(bigFontPalette[255 * 3 + k], 255);
    }
}

// The drawable area is 15 x 15 blocks. Block bx covers columns 1 + 2 * bx and the next one, so
// block 14 ends at column 30 and columns 0 and 31 stay free. Block row 14 ends at row 29, which
// leaves rows 30 and 31 free. Because this holds, the later tests can read one pixel per block.
TEST(BigFont, GlyphsAreTwoByTwoBlocksInsideTheirCells) {
    for (int code = 32; code <= 90; ++code) {
        for (int y = 0; y < 32; ++y) {
            EXPECT_EQ(px(code, 0, y), 0) << char(code);
            EXPECT_EQ(px(code, 31, y), 0) << char(code);
        }
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(px(code, x, 30), 0) << char(code);
            EXPECT_EQ(px(code, x, 31), 0) << char(code);
        }
        for (int by = 0; by < 15; ++by)
            for (int bx = 0; bx < 15; ++bx) {
                const int v = px(code, 1 + 2 * bx, 2 * by);
                EXPECT_EQ(px(code, 2 + 2 * bx, 2 * by), v) << char(code);
                EXPECT_EQ(px(code, 1 + 2 * bx, 2 * by + 1), v) << char(code);
                EXPECT_EQ(px(code, 2 + 2 * bx, 2 * by + 1), v) << char(code);
            }
    }
}

TEST(BigFont, ListedCellsEmptyAllOthersDrawnAndDistinct) {
    std::vector<std::vector<int>> seen;
    for (int code = 32; code <= 90; ++code) {
        std::vector<int> c;
        int ink = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) c.push_back(px(code, x, y)), ink += px(code, x, y) != 0;
        if (emptyCell(code)) {
            EXPECT_EQ(ink, 0) << "'" << char(code) << "' must stay empty";
            // Blank cells stay out of seen; they are equal to one another and would be reported as
            // repeated glyphs.
            continue;
        }
        EXPECT_GT(ink, 0) << "'" << char(code) << "' has no glyph";
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NE(seen[i], c) << "'" << char(code) << "' repeats a glyph";
        seen.push_back(c);
    }
}

TEST(BigFont, StrokesAreAtLeastTwoBlocksThick) {
    // bold: every set block of a capital or digit lies in a 2 x 2 square of set blocks
    auto on = [](char ch, int bx, int by) {
        // Blocks outside the grid count as unset, so a square hanging over the border fails
        // instead of reading a neighbouring glyph.
        return bx >= 0 && by >= 0 && bx < 15 && by < 15 && px(ch, 1 + 2 * bx, 2 * by) != 0;
    };
    for (const char ch : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        int thin = 0;
        for (int by = 0; by < 15; ++by)
            for (int bx = 0; bx < 15; ++bx) {
                if (!on(ch, bx, by)) continue;
                bool square = false;
                // The block can be any corner of a 2 x 2 square, so all four squares are tried; dx
                // and dy shift the square's top left corner.
                for (int dy = -1; dy <= 0; ++dy)
                    for (int dx = -1; dx <= 0; ++dx)
                        square = square || (on(ch, bx + dx, by + dy) && on(ch, bx + dx + 1, by + dy) &&
                                            on(ch, bx + dx, by + dy + 1) && on(ch, bx + dx + 1, by + dy + 1));
                thin += !square;
            }
        EXPECT_LE(thin, 2) << ch << " has hairline blocks";
    }
}

// Parts of a glyph: groups of set blocks that touch, corners included.
int parts(char ch) {
    bool seen[15][15] = {};
    auto on = [&](int bx, int by) { return bx >= 0 && by >= 0 && bx < 15 && by < 15 && px(ch, 1 + 2 * bx, 2 * by) != 0; };
    int n = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            if (!on(x, y) || seen[y][x]) continue;
            ++n;
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[y][x] = true;
            while (!todo.empty()) {
                // The pair is copied before pop_back, since the push_back below may move the
                // vector's storage.
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                // The bounds test inside on() has to come before seen is indexed, as cx + dx may
                // be -1 or 15. Marking a block when it is pushed keeps it from being queued twice.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (on(cx + dx, cy + dy) && !seen[cy + dy][cx + dx]) {
                            seen[cy + dy][cx + dx] = true;
                            todo.push_back({cx + dx, cy + dy});
                        }
            }
        }
    return n;
}

TEST(BigFont, SignsReadAsThemselves) {
    // the brackets are mirror images, so ')' curves at both ends like '(' and
    // is no J; the rings of '%' stand apart from its stroke
    for (int by = 0; by < 15; ++by)
        for (int bx = 0; bx < 15; ++bx)
            EXPECT_EQ(px('(', 1 + 2 * bx, 2 * by), px(')', 1 + 2 * (14 - bx), 2 * by)) << "block " << bx << "," << by;
    // Diagonal contact joins parts, so the rings need a clear gap from the stroke at the corners
    // too.
    EXPECT_EQ(parts('%'), 3);
    // every other sign and letter is one piece, except those made of several
    for (const char ch : std::string("&()+-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        EXPECT_EQ(parts(ch), 1) << ch;
}

}  // namespace
