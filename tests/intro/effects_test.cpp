// The intro's drawing operations, one at a time, on a screen filled with a
// marker colour so that every write shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/services.h"
#include "intro/intro.h"
#include "issue/content.h"
#include "support.h"

using namespace core;
using namespace issue;
using namespace intro;

namespace {

// Must differ from every colour the effects draw, black included, or an expected write could not
// be told from an untouched pixel.
constexpr std::uint32_t kMarker = 0x00123456;
constexpr std::uint32_t kShadow = 0x444444;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// k2 of the wave tables, as intro/intro.h gives it (updateWaveTables).
constexpr double kK2 = 0.104766666666667;

class IntroEffects : public ::testing::Test {
protected:
    display::HeadlessPlatform headless{1.0 / 60.0};
    std::string text;  // backing store for content strings set by a test

    // The reset comes first, so no test inherits stars, ramps, scroller position or intro text
    // from the one before. The marker fill is last, so nothing done here counts as drawing.
    void SetUp() override {
        resetForIntroTest();
        display::setPlatform(&headless);
        headless.openWindow("effects", 800, 600);
        fillScreen(kMarker);
    }
    static void fillScreen(std::uint32_t c) {
        for (std::uint32_t& p : screen.pixels) p = c;
    }
    // Copies the whole screen, so two drawings can be compared after the shared buffer has been
    // filled again.
    static std::vector<std::uint32_t> snapshot() { return {screen.pixels, screen.pixels + kScreenWords}; }
    // introFontSource holds pointers into the sheet and the palette, and callers pass a local
    // font, so a static copy keeps them valid after the call and after the test. The conversion
    // has to follow each change of source, because the tests read the converted words and column
    // masks.
    void useFont(const FontImage& font) {
        static FontImage kept;
        kept = font;
        introFontSource = {kept.sheet.data(), kept.palette.data()};
        convertIntroFont();
    }
    // Copies the text into the fixture before handing it to content, so that a temporary argument
    // may die at the end of the call while the scroller still reads the characters.
    void setScroller(const std::string& s) {
        text = s;
        content.introScroller = text;
    }
    static int channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
};

// --- font ---------------------------------------------------------------

TEST_F(IntroEffects, FontConversionPacksPaletteAndMarksSetPixelsByPaletteWord) {
    FontImage f = emptyFont();
    f.palette[5 * 3 + 0] = 0x12;
    f.palette[5 * 3 + 1] = 0x34;
    f.palette[5 * 3 + 2] = 0x56;
    // Index 7 keeps a black palette entry: its pixels are not set.
    f.set(33, 4, 6, 5);
    // Index 7 is not zero but its colour is, so this pixel tells a test on the palette word from a
    // test on the index: the sheet keeps the 7, while the column mask stays empty.
    f.set(33, 9, 2, 7);
    f.set(58, 31, 31, 255);
    useFont(f);
    EXPECT_EQ(intro::state.paletteWords[5], 0x123456u);
    EXPECT_EQ(intro::state.paletteWords[255], 0xFFFFFFu);
    // The sheet is one strip 1888 words wide, 59 cells of 32 columns, so a pixel lies at row *
    // 1888 + cell * 32 + column. Row 6, cell 33, column 4 gives 11328 + 1056 + 4 = 12388.
    EXPECT_EQ(intro::state.sheetWords[6 * 1888 + 33 * 32 + 4], 5u);
    EXPECT_EQ(intro::state.sheetWords[2 * 1888 + 33 * 32 + 9], 7u);
    // Each cell column is one 32-bit mask with bit r for row r, so a pixel in row 6 gives 1 << 6,
    // and row 31 needs the unsigned top bit.
    EXPECT_EQ(intro::state.cellColumnRows[33][4], 1u << 6);
    EXPECT_EQ(intro::state.cellColumnRows[33][9], 0u);
    EXPECT_EQ(intro::state.cellColumnRows[58][31], 1u << 31);
}

// --- gradient -----------------------------------------------------------

TEST_F(IntroEffects, GradientFillsWholeRows) {
    struct Case {
        int row;
        std::uint32_t colour;
    };
    // Rows 1 to 50 follow 153 - 3 * row in blue alone: row 25 gives 153 - 75 = 78 and row 50 gives
    // 3. Row 0 is the exception, black instead of 153, and from row 51 on the rows are written
    // black, not left as marker.
    const Case cases[] = {{0, 0}, {1, 150}, {2, 147}, {25, 78}, {49, 6}, {50, 3}, {51, 0}, {300, 0}, {599, 0}};
    drawGradient(screen);
    for (const Case& c : cases)
        for (int x : {0, 1, 400, 798, 799}) EXPECT_EQ(screen.at(x, c.row), c.colour) << "row " << c.row << " x " << x;
}

// --- sine bars ----------------------------------------------------------

TEST_F(IntroEffects, LastBarsShowTheirRampAndAreCutAtTheBottom) {
    // Bar pair 7 is drawn last; its rows are s, 2s, ..., 16s, 15s, ..., s, 0.
    struct Case {
        double time;
        int upperTop;
        int lowerTop;
    };
    // The times are picked for the lower bar's position: at 62 it starts at row 595 and only five
    // of its rows are visible, at 100 it starts at 673 and is wholly below the screen. The upper
    // bar is whole in every case.
    const Case cases[] = {{0, 458, 529}, {17, 475, 515}, {62, 375, 595}, {100, 278, 673}};
    for (const Case& c : cases) {
        fillScreen(kMarker);
        intro::state.time = c.time;
        drawSineBars(screen);
        for (int r = 0; r < 32; ++r) {
            // Level climbs 1 to 16 over rows 0 to 15, then falls from 15 at row 16 to 0 at row 31.
            // The upper bar peaks at 14 * 16 = 224 and the lower at 112. Row 31 is still written,
            // as black over the marker.
            const std::uint32_t level = static_cast<std::uint32_t>(r < 16 ? r + 1 : 31 - r);
            for (int x : {0, 399, 799}) {
                EXPECT_EQ(screen.at(x, c.upperTop + r), 14 * level) << "time " << c.time << " row " << r;
                if (c.lowerTop + r < 600) {
                    EXPECT_EQ(screen.at(x, c.lowerTop + r), 7 * level) << "time " << c.time;
                }
            }
        }
        // Upper bars never reach above row 275.
        for (int y = 0; y < 275; ++y) ASSERT_EQ(screen.at(5, y), kMarker) << y;
    }
}

// --- wave tables --------------------------------------------------------

TEST_F(IntroEffects, WaveTablesStayInTheirRangesAndPairColumns) {
    for (double time : {0.0, 1.3, 77.7, 1234.5, 98765.25}) {
        intro::state.time = time;
        updateWaveTables();
        for (int x = 0; x <= 800; ++x) {
            // The limits are the amplitudes added up: upright 310 plus or minus 100 + 73 gives 137
            // to 483, mirror 592 plus or minus 30 + 48 gives 514 to 670. The tables have 801
            // entries, so index 800 is valid.
            ASSERT_GE(intro::state.waveUpright[x], 137);
            ASSERT_LE(intro::state.waveUpright[x], 483);
            ASSERT_GE(intro::state.waveMirror[x], 514);
            ASSERT_LE(intro::state.waveMirror[x], 670);
        }
        // Columns 2m - 1 and 2m share one wave value.
        for (int m = 1; m <= 400; ++m) {
            ASSERT_EQ(intro::state.waveUpright[2 * m - 1], intro::state.waveUpright[2 * m]);
            ASSERT_EQ(intro::state.waveMirror[2 * m - 1], intro::state.waveMirror[2 * m]);
        }
    }
    intro::state.time = 0;
    updateWaveTables();
    EXPECT_EQ(intro::state.waveUpright[0], 310);
    EXPECT_EQ(intro::state.waveMirror[0], 592);
}

TEST_F(IntroEffects, WaveTablesRoundToNearest) {
    constexpr double k1 = 0.00873055555555556;  // k1 of updateWaveTables (intro/intro.h)
    intro::state.time = 3.7;
    updateWaveTables();
    int roundedUp = 0;
    for (int x = 0; x <= 800; ++x) {
        // Integer division pairs the columns: x 1 and 2 both give 1, x 3 and 4 both give 2, and x
        // 0 stands alone.
        const int v = (x + 1) / 2;
        const double s1 = std::sin((v - 2.5 * 3.7) * k1 * 1.5);
        const double s2 = std::sin((v - 4 * 3.7) * k1);
        const double up = s1 * 100 + s2 * 73 + 310;
        ASSERT_EQ(intro::state.waveUpright[x], static_cast<int>(std::round(up))) << x;
        ASSERT_EQ(intro::state.waveMirror[x], static_cast<int>(std::round(592 - (s1 * 30 + s2 * 48)))) << x;
        // Counts the columns where rounding and truncating disagree. Without enough of them, a
        // table built with floor could pass the comparisons above.
        if (up - std::floor(up) > 0.5) ++roundedUp;
    }
    EXPECT_GT(roundedUp, 100);  // the check above tells nearest from floor
}

TEST_F(IntroEffects, MirrorRampFadesOutBelowRow521) {
    updateWaveTables();
    // The unfaded ramp: a sine between 50 and 150, cut down to a whole number. Red, green and blue
    // use the same curve with offsets 80 rows apart.
    auto full = [](int i, int offset) { return std::floor(std::sin((offset - i) * kK2 * 0.25) * 50 + 100); };
    const int offsets[3] = {-10, -90, -170};
    const int shifts[3] = {16, 8, 0};
    for (int i = 0; i <= 521; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(channel(intro::state.mirrorRamp[i], shifts[c]), full(i, offsets[c])) << "row " << i;
    // The first faded row has lost 0.015 of its brightness. At that rate row 587, 66 rows below
    // 521, keeps 1 - 0.99 = 0.01, and row 588 would reach 1 - 1.005, below zero, so it and all
    // later rows must be clamped to black instead of wrapping into other channels.
    for (int c = 0; c < 3; ++c) {
        const double f = 1.0 - 0.015;
        EXPECT_EQ(channel(intro::state.mirrorRamp[522], shifts[c]),
                  std::floor((std::sin((offsets[c] - 522) * kK2 * 0.25) * 50 + 100) * f));
    }
    for (int i = 522; i <= 587; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_LT(channel(intro::state.mirrorRamp[i], shifts[c]), full(i, offsets[c]) + 1);
    for (int i = 588; i <= 630; ++i) ASSERT_EQ(intro::state.mirrorRamp[i], 0u) << i;
}

TEST_F(IntroEffects, TitleRampMovesWithTimeScrollerRampDoesNot) {
    intro::state.time = 10;
    updateWaveTables();
    std::vector<std::uint32_t> title10(intro::state.titleRamp, intro::state.titleRamp + 631);
    std::vector<std::uint32_t> scroller10(intro::state.scrollerRamp, intro::state.scrollerRamp + 631);
    intro::state.time = 11;
    updateWaveTables();
    // Stops at 629 because entry i + 1 of the saved ramp is read and the ramp ends at 630. One
    // unit of time shifts the title colours up by exactly one row.
    for (int i = 0; i < 630; ++i) {
        ASSERT_EQ(intro::state.titleRamp[i], title10[static_cast<std::size_t>(i + 1)]) << i;
        ASSERT_EQ(intro::state.scrollerRamp[i], scroller10[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i <= 630; ++i) {
        const std::uint32_t c = intro::state.titleRamp[i];
        ASSERT_EQ(c >> 24, 0u);
        for (int s : {16, 8, 0}) {
            ASSERT_GE(channel(c, s), 35);
            ASSERT_LE(channel(c, s), 215);
        }
        // Green and blue are red 20 and 40 rows further on.
        if (i + 40 <= 630) {
            ASSERT_EQ(channel(c, 8), channel(intro::state.titleRamp[i + 20], 16));
            ASSERT_EQ(channel(c, 0), channel(intro::state.titleRamp[i + 40], 16));
        }
    }
    // The scroller ramp: red at row 0 is nearest(150), green sin(50 k2 / 4).
    EXPECT_EQ(channel(intro::state.scrollerRamp[0], 16), 150);
    // 50 * k2 / 4 is about 1.31, whose sine is about 0.966, so green is about 246.6 and rounds to
    // 247.
    EXPECT_EQ(channel(intro::state.scrollerRamp[0], 8), std::lrint(std::sin(50 * kK2 * 0.25) * 100 + 150));
}

// --- stars --------------------------------------------------------------

struct StarCase {
    const char* name;
    int index;
    double x, y, step;
    bool drawn;
    int px, py;  // top-left core pixel when drawn
    std::uint32_t core, edge;
    double movedX;
};

// googletest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class IntroStars : public IntroEffects, public ::testing::WithParamInterface<StarCase> {};

TEST_P(IntroStars, DrawsBeforeMovingAndWraps) {
    const StarCase& c = GetParam();
    // Parks all the stars at x 0, where they are hidden, so that only the star under test can mark
    // the screen. This relies on drawing the position from before the move: with step 10 a fast
    // star ends at x 18 and would otherwise show.
    for (int i = 1; i <= 300; ++i) {
        intro::state.starX[i] = 0;  // not drawn at x 0
        intro::state.starY[i] = 300;
    }
    intro::state.starX[c.index] = c.x;
    intro::state.starY[c.index] = c.y;
    intro::state.frameStep = c.step;
    updateStars();
    drawStars(screen);
    EXPECT_NEAR(intro::state.starX[c.index], c.movedX, 1e-9);
    // A hidden star must leave the whole screen alone, not just its own surroundings, so a write
    // wrapped to another row is caught too.
    if (!c.drawn) {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) ASSERT_EQ(screen.at(x, y), kMarker);
        return;
    }
    // Compares a 6 by 6 block: a 2 by 2 core, eight edge pixels around it with the corners left
    // out, and an outer ring that must still be marker. Rows off the screen are skipped for the
    // clipped cases; columns need no such test, since drawn stars have px from 5 to 795.
    int written = 0;
    for (int dy = -2; dy <= 3; ++dy)
        for (int dx = -2; dx <= 3; ++dx) {
            const int x = c.px + dx, y = c.py + dy;
            if (y < 0 || y >= 600) continue;
            const bool core = (dx == 0 || dx == 1) && (dy == 0 || dy == 1);
            const bool edge = !core && dx >= -1 && dx <= 2 && dy >= -1 && dy <= 2 &&
                              !((dx == -1 || dx == 2) && (dy == -1 || dy == 2));
            const std::uint32_t want = core ? c.core : edge ? c.edge : kMarker;
            EXPECT_EQ(screen.at(x, y), want) << "dx " << dx << " dy " << dy;
            if (core || edge) ++written;
        }
    EXPECT_GT(written, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, IntroStars,
    ::testing::Values(StarCase{"slow", 1, 100.7, 50.2, 10, true, 100, 50, 0x222222, 0x111111, 106.7},
                      StarCase{"middle", 150, 300.25, 100.9, 10, true, 300, 100, 0x444444, 0x222222, 312.25},
                      StarCase{"fast", 250, 500.5, 200.5, 10, true, 500, 200, 0x999999, 0x444444, 518.5},
                      StarCase{"firstFrameStandsStill", 300, 400.5, 22.0, 0, true, 400, 22, 0x999999, 0x444444, 400.5},
                      StarCase{"leftEdgeHidden", 1, 4.9, 60, 0, false, 0, 0, 0, 0, 4.9},
                      StarCase{"leftEdgeShown", 1, 5.0, 60, 0, true, 5, 60, 0x222222, 0x111111, 5.0},
                      StarCase{"rightEdgeShown", 1, 795.99, 60, 0, true, 795, 60, 0x222222, 0x111111, 795.99},
                      StarCase{"rightEdgeHidden", 1, 796.0, 60, 0, false, 0, 0, 0, 0, 796.0},
                      StarCase{"exactly800Stays", 1, 800.0, 60, 0, false, 0, 0, 0, 0, 800.0},
                      StarCase{"beyond800Wraps", 1, 800.25, 60, 0, false, 0, 0, 0, 0, 0.25},
                      StarCase{"movesPast800AndWraps", 201, 799.5, 60, 1.25, false, 0, 0, 0, 0, 801.75 - 800},
                      StarCase{"topRowClipped", 1, 100.5, 0.5, 0, true, 100, 0, 0x222222, 0x111111, 100.5},
                      StarCase{"bottomRowClipped", 1, 100.5, 598.5, 0, true, 100, 598, 0x222222, 0x111111, 100.5}),
    [](const ::testing::TestParamInfo<StarCase>& info) { return std::string(info.param.name); });

TEST_F(IntroEffects, StarsSurviveAHugeFrameStep) {
    initStars();
    // Two rounds for each step, because a frame draws the positions from before its move: the
    // first round only produces the extreme positions, the second has to draw them.
    for (double step : {1e9, 1e300, -1e300}) {
        intro::state.frameStep = step;
        updateStars();
        drawStars(screen);
        updateStars();
        drawStars(screen);
    }
    // NaN is tried apart because it compares false with everything, so a range test written as
    // "too large" or "too small" does not catch it.
    intro::state.frameStep = NAN;
    updateStars();
    drawStars(screen);
    updateStars();
    drawStars(screen);
    // Whatever the step, a star only ever puts its own colours.
    for (int i = 0; i < kScreenWords; ++i) {
        const std::uint32_t c = screen.pixels[i];
        ASSERT_TRUE(c == kMarker || c == 0x111111 || c == 0x222222 || c == 0x444444 || c == 0x999999)
            << "pixel " << i % 800 << "," << i / 800 << " " << std::hex << c;
    }
}

// --- init stars ---------------------------------------------------------

TEST_F(IntroEffects, StarsTakeTwoRandomNumbersEachXFirst) {
    seedRandom(4321);
    initStars();
    // Seeding again replays the same sequence, so the expected values can be computed with the
    // same expressions and compared exactly. Swapping x and y, or drawing one more number per
    // star, would shift every later star.
    seedRandom(4321);
    for (int i = 1; i <= 300; ++i) {
        const double x = randomUnit() * 800;
        const double y = randomUnit() * 470 + 22;
        ASSERT_EQ(intro::state.starX[i], x);
        ASSERT_EQ(intro::state.starY[i], y);
        ASSERT_GE(intro::state.starY[i], 22);
        ASSERT_LT(intro::state.starY[i], 492);
    }
}

// --- noise fades --------------------------------------------------------

TEST_F(IntroEffects, FadeLastsHalfASecondPlusOnePicture) {
    struct Case {
        double frameSeconds;
        int pictures;
    };
    // Elapsed time ends the fade, not a count of pictures: slower frames give fewer of them, down
    // to a single one when a frame lasts a whole second. A new platform for each case starts both
    // the clock and the picture count afresh.
    const Case cases[] = {{1.0 / 60.0, 29}, {0.1, 5}, {1.0, 1}};
    for (const Case& c : cases) {
        display::HeadlessPlatform h(c.frameSeconds);
        display::setPlatform(&h);
        h.openWindow("fade", 800, 600);
        noiseFade(screen, 10);
        EXPECT_EQ(h.framesPresented(), c.pictures) << c.frameSeconds;
        EXPECT_GE(h.now(), 0.5);
    }
}

TEST_F(IntroEffects, FadeBandsAreWholeRowsInRandomColoursRedFirst) {
    for (int band : {10, 2, 7}) {
        // With more than one picture the screen would show numbers from later in the random
        // sequence, and the replay from the seed below would no longer match.
        display::HeadlessPlatform h(1.0);  // one picture
        display::setPlatform(&h);
        h.openWindow("fade", 800, 600);
        seedRandom(999);
        noiseFade(screen, band);
        seedRandom(999);
        // Each band takes three random numbers, in the order red, green, blue. Height 7 does not
        // divide 600: the last band starts at row 595 and has only five rows, hence the second
        // bound on row.
        for (int y = 0; y < 600; y += band) {
            const int r = static_cast<int>(std::lrint(randomUnit() * 255));
            const int g = static_cast<int>(std::lrint(randomUnit() * 255));
            const int b = static_cast<int>(std::lrint(randomUnit() * 255));
            const std::uint32_t want = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
            for (int row = y; row < y + band && row < 600; ++row)
                for (int x : {0, 400, 799}) ASSERT_EQ(screen.at(x, row), want) << "band " << band << " row " << row;
        }
    }
}

TEST_F(IntroEffects, FadeWithoutBandHeightDrawsNothing) {
    noiseFade(screen, 0);
    noiseFade(screen, -3);
    EXPECT_EQ(headless.framesPresented(), 0);
}

// --- title lines --------------------------------------------------------

TEST_F(IntroEffects, TitleGlyphHasShadowHighlightAndRampFace) {
    intro::state.time = 3;
    updateWaveTables();
    for (int i = 1; i <= 9; ++i) content.introLines[i] = i == 2 ? "*THE QUORVELINE CHARTS*" : "";
    updateTitleLines();
    drawTitleLines(screen);
    // 23 characters: x = 400 - 16 * 23 = 32, top 60 + 33 * 2 = 126. The
    // first glyph's face covers columns 33..62, rows 126..155.
    struct Case {
        int x, y;
        std::uint32_t want;
    };
    // The ramp is indexed by screen row, not by row within the glyph, so lines at different
    // heights take different parts of it.
    const auto ramp = [](int y) { return intro::state.titleRamp[y]; };
    // The highlight is the face shifted one pixel up and left, the shadow one down and right, and
    // the face covers both. That explains the corners: 32,154 is the highlight of 33,155, but
    // 32,155 would need a face pixel at 33,156, which does not exist.
    const Case cases[] = {
        {33, 126, ramp(126)}, {62, 155, ramp(155)}, {40, 140, ramp(140)}, {32, 125, kWhite},  {32, 154, kWhite},
        {61, 125, kWhite},    {63, 127, kShadow},   {63, 156, kShadow},   {34, 156, kShadow}, {32, 155, kMarker},
        {63, 126, kMarker},   {33, 156, kMarker},   {31, 140, kMarker},   {64, 157, kMarker},
    };
    for (const Case& c : cases) EXPECT_EQ(screen.at(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(IntroEffects, EmptyIntroLinesDrawNothing) {
    updateWaveTables();
    updateTitleLines();
    drawTitleLines(screen);
    // Lines 4 (top 192) and 8 (top 324) are empty: the rows between the
    // neighbouring lines' shadows and highlights stay untouched.
    for (int y : {191, 200, 223, 322, 340, 355})
        for (int x = 0; x < 800; ++x) ASSERT_EQ(screen.at(x, y), kMarker) << x << "," << y;
    // Line 1 starts at column 32 and nothing lies left of its highlight.
    for (int y = 92; y < 125; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(screen.at(x, y), kMarker);
}

TEST_F(IntroEffects, TitleLettersAreDrawnInCapitals) {
    updateWaveTables();
    updateTitleLines();
    drawTitleLines(screen);
    const auto lower = snapshot();
    // The screen is cleared but the wave tables are not updated again, so both drawings use the
    // same title ramp and can differ only through the letters.
    fillScreen(kMarker);
    content.introLines[5] = "ISSUE NUMBER 42";
    content.introLines[6] = "RELEASED ON";
    updateTitleLines();
    drawTitleLines(screen);
    EXPECT_TRUE(lower == snapshot());
}

TEST_F(IntroEffects, CharactersWithoutACellTakeNoRoom) {
    updateWaveTables();
    for (int i = 1; i <= 9; ++i) content.introLines[i] = "";
    // '{' (after no change to capitals) and a tab have no cell; they still
    // count for the centring, so "A{B\t" starts 32 pixels left of "AB".
    content.introLines[1] = "A{B\t";
    updateTitleLines();
    drawTitleLines(screen);
    const auto skipped = snapshot();
    fillScreen(kMarker);
    content.introLines[1] = "AB";
    updateTitleLines();
    drawTitleLines(screen);
    const auto plain = snapshot();
    // The four characters of the first text centre at 400 - 64 = 336 and the two of the second at
    // 400 - 32 = 368. Matching at that single offset also shows that B follows A directly, with no
    // gap for the brace.
    for (int y = 90; y < 130; ++y)
        for (int x = 300; x < 500; ++x) ASSERT_EQ(pixelAt(skipped, x, y), pixelAt(plain, x + 32, y)) << x << "," << y;
}

TEST_F(IntroEffects, EmptyCellsTakeRoomAndShowNothing) {
    updateWaveTables();
    for (int i = 1; i <= 9; ++i) content.introLines[i] = "";
    content.introLines[1] = "A #<>@B";  // x = 400 - 112 = 288; B at 288 + 192
    updateTitleLines();
    drawTitleLines(screen);
    EXPECT_EQ(screen.at(289, 93), intro::state.titleRamp[93]);
    // Begins past the shadow of A, which ends at column 319, and stops before the highlight of B
    // at 480; the five characters between fill 160 columns and draw nothing.
    for (int x = 320 + 2; x < 480; ++x) ASSERT_EQ(screen.at(x, 100), kMarker) << x;
    EXPECT_EQ(screen.at(481, 100), intro::state.titleRamp[100]);
}

TEST_F(IntroEffects, LongTitleIsClippedAtBothEdgesWithoutWrapping) {
    updateWaveTables();
    for (int i = 1; i <= 9; ++i) content.introLines[i] = "";
    // A blank and 25 letters: x = -16, so the glyph at 784 covers column
    // 799; its shadow there would leave the row.
    text = " " + std::string(25, 'M');
    // Rows lie one after another in the buffer, so a write to column 800 lands in column 0 of the
    // next row. The leading blank keeps columns 0 to 15 empty, which makes such a wrapped shadow
    // visible to the last check.
    content.introLines[1] = text;
    updateTitleLines();
    drawTitleLines(screen);
    const int top = 93;
    EXPECT_EQ(screen.at(799, top), intro::state.titleRamp[top]);
    EXPECT_EQ(screen.at(16, top - 1), kWhite);  // highlight of the glyph at 16
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(screen.at(x, y), kMarker) << x << "," << y;
}

// --- scroller -----------------------------------------------------------

TEST_F(IntroEffects, ScrollerStepIsLimitedAndWaitsForTheHold) {
    struct Case {
        const char* name;
        double x, step, holdFromNow;
        double wantX;
        int wantIndex;
    };
    // A step is capped at 5 pixels, and the position passes to the next character only below -32:
    // -30 - 5 = -35 becomes -3 with index 2, while -29 - 3 = -32 stays at index 1. A hold that
    // ends exactly now still holds; the clock must have passed it.
    const Case cases[] = {
        {"moves", 0, 3, -1, -3, 1},
        {"stepCappedAtFive", 0, 12, -1, -5, 1},
        {"slowFrameCapped", -10, 250, -1, -15, 1},
        {"held", 0, 3, 1, 0, 1},
        {"holdEndsOnlyAfterItsTime", 0, 3, 0, 0, 1},
        {"nextCharacter", -30, 5, -1, -3, 2},
        {"exactlyMinus32Stays", -29, 3, -1, -32, 1},
    };
    // Plain letters without a hold marker, and far more than one step can use up, so neither a new
    // hold nor the wrap to the start disturbs the cases.
    setScroller(std::string(40, 'M'));
    for (const Case& c : cases) {
        intro::state.scrollIndex = 1;
        intro::state.scrollX = c.x;
        intro::state.scrollHoldUntil = headless.now() + c.holdFromNow;
        intro::state.frameStep = c.step;
        updateScroller();
        drawScroller(screen);
        EXPECT_DOUBLE_EQ(intro::state.scrollX, c.wantX) << c.name;
        EXPECT_EQ(intro::state.scrollIndex, c.wantIndex) << c.name;
    }
}

TEST_F(IntroEffects, HoldMarkerStopsTheScrollerForFourSeconds) {
    updateWaveTables();
    // The lower-case a is the hold marker. Indices count from 1, so the step from -30 to -35 makes
    // it the first character, at index 2 and x -3, and its arrival sets the hold.
    setScroller("Xa" + std::string(30, 'M'));
    intro::state.scrollHoldUntil = -1;
    intro::state.scrollX = -30;
    intro::state.frameStep = 5;
    updateScroller();
    drawScroller(screen);
    EXPECT_EQ(intro::state.scrollIndex, 2);
    EXPECT_DOUBLE_EQ(intro::state.scrollX, -3);
    EXPECT_DOUBLE_EQ(intro::state.scrollHoldUntil, headless.now() + 4);
    // The marker's cell at x -3 is blank; the next glyph's face starts at
    // column 30 (cell column 1).
    const int yu = intro::state.waveUpright[40];
    EXPECT_EQ(screen.at(40, yu + 5), intro::state.scrollerRamp[yu + 5]);
    for (int y = 100; y < 600; ++y) ASSERT_EQ(screen.at(20, y), kMarker) << y;

    // 3.999 seconds are still inside the hold; the next 2 ms bring the clock to 4.001 and the text
    // moves on by 5. The marker is still the first character then, so its presence alone must not
    // keep the text standing.
    headless.sleepMs(3999);
    updateScroller();
    drawScroller(screen);
    EXPECT_DOUBLE_EQ(intro::state.scrollX, -3);
    headless.sleepMs(2);
    updateScroller();
    drawScroller(screen);
    EXPECT_DOUBLE_EQ(intro::state.scrollX, -8);
    EXPECT_EQ(intro::state.scrollIndex, 2);
}

TEST_F(IntroEffects, ScrollerWrapsToTheStartAfterItsLastCharacter) {
    struct Case {
        std::string text;
        int index;
    };
    // Past the end there is no character, so no hold either.
    const Case cases[] = {{"MMM", 3}, {"M", 1}, {"", 1}};
    for (const Case& c : cases) {
        setScroller(c.text);
        intro::state.scrollIndex = c.index;
        intro::state.scrollX = -30;
        intro::state.scrollHoldUntil = -1;
        intro::state.frameStep = 5;
        updateScroller();
        drawScroller(screen);
        EXPECT_EQ(intro::state.scrollIndex, 1) << c.text;
        EXPECT_DOUBLE_EQ(intro::state.scrollHoldUntil, -1) << c.text;
    }
}

TEST_F(IntroEffects, ScrollerDrawsAtMostTwentyEightCharacters) {
    updateWaveTables();
    // Five glyphs, then 23 characters without a cell fill the window; the
    // letters after them are not drawn.
    setScroller(std::string(5, 'M') + std::string(23, '{') + std::string(10, 'M'));
    // A hold far in the future freezes the text, so updating leaves the position alone and the
    // expected columns are fixed.
    intro::state.scrollHoldUntil = 1e9;
    updateScroller();
    drawScroller(screen);
    EXPECT_EQ(screen.at(1, intro::state.waveUpright[1]), intro::state.scrollerRamp[intro::state.waveUpright[1]]);
    EXPECT_EQ(screen.at(129, intro::state.waveUpright[129]), intro::state.scrollerRamp[intro::state.waveUpright[129]]);
    for (int y = 0; y < 600; ++y)
        for (int x = 162; x < 800; ++x) ASSERT_EQ(screen.at(x, y), kMarker) << x << "," << y;
}

TEST_F(IntroEffects, ScrollerGlyphAndItsMirrorImage) {
    FontImage f = emptyFont();
    f.set('A' - 32, 5, 3);
    useFont(f);
    intro::state.time = 0;
    updateWaveTables();
    setScroller("A");
    intro::state.scrollHoldUntil = 1e9;
    // Column 5 at screen column 105 has its mirror image above row 598; at
    // screen column 5 the mirror image falls below it and is not drawn.
    for (double x : {100.0, 0.0}) {
        fillScreen(kMarker);
        intro::state.scrollX = x;
        updateScroller();
        drawScroller(screen);
        const int col = static_cast<int>(x) + 5;
        // The wave value of the glyph's own column places all three pixels: highlight and shadow
        // move one column sideways but keep this column's height.
        const int yu = intro::state.waveUpright[col];
        EXPECT_EQ(screen.at(col, yu + 3), intro::state.scrollerRamp[yu + 3]);
        EXPECT_EQ(screen.at(col - 1, yu + 2), kWhite);
        EXPECT_EQ(screen.at(col + 1, yu + 4), kShadow);
        const int ym = intro::state.waveMirror[col];
        // Upside down, source row r lands at 31 - r, so row 3 gives ym + 28. At column 105 ym is
        // 551 and the row 579, above the limit of 598; at column 5 ym is 590 and the row 618,
        // below it.
        const int row = ym + 28;  // source row 3 upside down
        int mirrorPixels = 0;
        for (int y = 500; y < 600; ++y)
            for (int xx = 0; xx < 800; ++xx)
                if (screen.at(xx, y) != kMarker) ++mirrorPixels;
        if (x == 100.0) {
            ASSERT_LT(row, 598);
            EXPECT_EQ(screen.at(col, row), intro::state.mirrorRamp[row]);
            // The mirror image has no white or grey: its shadow and highlight take the ramp 20
            // rows further down and up. Here the shadow's entry lies past row 587 and is black,
            // which still counts as a drawn pixel because the marker is not black.
            EXPECT_EQ(screen.at(col + 1, row + 1), intro::state.mirrorRamp[row + 20]);
            EXPECT_EQ(screen.at(col - 1, row - 1), intro::state.mirrorRamp[row - 20]);
            EXPECT_EQ(mirrorPixels, 3);
        } else {
            ASSERT_GE(row, 598);
            EXPECT_EQ(mirrorPixels, 0);
        }
    }
}

TEST_F(IntroEffects, ScrollerColumnsAtTheScreenEdgesAreClipped) {
    FontImage f = emptyFont();
    for (int j = 0; j < 32; ++j)
        for (int r = 0; r < 32; ++r) f.set('A' - 32, j, r);
    useFont(f);
    updateWaveTables();
    setScroller("A");
    intro::state.scrollHoldUntil = 1e9;
    // At 770 the 32-column cell runs to 801 and is cut on the right; at -20 it runs to 11 and is
    // cut on the left. A full cell is used so that every column at the edge has something to draw.
    for (double x : {770.0, -20.0}) {
        fillScreen(kMarker);
        intro::state.scrollX = x;
        updateScroller();
        drawScroller(screen);
        // Faces only in columns 1..798; highlights reach column 0, shadows
        // column 799; nothing wraps into a neighbouring row.
        // Rows above the mirror image: only the upright glyph reaches there.
        for (int y = 0; y < 513; ++y) {
            if (screen.at(799, y) != kMarker) {
                ASSERT_EQ(screen.at(799, y), kShadow) << y;
            }
            if (screen.at(0, y) != kMarker) {
                ASSERT_EQ(screen.at(0, y), kWhite) << y;
            }
        }
        if (x > 0) {
            EXPECT_EQ(screen.at(798, intro::state.waveUpright[798] + 10), intro::state.scrollerRamp[intro::state.waveUpright[798] + 10]);
            // A highlight meant for column 800 would appear as white in column 0 of the next row.
            // The branch below looks for the opposite case, a shadow meant for column -1 that
            // lands in column 799 of the row before.
            for (int y = 0; y < 600; ++y) ASSERT_NE(screen.at(0, y), kWhite) << y;
        } else {
            EXPECT_EQ(screen.at(1, intro::state.waveUpright[1] + 10), intro::state.scrollerRamp[intro::state.waveUpright[1] + 10]);
            for (int y = 0; y < 600; ++y) ASSERT_NE(screen.at(799, y), kShadow) << y;
        }
    }
}

TEST_F(IntroEffects, ScrollerSurvivesWaveValuesOffTheScreen) {
    FontImage f = emptyFont();
    for (int j = 0; j < 32; ++j)
        for (int r = 0; r < 32; ++r) f.set('A' - 32, j, r);
    useFont(f);
    updateWaveTables();
    setScroller("AAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    intro::state.scrollHoldUntil = 1e9;
    // Written straight into the tables, so updateWaveTables must not run before the drawing. Odd
    // columns start at -40 and end at row -9, above the screen; even upright columns show rows 590
    // to 599 of their 32, and mirror columns at 700 show nothing.
    for (int x = 0; x <= 800; ++x) {
        intro::state.waveUpright[x] = x % 2 ? -40 : 590;
        intro::state.waveMirror[x] = x % 2 ? -40 : 700;
    }
    updateScroller();
    drawScroller(screen);
    // Only the upright columns that start at row 590 reach the screen, with
    // their highlight one row above.
    for (int y = 0; y < 589; ++y)
        for (int x = 0; x < 800; ++x) ASSERT_EQ(screen.at(x, y), kMarker) << x << "," << y;
    bool drawn = false;
    for (int y = 589; y < 600; ++y)
        for (int x = 0; x < 800; ++x) drawn = drawn || screen.at(x, y) != kMarker;
    EXPECT_TRUE(drawn) << "the visible rows of the upright columns";
    for (int x = 0; x <= 800; ++x) {
        // Adding a glyph row to these values still fits in a 32-bit int, but multiplying them by
        // the row width of 800 would not, so columns have to be clipped by row before a pixel
        // index is formed.
        intro::state.waveUpright[x] = -1000000000;
        intro::state.waveMirror[x] = 1000000000;
    }
    fillScreen(kMarker);
    updateScroller();
    drawScroller(screen);
    // Every column far off the screen: nothing is drawn (and the sanitizer
    // build reports any write outside the buffer).
    for (int i = 0; i < kScreenWords; ++i) ASSERT_EQ(screen.pixels[i], kMarker) << i % 800 << "," << i / 800;
}

}  // namespace
