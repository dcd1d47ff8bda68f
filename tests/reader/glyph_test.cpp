// The font ramps, both glyph forms, bands and the two article passes.
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "reader_support.h"

namespace {

// Each test starts from a fresh reader, draws into the global screen and reads pixels back. Most
// first fill the screen with a marker colour or copy the skin's background, so that a pixel left
// alone can be told from a painted one. Expected values come from the rt helpers for the synthetic
// font, the skins and the cycling colours, or from tables written here. The article tests also set
// the global viewer and reader::state before calling the drawing code, which reads its article,
// scroll offset, skin and time from there.
struct RendererTest : ::testing::Test {
    std::unique_ptr<display::HeadlessPlatform> h;
    void SetUp() override { h = rt::freshReader(); }
    void fill(std::uint32_t colour) {
        for (std::uint32_t& p : screen.pixels) p = colour;
    }
    // Pixels of the 9 x 12 cell at (x, y) that differ from colour.
    int changedInCell(int x, int y, std::uint32_t colour) {
        int n = 0;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 9; ++j) n += screen.at(x + j, y + i) != colour;
        return n;
    }
};

TEST_F(RendererTest, BrightestShadeGivesTheListedColourForEveryRamp) {
    // Indexed by colour number. Entry 0 is a filler, as the loop starts at 1, and colour 31 is
    // tested separately below because it is black in every shade.
    static const int expected[31][3] = {
        {0, 0, 0},       {252, 254, 252}, {168, 169, 168}, {126, 127, 126}, {252, 0, 0},    {168, 0, 0},
        {126, 0, 0},     {0, 254, 0},     {0, 169, 0},     {0, 127, 0},     {0, 0, 252},    {0, 0, 168},
        {0, 0, 126},     {252, 254, 0},   {168, 169, 0},   {126, 127, 0},   {0, 254, 252},  {0, 169, 168},
        {0, 127, 126},   {252, 0, 252},   {168, 0, 168},   {126, 0, 126},   {252, 178, 76}, {168, 118, 50},
        {126, 89, 38},   {76, 178, 252},  {50, 118, 168},  {38, 89, 126},   {176, 254, 176}, {118, 169, 118},
        {88, 127, 88}};
    for (int k = 1; k <= 30; ++k) {
        // Packed as 0xRRGGBB: colour 22 with 252, 178, 76 becomes 0xFCB24C.
        const std::uint32_t want =
            static_cast<std::uint32_t>(expected[k][0] << 16 | expected[k][1] << 8 | expected[k][2]);
        EXPECT_EQ(rampColour(6, k), want) << "colour " << k;
    }
    // Every value a shade byte can take is tried. Shade 0 being black in each ramp is what gives
    // opaque glyphs their black background.
    for (int s = 0; s < 256; ++s) {
        EXPECT_EQ(rampColour(s, 31), 0u) << "colour 31 is black, shade " << s;
        for (int k = 1; k <= 31; ++k) ASSERT_EQ(rampColour(0, k), 0u) << "shade 0 is black, colour " << k;
    }
}

TEST_F(RendererTest, RampsOfTheRealFontPaletteWhenPresent) {
    bool present = false;
    // 256 entries of three bytes. A palette of nothing but zeros counts as not embedded, and the
    // test is skipped.
    for (int i = 0; i < 768; ++i) present |= fontPalette[i] != 0;
    if (!present) GTEST_SKIP() << "font palette not embedded yet";
    // Builds the ramps from the embedded sheet and palette. The three colours checked equal
    // entries 1, 22 and 30 of the table in the test above.
    buildFontFrom(fontSheet, fontPalette);
    EXPECT_EQ(rampColour(6, 1), 0xFCFEFCu);
    EXPECT_EQ(rampColour(6, 22), 0xFCB24Cu);
    EXPECT_EQ(rampColour(6, 30), 0x587F58u);
}

TEST_F(RendererTest, GlyphsThatDrawNothing) {
    struct Case {
        const char* what;
        int code, face, colour;
        bool opaque;
        int changed;  // pixels of the cell that change
    };
    // The whole cell, 9 x 12 pixels.
    const int full = 108;
    // Empty cells, spaces and control codes leave the background alone even in the opaque form.
    // Code 255 differs: opaque, it blackens its cell. Faces other than 1 and 2 and colours outside
    // 1 to 31 draw nothing in either form.
    const Case cases[] = {
        {"empty cell, transparent", 0, 1, 2, false, 0},   {"empty cell, opaque", 0, 1, 2, true, 0},
        {"space, transparent", ' ', 1, 2, false, 0},      {"space, opaque", ' ', 1, 2, true, 0},
        {"control code, transparent", 31, 1, 2, false, 0}, {"control code, opaque", 31, 1, 2, true, 0},
        {"face 0", 'A', 0, 2, false, 0},                  {"face 3", 'A', 3, 2, true, 0},
        {"colour 0", 'A', 1, 0, false, 0},                {"colour 32", 'A', 2, 32, true, 0},
        {"code 255, transparent", 255, 1, 2, false, 0},   {"code 255, opaque paints its cell", 255, 1, 2, true, full},
        {"letter, opaque paints its cell", 'A', 2, 5, true, full},
    };
    for (const Case& c : cases) {
        // The cell at row 300 lies well inside the rows the opaque form is clipped to, so a count
        // of 0 comes from the glyph and not from clipping.
        fill(0x123456);
        if (c.opaque)
            drawGlyphOpaque(screen, static_cast<std::uint8_t>(c.code), 100, 300, c.face, c.colour);
        else
            drawGlyphClipped(screen, static_cast<std::uint8_t>(c.code), 100, 300, {0, 0, 799, 599}, c.face, c.colour);
        EXPECT_EQ(changedInCell(100, 300, 0x123456), c.changed) << c.what;
    }
    // Code 255's opaque cell is black.
    fill(0x123456);
    drawGlyphOpaque(screen, 255, 100, 300, 1, 2);
    EXPECT_EQ(screen.at(104, 305), 0u);
}

TEST_F(RendererTest, GlyphPixelsComeFromTheRampsAndBackgroundShowsThroughTransparently) {
    for (int face = 1; face <= 2; ++face)
        for (int colour : {1, 17, 31})
            for (bool opaque : {false, true}) {
                fill(0x123456);
                const int q = 'Q';
                if (opaque)
                    drawGlyphOpaque(screen, q, 200, 300, face, colour);
                else
                    drawGlyphClipped(screen, q, 200, 300, {0, 0, 799, 599}, face, colour);
                for (int i = 0; i < 12; ++i)
                    for (int j = 0; j < 9; ++j) {
                        // A shade of 0 is background: the transparent form skips it, the opaque
                        // form paints it black. With colour 31 the ink is black as well, so in
                        // that case only the transparent form shows the letter's shape.
                        const int v = rt::syntheticShade(q, face, i, j);
                        const std::uint32_t want =
                            v == 0 && !opaque ? 0x123456u : (v == 0 ? 0u : rampColour(v, colour));
                        ASSERT_EQ(screen.at(200 + j, 300 + i), want)
                            << "face " << face << " colour " << colour << " opaque " << opaque << " at " << j << "," << i;
                    }
            }
}

TEST_F(RendererTest, ClippingOfBothForms) {
    // Transparent: only inside the inclusive rectangle.
    fill(0x123456);
    // The last two numbers of the rectangle are added to the first two to give the last column and
    // row: 103 + 2 = 105 and 104 + 3 = 107. That is why {0, 0, 799, 599} stands for the whole
    // screen.
    drawGlyphClipped(screen, 'W', 100, 100, {103, 104, 2, 3}, 1, 1);  // columns 103..105, rows 104..107
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j) {
            const bool inside = 100 + j >= 103 && 100 + j <= 105 && 100 + i >= 104 && 100 + i <= 107;
            const bool ink = rt::syntheticShade('W', 1, i, j) != 0;
            EXPECT_EQ(screen.at(100 + j, 100 + i) != 0x123456u, inside && ink) << j << "," << i;
        }
    // Opaque: rows 193..569 only, whatever the column.
    for (int y : {185, 190, 560, 565}) {
        fill(0x123456);
        // With the top at 190 the glyph's rows 0 to 2 are cut and row 3 lands on 193. With the top
        // at 565 rows 0 to 4 show, the last on 569. Being opaque, the cell changes at column 4
        // whether or not there is ink.
        drawGlyphOpaque(screen, 'W', 0, y, 1, 1);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(screen.at(4, y + i) != 0x123456u, y + i >= 193 && y + i <= 569) << "top " << y << " row " << i;
    }
}

TEST_F(RendererTest, DrawTextAdvancesNinePixelsAndClips) {
    fill(0x123456);
    drawText(screen, "AB", 300, 100, {0, 0, 799, 599}, 1, 3);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j) {
            EXPECT_EQ(screen.at(300 + j, 100 + i) != 0x123456u, rt::syntheticShade('A', 1, i, j) != 0);
            EXPECT_EQ(screen.at(309 + j, 100 + i) != 0x123456u, rt::syntheticShade('B', 1, i, j) != 0);
        }
    fill(0x123456);
    // The rectangle cuts through letters at both ends: A covers columns 140 to 148 and shows from
    // 146, C covers 158 to 166 and stops after 160. The loops check that nothing is painted
    // outside these columns.
    drawText(screen, "ABCDEFGH", 140, 100, {146, 0, 14, 599}, 1, 3);  // columns 146..160
    for (int x = 0; x < 800; ++x)
        for (int y = 100; y < 112; ++y)
            if (x < 146 || x > 160) {
                ASSERT_EQ(screen.at(x, y), 0x123456u) << x;
            }
}

TEST_F(RendererTest, StaticBandModes) {
    // Indexed by mode, with entry 0 unused. A band is three rows high: the full colour on the row
    // given and a dimmer one above and below.
    const std::uint32_t centre[8] = {0, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    const std::uint32_t edge[8] = {0, 0x888888, 0x880000, 0x008800, 0x000088, 0x888800, 0x008888, 0x880088};
    for (int mode = 1; mode <= 7; ++mode) {
        fill(0x123456);
        drawBand(screen, 300, 20, 750, mode);
        // 750 pixels from column 20 end at 769, so 19 and 770 must stay untouched.
        for (int x : {20, 400, 769}) {
            EXPECT_EQ(screen.at(x, 299), edge[mode]);
            EXPECT_EQ(screen.at(x, 300), centre[mode]);
            EXPECT_EQ(screen.at(x, 301), edge[mode]);
        }
        EXPECT_EQ(screen.at(19, 300), 0x123456u);
        EXPECT_EQ(screen.at(770, 300), 0x123456u);
        EXPECT_EQ(screen.at(400, 298), 0x123456u);
        EXPECT_EQ(screen.at(400, 302), 0x123456u);
    }
    // Modes outside 1 to 8 draw nothing. Mode 8 is the cycling band, tested below.
    for (int mode : {0, -1, 9, 12}) {
        fill(0x123456);
        drawBand(screen, 300, 20, 750, mode);
        EXPECT_EQ(screen.at(400, 300), 0x123456u) << mode;
    }
}

TEST_F(RendererTest, CyclingBandIsBitIdenticalToTheSineFormula) {
    // Integer, fractional, small and large times, several frames running.
    std::vector<double> times;
    double t = 0;
    for (int i = 0; i < 400; ++i) {
        times.push_back(t);
        // Uneven steps, so that successive times have varying fractions.
        t += 4.1666666667 + (i % 7) * 0.37;
    }
    // Times of long runs, spread over ten days of reader time.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 600; ++i) {
        // A fixed seed and wrapping 64-bit arithmetic give the same times in each run. The top 53
        // bits divided by 2 to the 53rd lie in [0, 1), which is then stretched to 2.16e8 time
        // units.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        times.push_back(static_cast<double>(seed >> 11) / 9007199254740992.0 * 2.16e8);
    }
    // The last value is beyond 2 to the 53rd, where a double can no longer hold odd whole numbers.
    // The result must still match the formula there.
    for (double big : {1e5, 123456.789, 2.5e6 + 0.5, 9.87654321e7, 3e12, 1e14, 1e16}) times.push_back(big);
    for (double time : times) {
        reader::state.time = time;
        // Must follow the change of time, since the colours are made for the time the state holds
        // at this call.
        updateBandColours();
        fill(0x123456);
        drawBand(screen, 300, 20, 750, 8);
        // The second band starts elsewhere and is shorter. Its colours count from its own left
        // end, not from the screen's, and it stops at column 650, as the check of column 651
        // confirms.
        drawBand(screen, 57, 144, 507, 8);
        for (int k = 0; k < 750; ++k) {
            ASSERT_EQ(screen.at(20 + k, 300), rt::mode8Reference(time, k, true)) << "time " << time << " k " << k;
            ASSERT_EQ(screen.at(20 + k, 299), rt::mode8Reference(time, k, false)) << "time " << time << " k " << k;
            ASSERT_EQ(screen.at(20 + k, 301), rt::mode8Reference(time, k, false)) << "time " << time << " k " << k;
        }
        for (int k = 0; k < 507; ++k) ASSERT_EQ(screen.at(144 + k, 57), rt::mode8Reference(time, k, true));
        for (int k : {0, 1, 749}) {
            ASSERT_EQ(cyclingColour(time, k, true), rt::mode8Reference(time, k, true));
            ASSERT_EQ(cyclingColour(time, k, false), rt::mode8Reference(time, k, false));
        }
        EXPECT_EQ(screen.at(651, 57), 0x123456u);
    }
}

TEST_F(RendererTest, CyclingBandTravelsLeftOnePixelPerTimeUnit) {
    for (double time : {0.0, 17.0, 5000.0}) {
        reader::state.time = time;
        updateBandColours();
        drawBand(screen, 300, 20, 750, 8);
        // Copies the 750 centre pixels of the band, columns 20 to 769 of row 300, before the
        // second drawing overwrites them.
        std::vector<std::uint32_t> before(screen.pixels + 300 * 800 + 20, screen.pixels + 300 * 800 + 770);
        reader::state.time = time + 1;
        updateBandColours();
        drawBand(screen, 300, 20, 750, 8);
        // What was at position k is now at k - 1. The last position has no predecessor to compare
        // with and is left out.
        for (int k = 1; k < 750; ++k) ASSERT_EQ(screen.at(20 + k - 1, 300), before[static_cast<std::size_t>(k)]);
    }
}

// The colours are made in the update; a band drawn at a time the update has
// not made them for still shows that time's colours, and the drawing leaves
// the colours as the update made them.
TEST_F(RendererTest, ABandDrawnWithoutItsUpdateStillShowsItsTime) {
    reader::state.time = 100.0;
    updateBandColours();
    // No update follows on purpose, so the colours at hand still belong to time 100.
    reader::state.time = 3000.25;
    fill(0x123456);
    drawBand(screen, 300, 20, 750, 8);
    for (int k : {0, 1, 400, 749}) {
        EXPECT_EQ(screen.at(20 + k, 300), rt::mode8Reference(3000.25, k, true)) << k;
        EXPECT_EQ(screen.at(20 + k, 301), rt::mode8Reference(3000.25, k, false)) << k;
    }
    reader::state.time = 100.0;
    drawBand(screen, 300, 20, 750, 8);
    for (int k : {0, 1, 400, 749}) EXPECT_EQ(screen.at(20 + k, 300), rt::mode8Reference(100.0, k, true)) << k;
}

// The leading number counts, after blanks and up to the first other character, and text without
// one gives 0. Values are not limited to the modes that exist: 12 comes back as 12, and drawBand
// ignores it.
TEST_F(RendererTest, BandCodesReadAsNumbers) {
    const struct {
        const char* code;
        int mode;
    } cases[] = {{"", 0}, {"0", 0}, {"8", 8}, {"3", 3}, {" 5", 5}, {"x", 0}, {"7a", 7}, {"12", 12}, {"-2", -2}};
    for (const auto& c : cases) EXPECT_EQ(bandMode(c.code), c.mode) << '"' << c.code << '"';
}

TEST_F(RendererTest, BandsOfTheEdgeRowsDependOnLineOffset) {
    // Row 0, row 1, row 31 and row 32 of a 40-line article carrying bands.
    std::vector<rt::TestLine> lines(40);
    for (auto& l : lines) l.band = "1";
    rt::setArticle(lines);
    struct Case {
        int viewRow, offset;
        bool drawn;
    };
    // Row 0 has its centre on 192 at offset 11 and on 193, the first row of the text area, at
    // offset 12. Row 32 has it on 568 at offset 3 and on 569 at offset 4, where the band is
    // dropped.
    const Case cases[] = {{0, 0, false}, {0, 11, false}, {0, 12, true}, {1, 0, true},   {1, 12, true},
                          {31, 0, true}, {31, 12, true}, {32, 3, true}, {32, 4, false}, {32, 0, true}};
    for (const Case& c : cases) {
        viewer.lineOffset = c.offset;
        // Wipes the band of the previous case, which would otherwise still be on the screen.
        copySkinBackground(screen);
        drawArticleBands(screen, 0);
        const int centre = c.offset + 175 + 12 * c.viewRow + 6;
        EXPECT_EQ(screen.at(400, centre) == 0xFFFFFF, c.drawn) << "row " << c.viewRow << " offset " << c.offset;
    }
}

TEST_F(RendererTest, NoBandOnTheMarkerLineOrAfterIt) {
    std::vector<rt::TestLine> lines(10);
    for (auto& l : lines) l.band = "2";
    rt::setArticle(lines);
    viewer.bandList[10] = "2";  // a band code past the end never shows
    viewer.lineOffset = 0;
    copySkinBackground(screen);
    drawArticleBands(screen, 0);
    EXPECT_EQ(screen.at(400, 175 + 12 * 9 + 6), 0xFF0000u);
    EXPECT_EQ(screen.at(400, 175 + 12 * 10 + 6), rt::skinPixel(1, 400, 175 + 12 * 10 + 6));
}

TEST_F(RendererTest, OpaqueOnlyForUnbandedLinesOfViewRowsOneToThirty) {
    // A text cell's background pixel: black when opaque, skin when transparent.
    int bj = -1, bi = -1;
    // The search starts at glyph row 6 because view row 1 begins at 187 when the offset is 0: its
    // rows 0 to 5 lie above 193 and are clipped.
    for (int i = 6; i < 12 && bj < 0; ++i)
        for (int j = 0; j < 9; ++j)
            if (rt::syntheticShade('M', 1, i, j) == 0) {
                bj = j;
                bi = i;
                break;
            }
    ASSERT_GE(bj, 0);
    struct Case {
        int viewRow;
        const char* band;
        bool opaque;
    };
    // The code is compared as text. "00" and an empty code also read as number 0, yet only "0"
    // makes a line opaque, and only in view rows 1 to 30.
    const Case cases[] = {{0, "0", false},  {1, "0", true},  {15, "0", true}, {30, "0", true},
                          {31, "0", false}, {32, "0", false}, {5, "", false},  {5, "8", false}, {5, "00", false}};
    for (const Case& c : cases) {
        std::vector<rt::TestLine> lines(40);
        for (auto& l : lines) l.text = "M";
        lines[static_cast<std::size_t>(c.viewRow)].band = c.band;
        for (std::size_t r = 0; r < lines.size(); ++r)
            if (static_cast<int>(r) != c.viewRow) lines[r].band = "0";
        rt::setArticle(lines);
        // At offset 0 view row 0 covers 175 to 186 and is hidden completely. Offset 12 moves it to
        // 187, so its glyph row 6 lands on 193.
        viewer.lineOffset = c.viewRow == 0 ? 12 : 0;
        copySkinBackground(screen);
        drawArticleText(screen, 0);
        // Text column 1 starts at x = 9 + 23 = 32.
        const int x = 9 + 23 + bj, y = viewer.lineOffset + 175 + 12 * c.viewRow + bi;
        // View row 32 starts at 559, so a background pixel in glyph row 11 would fall on 570, past
        // the rows being tested.
        if (y > 569) continue;
        const bool black = screen.at(x, y) == 0;
        EXPECT_EQ(black, c.opaque) << "row " << c.viewRow << " band '" << c.band << "'";
    }
}

TEST_F(RendererTest, LastClipRowDependsOnTheSkin) {
    // At lineOffset 0 view row 32 starts at 559: its row 570 shows only in skin 2.
    int j570 = -1;
    // Finds an inked column in the glyph's bottom row, as 559 + 11 = 570. A background pixel there
    // would look the same whether clipped or not.
    for (int j = 0; j < 9; ++j)
        if (rt::syntheticShade('M', 1, 11, j) != 0) j570 = j;
    ASSERT_GE(j570, 0);
    std::vector<rt::TestLine> lines(40);
    for (auto& l : lines) l.text = "M";
    rt::setArticle(lines);
    for (int skin = 1; skin <= 2; ++skin) {
        // The skin has to be chosen before the background is copied, and the text drawing then
        // takes its last row from it.
        reader::state.currentSkin = rt::skinNumbered(skin);
        copySkinBackground(screen);
        drawArticleText(screen, 0);
        const int x = 32 + j570;
        EXPECT_EQ(screen.at(x, 570) != rt::skinPixel(skin, x, 570), skin == 2) << "skin " << skin;
        // View row 33 would start at 571. The article has 40 lines, so that row has text and it
        // must be the clipping that keeps it off.
        EXPECT_EQ(screen.at(x, 571), rt::skinPixel(skin, x, 571));
        // View row 1 starts at 187; its rows above 193 are clipped.
        EXPECT_EQ(screen.at(32 + j570, 192), rt::skinPixel(skin, 32 + j570, 192));
    }
}

TEST_F(RendererTest, RowsPastTheArticleDrawNothing) {
    rt::setPlainArticle(3);
    // Set after the article, in the row just past its three lines. Face and colour are valid, so
    // the letter would be visible if the row were drawn.
    viewer.glyphGrid[3][1] = 'Z';  // left over past the end
    viewer.faceGrid[3][1] = 1;
    viewer.colourGrid[3][1] = 1;
    viewer.lineOffset = 5;
    copySkinBackground(screen);
    drawArticleText(screen, 0);
    // View row 3 starts at 216, inside the text area, so clipping cannot be what hides the letter.
    const int y = 5 + 175 + 36;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j) ASSERT_EQ(screen.at(32 + j, y + i), rt::skinPixel(1, 32 + j, y + i));
}

}  // namespace
