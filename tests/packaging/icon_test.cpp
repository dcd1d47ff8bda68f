// The icon generator: its description format and the pictures it draws.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/icon/icon.h"

namespace {

// Descriptions in text form go through icon::parseIconStyle, which fills an IconStyle and gathers
// complaints in Problems, and icon::drawIcon turns that style and one of its sizes into RGB bytes.
// The parser tests use short texts written here, while the drawing tests read the description file
// named by the ICON_DESCRIPTION macro, so an edit to that file can fail them. Each drawing test
// asserts that the parse succeeded first, since the style means nothing otherwise. The glyph table
// is checked on its own, block by block, without a style.
std::string repoDescription() {
    std::ifstream in(ICON_DESCRIPTION, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every line ends in a newline, so a test can put glyph and brush lines before this and size lines
// after it. The tests that expect a successful parse rely on the list being complete: a colour the
// parser newly requires has to be added here too.
const char* const kColours =
    "tile-top 4a5159\ntile-bottom 1c2025\nrim 07080a\nbevel-light a9b2bc\nbevel-dark 0e1013\n"
    "groove 0b0c0f\nglyph-top 9fdcff\nglyph-bottom 1236b0\noutline 030716\nshadow 000000\n";

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BadCase {
    const char* name;
    const char* text;
    const char* expected;  // part of the message, with the line it names
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadDescription : public testing::TestWithParam<BadCase> {};

// The message is searched for as a substring, so further problems reported for the same short text
// do not disturb a case.
TEST_P(BadDescription, IsRejectedNamingTheLine) {
    icon::IconStyle style;
    source::Problems problems;
    EXPECT_FALSE(icon::parseIconStyle(GetParam().text, "d.txt", style, problems));
    EXPECT_NE(problems.text().find(GetParam().expected), std::string::npos) << problems.text();
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, BadDescription,
    testing::Values(BadCase{"UnknownKey", "glyph Q\nbrush 5\ncolour 123456\n", "d.txt:3: unknown key 'colour'"},
                    BadCase{"ColourNotHex", "glyph Q\nbrush 5\nrim 12345g\n", "d.txt:3: rim wants a colour"},
                    BadCase{"ColourTooLong", "glyph Q\nbrush 5\nrim 1234567\n", "d.txt:3: rim wants a colour"},
                    BadCase{"GlyphNotInFont", "# comment\nglyph @\n", "d.txt:2: glyph wants"},
                    BadCase{"GlyphTwoLetters", "glyph QQ\n", "d.txt:1: glyph wants"},
                    BadCase{"GlyphLowerCase", "glyph q\n", "d.txt:1: glyph wants"},
                    BadCase{"BrushNegative", "brush -1\n", "d.txt:1: brush wants"},
                    BadCase{"BrushTrailing", "brush 5x\n", "d.txt:1: brush wants"},
                    BadCase{"SizeTwoNumbers", "size 48 3\n", "d.txt:1: size wants"},
                    BadCase{"SizeTooSmall", "size 8 1 1\n", "d.txt:1: size wants"},
                    BadCase{"SizeZeroBlock", "size 48 3 0\n", "d.txt:1: size wants"},
                    BadCase{"SizeTwice", "size 48 3 2\nsize 48 4 2\n", "d.txt:2: size 48 listed twice"},
                    BadCase{"NoGlyph", "brush 5\nsize 48 3 2\n", "d.txt: no glyph given"},
                    BadCase{"NoColour", "glyph Q\nbrush 5\nsize 48 3 2\n", "d.txt: no tile-top given"},
                    BadCase{"WindowTwice", "window 48\nwindow 64\n", "d.txt:2: window wants one edge"},
                    BadCase{"WindowNotANumber", "window big\n", "d.txt:1: window wants one edge"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The same text is parsed twice and only the window line differs: 48 matches the single size line,
// 64 matches none. windowSize is checked before the second parse, because that parse writes to the
// same style.
TEST(IconDescription, TheWindowsSizeIsOneOfTheSizes) {
    icon::IconStyle style;
    source::Problems problems;
    const std::string text = std::string("glyph Q\nbrush 3\n") + kColours + "size 48 3 2\n";
    ASSERT_TRUE(icon::parseIconStyle(text + "window 48\n", "d.txt", style, problems)) << problems.text();
    EXPECT_EQ(style.windowSize, 48);
    EXPECT_FALSE(icon::parseIconStyle(text + "window 64\n", "d.txt", style, problems));
    EXPECT_NE(problems.text().find("d.txt: window 64 is none of the sizes listed"), std::string::npos) << problems.text();
}

// The window's icon is compiled into the program: a description without it
// is refused rather than leaving the build without the file.
TEST(IconDescription, TheWindowsSizeIsRequired) {
    icon::IconStyle style;
    source::Problems problems;
    EXPECT_FALSE(icon::parseIconStyle(std::string("glyph Q\nbrush 3\n") + kColours + "size 48 3 2\n", "d.txt", style,
                                      problems));
    EXPECT_NE(problems.text().find("d.txt: no window given"), std::string::npos) << problems.text();
}

// Leading blanks, an empty line and a # comment after a value are accepted, and the value is read
// without them.
TEST(IconDescription, CommentsAndSpacingAreAllowed) {
    icon::IconStyle style;
    source::Problems problems;
    const std::string text = std::string("  glyph Q   # the letter\n\nbrush 3\n") + kColours + "size 48 3 2 # small\nwindow 48\n";
    ASSERT_TRUE(icon::parseIconStyle(text, "d.txt", style, problems)) << problems.text();
    EXPECT_EQ(style.glyph, 'Q');
    EXPECT_EQ(style.brush, 3);
    // From kColours: glyph-top 9fdcff splits into two hex digits each for red, green and blue.
    EXPECT_EQ(style.glyphTop.r, 0x9f);
    EXPECT_EQ(style.glyphTop.g, 0xdc);
    EXPECT_EQ(style.glyphTop.b, 0xff);
    ASSERT_EQ(style.sizes.size(), 1u);
    // The three numbers of a size line are the edge in pixels, the bevel width and the pixels per
    // glyph block, in that order.
    EXPECT_EQ(style.sizes[0].size, 48);
    EXPECT_EQ(style.sizes[0].bevel, 3);
    EXPECT_EQ(style.sizes[0].block, 2);
}

// Rows of the intro font's source, as blocks 0..14.
TEST(IconGlyph, ReadsTheBlocksOfTheIntroFont) {
    const struct {
        char glyph;
        int row;
        const char* blocks;
    } rows[] = {
        {'!', 0, "......###......"},
        {'!', 10, "..............."},
        {'Q', 0, "....#######...."},
        {'Q', 14, "....#######..##"},
        {'R', 7, ".#########....."},
    };
    for (const auto& r : rows)
        for (int bx = 0; bx < 15; ++bx)
            EXPECT_EQ(icon::glyphBlock(r.glyph, bx, r.row), r.blocks[bx] == '#')
                << r.glyph << " row " << r.row << " block " << bx;
    // For a character without a glyph the diagonal of the 15 x 15 grid is probed, which touches
    // each row and each column once.
    for (char missing : {'@', ' ', 'a'})
        for (int b = 0; b < 15; ++b) EXPECT_FALSE(icon::glyphBlock(missing, b, b)) << missing;
    // One step outside the grid reads as empty. Block 4 of row 0 of Q is set in the table above,
    // so a row of -1 treated as row 0 would be noticed.
    EXPECT_FALSE(icon::glyphBlock('Q', 15, 0));
    EXPECT_FALSE(icon::glyphBlock('Q', 4, -1));
}

TEST(IconDrawing, RefusesAGlyphThatOverlapsTheBevel) {
    icon::IconStyle style;
    source::Problems problems;
    ASSERT_TRUE(icon::parseIconStyle(repoDescription(), "icon.txt", style, problems)) << problems.text();
    std::vector<std::uint8_t> rgb;
    // A glyph is 15 blocks wide, so blocks of 3 pixels need 45, but a bevel of 3 on both sides of
    // 48 leaves 42. In the second call a bevel of 12 leaves 40 of 64.
    EXPECT_FALSE(icon::drawIcon(style, {48, 3, 3}, rgb, problems));
    EXPECT_NE(problems.text().find("does not fit"), std::string::npos) << problems.text();
    EXPECT_FALSE(icon::drawIcon(style, {64, 12, 3}, rgb, problems));
}

// Every size of the shipped description: standard sizes present, the tile
// lit from the top left, the letter blue, centred and clear of the bevel.
TEST(IconDrawing, ShippedSizesLookRight) {
    icon::IconStyle style;
    source::Problems problems;
    ASSERT_TRUE(icon::parseIconStyle(repoDescription(), "icon.txt", style, problems)) << problems.text();
    bool has48 = false, has256 = false;
    for (const icon::IconSize& sz : style.sizes) {
        SCOPED_TRACE(sz.size);
        has48 |= sz.size == 48;
        has256 |= sz.size == 256;
        std::vector<std::uint8_t> rgb;
        ASSERT_TRUE(icon::drawIcon(style, sz, rgb, problems)) << problems.text();
        const int S = sz.size;
        const std::size_t side = static_cast<std::size_t>(S);
        // Three bytes a pixel, row after row. This must hold before the at lambda below indexes
        // the buffer.
        ASSERT_EQ(rgb.size(), side * side * 3);
        auto at = [&](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)) * 3]; };
        auto level = [&](int x, int y) { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; };
        // The last bevel pixel counted from the edge: with a bevel of 3 in a 48 pixel icon, rows 2
        // and 45 are compared. The levels are sums of three channels, so 150 means 50 a channel on
        // average.
        const int mid = S / 2, in = sz.bevel - 1;
        EXPECT_GT(level(mid, in), level(mid, S - 1 - in) + 150);
        EXPECT_GT(level(in, mid), level(S - 1 - in, mid) + 150);
        // The bounding box starts inside out, so the first blue pixel sets all four sides.
        int x0 = S, x1 = -1, y0 = S, y1 = -1, blue = 0;
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) {
                const std::uint8_t* p = at(x, y);
                // Blue has to exceed red by at least 60. With the values of kColours the glyph's
                // ends differ by 96 and 158 and the tile's by 15 and 9, so the greyish tile does
                // not count as letter.
                if (p[2] < p[0] + 60) continue;
                ++blue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        EXPECT_GT(blue, S * S / 5);
        // At least two pixels stay free between bevel and letter: with a bevel of 3 in 48 pixels
        // the letter lies within columns 5 to 42.
        EXPECT_GT(x0, sz.bevel + 1);
        EXPECT_GT(y0, sz.bevel + 1);
        EXPECT_LT(x1, S - sz.bevel - 2);
        EXPECT_LT(y1, S - sz.bevel - 2);
        // The shadow falls down and to the right, so the letter sits a little up and left.
        const int slack = 1 + std::max(1, sz.block / 3);
        // The sum of the two sides is twice the centre, hence the doubled slack. In 48 pixels a
        // centred letter gives 47; one from 8 to 37 gives 45, which is one pixel to the left.
        // Blocks of 2 pixels allow a slack of 2, blocks of 6 allow 3.
        EXPECT_LE(std::abs((x0 + x1) - (S - 1)), 2 * slack);
        EXPECT_LE(std::abs((y0 + y1) - (S - 1)), 2 * slack);
    }
    EXPECT_TRUE(has48);
    EXPECT_TRUE(has256);
}

}  // namespace
