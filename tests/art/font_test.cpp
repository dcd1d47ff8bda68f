// The 9 x 12 reader font as compiled in: layout of the sheet, the shades it
// may use, distinct glyphs, and box drawing that joins across cells.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "assets/assets.h"

namespace {

// Codes 32 to 255 need 224 cells of 9 columns after one spare column, so glyphs take columns 1 to
// 2016 and the rest of each row stays unused.
constexpr int kSheetW = 2048;

// Gives the palette index of one glyph pixel. Face 1 starts at sheet row 0 and any other face
// value at row 14; code 65 starts at column (65 - 32) * 9 + 1 = 298. Nothing is range checked, so
// callers keep code in 32..255, x in 0..8 and y in 0..11.
int px(int code, int face, int x, int y) {
    const int sx = (code - 32) * 9 + 1, sy = face == 1 ? 0 : 14;
    return fontSheet[(sy + y) * kSheetW + sx + x];
}
// Flattens a cell row by row: pixel (x, y) lands at index y * 9 + x, so two cells compare as plain
// vectors.
std::vector<int> cell(int code, int face) {
    std::vector<int> c;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 9; ++x) c.push_back(px(code, face, x, y));
    return c;
}
// Counts pixels of any nonzero index, so a faint smoothing shade weighs as much as a full one.
int inkCount(int code, int face) {
    int n = 0;
    for (int v : cell(code, face)) n += v != 0;
    return n;
}

TEST(FontSheet, SpareRowsAndColumnsAreEmpty) {
    // These are the two-row gaps below each 12-row face, since the second face starts at row 14.
    for (int y : {12, 13, 26, 27})
        for (int x = 0; x < kSheetW; ++x) ASSERT_EQ(fontSheet[y * kSheetW + x], 0) << "row " << y << " x " << x;
    for (int y = 0; y < 28; ++y) {
        ASSERT_EQ(fontSheet[y * kSheetW], 0) << "column 0, row " << y;
        // Code 255 starts at column 223 * 9 + 1 = 2008 and ends at 2016, so 2017 is the first
        // column that belongs to no glyph.
        for (int x = 2017; x < kSheetW; ++x) ASSERT_EQ(fontSheet[y * kSheetW + x], 0) << "x " << x << " row " << y;
    }
}

TEST(FontSheet, SpaceAnd255AreEmptyEveryOtherCodeHasInk) {
    for (int face = 1; face <= 2; ++face) {
        EXPECT_EQ(inkCount(32, face), 0);
        EXPECT_EQ(inkCount(255, face), 0);
        for (int code = 33; code <= 254; ++code) EXPECT_GT(inkCount(code, face), 0) << "code " << code << " face " << face;
    }
}

TEST(FontSheet, PaletteHoldsTheListedShades) {
    const int listed[12][3] = {{0, 0, 0},       {132, 130, 132}, {252, 2, 252},  {196, 194, 196},
                               {68, 66, 68},    {188, 190, 188}, {252, 254, 252}, {100, 98, 68},
                               {28, 30, 28},    {132, 134, 132}, {212, 210, 212}, {84, 82, 84}};
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(fontPalette[3 * i + k], listed[i][k]) << "entry " << i;
}

TEST(FontSheet, UsesOnlyGreyShadesOfThePalette) {
    // indices 2 (magenta) and 7 (olive) would tint the glyphs; everything
    // beyond 11 is not a font shade at all
    const std::set<int> allowed = {0, 1, 3, 4, 5, 6, 8, 9, 10, 11};
    // Kept apart per face so that a failure names the face, and because the thin face has a
    // further check of its own.
    std::set<int> face1, face2;
    for (int code = 33; code <= 254; ++code) {
        for (int v : cell(code, 1)) face1.insert(v);
        for (int v : cell(code, 2)) face2.insert(v);
    }
    for (int v : face1) EXPECT_TRUE(allowed.count(v)) << "face 1 uses " << v;
    for (int v : face2) EXPECT_TRUE(allowed.count(v)) << "face 2 uses " << v;
    // Index 0 from the empty pixels is in the set too, so three means at least two different inks.
    EXPECT_GE(face2.size(), 3u) << "the thin face needs intermediate shades for its smoothed edges";
}

struct FaceCase {
    int face;
};
class EachFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(EachFace, EveryPrintableCodeLooksDifferent) {
    const int face = GetParam().face;
    // Codes 32 and 255 stay out because both are blank and would compare equal. The comparison
    // uses palette indices, so two glyphs of the same shape but different shading count as
    // different.
    for (int a = 33; a <= 254; ++a)
        for (int b = a + 1; b <= 254; ++b) EXPECT_NE(cell(a, face), cell(b, face)) << "codes " << a << " and " << b;
}

INSTANTIATE_TEST_SUITE_P(Faces, EachFace, ::testing::Values(FaceCase{1}, FaceCase{2}),
                         [](const ::testing::TestParamInfo<FaceCase>& i) { return i.param.face == 1 ? "Bold" : "Thin"; });

TEST(FontSheet, BoldStrokesAreTwoPixelsWideThinOnesLighter) {
    for (int code = 33; code <= 126; ++code) {
        int lone = 0;
        // A lone pixel has no ink directly left or right of it. The x > 0 and x < 8 guards keep
        // the lookup inside the cell; without them the neighbouring glyph's ink could hide a thin
        // stroke at the border.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 9; ++x)
                if (px(code, 1, x, y) && !(x > 0 && px(code, 1, x - 1, y)) && !(x < 8 && px(code, 1, x + 1, y))) ++lone;
        EXPECT_EQ(lone, 0) << "code " << code << " has one-pixel-wide columns in the bold face";
        // Counts just index 6, the brightest grey, in the thin face and compares it with all the
        // ink of the bold one.
        int full = 0;
        for (int v : cell(code, 2)) full += v == 6;
        EXPECT_LT(full, inkCount(code, 1)) << "code " << code;
    }
}

// Arms of the box-drawing codes: up, down, left, right (0 none, 1 single, 2 double).
struct Box {
    int code;
    int up, down, left, right;
};
constexpr Box kBoxes[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// Reduces one outer row or column of a cell to ink or no ink, so joins are judged by position and
// not by shade. Sides 'l' and 'r' give 12 entries, 't' and 'b' give 9.
std::vector<bool> edge(int code, int face, char side) {
    std::vector<bool> e;
    if (side == 'l' || side == 'r')
        for (int y = 0; y < 12; ++y) e.push_back(px(code, face, side == 'l' ? 0 : 8, y) != 0);
    else
        for (int x = 0; x < 9; ++x) e.push_back(px(code, face, x, side == 't' ? 0 : 11) != 0);
    return e;
}

TEST_P(EachFace, BoxDrawingLinesContinueIntoEveryNeighbour) {
    const int face = GetParam().face;
    for (const Box& a : kBoxes)
        for (const Box& b : kBoxes) {
            // Only arms of equal weight have to meet: 0xC4 followed by 0xB4 is single to single
            // and is compared, while a single arm facing a double one is skipped. A code is also
            // paired with itself, which covers long straight lines.
            if (a.right && a.right == b.left) {
                EXPECT_EQ(edge(a.code, face, 'r'), edge(b.code, face, 'l')) << a.code << " then " << b.code;
            }
            if (a.down && a.down == b.up) {
                EXPECT_EQ(edge(a.code, face, 'b'), edge(b.code, face, 't')) << a.code << " above " << b.code;
            }
        }
    // an arm reaches its cell edge; a missing arm leaves that edge empty
    for (const Box& a : kBoxes) {
        for (auto [arm, side] : {std::pair{a.up, 't'}, std::pair{a.down, 'b'}, std::pair{a.left, 'l'}, std::pair{a.right, 'r'}}) {
            int ink = 0;
            for (bool v : edge(a.code, face, side)) ink += v;
            if (arm == 0) EXPECT_EQ(ink, 0) << "code " << a.code << " side " << side;
            else EXPECT_GT(ink, 0) << "code " << a.code << " side " << side;
        }
    }
}

TEST_P(EachFace, ShadesAreDitherPatternsThatTileAcrossCells) {
    const int face = GetParam().face;
    // Starting from zero also demands that the first shade, 0xB0, has some ink.
    int previous = 0;
    for (int code : {0xB0, 0xB1, 0xB2}) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 9; ++x) {
                const int v = px(code, face, x, y);
                ASSERT_TRUE(v == 0 || v == 6) << "code " << code << " pixel " << x << "," << y << " is a flat tone " << v;
                // 9 x 12 cells hold whole periods of 3 columns and 6 rows
                if (x < 6) {
                    ASSERT_EQ(v, px(code, face, x + 3, y)) << "code " << code << " column " << x;
                }
                if (y < 6) {
                    ASSERT_EQ(v, px(code, face, x, y + 6)) << "code " << code << " row " << y;
                }
            }
        EXPECT_GT(inkCount(code, face), previous) << "code " << code << " is not darker than the one before";
        previous = inkCount(code, face);
    }
}

TEST_P(EachFace, BlocksFillTheCellWithoutGaps) {
    const int face = GetParam().face;
    // 108 is 9 * 12, the whole cell.
    EXPECT_EQ(inkCount(0xDB, face), 108);
    for (auto [a, b] : {std::pair{0xDF, 0xDC}, std::pair{0xDD, 0xDE}}) {
        const std::vector<int> ca = cell(a, face), cb = cell(b, face);
        // Exactly one of the two codes may have ink at a pixel, so the halves neither overlap nor
        // leave a gap between them.
        for (std::size_t i = 0; i < 108; ++i) EXPECT_NE(ca[i] != 0, cb[i] != 0) << "codes " << a << "/" << b << " pixel " << i;
    }
}

}  // namespace
