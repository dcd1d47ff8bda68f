// loadArticle on hand-made articles: the marker rules, short and long code
// strings, and what a load leaves in the rows after the marker.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "issue/content.h"
#include "issue/viewer.h"

using namespace issue;

namespace {

// Feeds loadArticle small articles built in the test and checks the viewer rows it produces. The
// fixture empties one column of the global content tables, put() points that column's cells at
// strings it keeps alive, and after loadArticle(kSlot) the tests read the line count, grids and
// band list. Neither the column nor the viewer is reset between loads within a test, so cases that
// must not affect each other call clearSlot() first.
constexpr int kSlot = 20;  // borrowed for hand-made articles, restored afterwards

// One article line. Character n of colours and faces belongs to column n, counted from 1, while
// band is a single value for the whole line.
struct Cell {
    std::string text, colours, faces, band;
};

std::string run(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// TearDown clears the column before refilling it, so that no cell is left viewing the strings in
// kept, which are destroyed with the fixture.
class HandMadeArticle : public ::testing::Test {
protected:
    std::list<std::vector<Cell>> kept;  // the bytes the table views point at, kept for the whole test

    void SetUp() override { clearSlot(); }
    void TearDown() override {
        clearSlot();
        fillArticleTables();
    }
    static void clearSlot() {
        for (int l = 0; l <= kMaxLine; ++l) {
            content.articleText[l][kSlot] = {};
            content.articleColours[l][kSlot] = {};
            content.articleFaces[l][kSlot] = {};
            content.articleBands[l][kSlot] = {};
        }
    }
    // The cells view the copy in kept and not the argument, which the caller may change or
    // destroy. A list never moves its elements, so views from an earlier put() stay valid after
    // later ones. Only as many lines as the article has are written; cells after them keep what
    // they held.
    void put(const std::vector<Cell>& article) {
        const std::vector<Cell>& cells = kept.emplace_back(article);
        for (std::size_t l = 0; l < cells.size(); ++l) {
            content.articleText[l][kSlot] = cells[l].text;
            content.articleColours[l][kSlot] = cells[l].colours;
            content.articleFaces[l][kSlot] = cells[l].faces;
            content.articleBands[l][kSlot] = cells[l].band;
        }
    }
};

// A line with complete codes: colour 1 and face 1 in all 80 columns and band "0", so a test
// changes only the part it is about.
Cell standard(std::string text = {}) { return {std::move(text), run('1', 80), run('1', 80), "0"}; }

struct MarkerCase {
    const char* name;
    std::vector<int> markerLines;  // lines whose text is a marker
    const char* markerText;
    int expectedCount;
};

TEST_F(HandMadeArticle, LineCountFollowsTheMarkers) {
    const MarkerCase cases[] = {
        {"plain marker", {7}, "<END>", 7},
        {"marker with more text", {4}, "<END> of this page", 4},
        {"marker on line 0", {0}, "<END>", 0},
        {"three lines", {3}, "<END>", 3},
        {"no marker", {}, "", 4999},
        {"last marker decides", {2, 9}, "<END>", 9},
        {"marker at the last scanned line", {4999}, "<END>", 4999},
        {"lower-case is no marker", {5}, "<end>", 4999},
        {"four characters are no marker", {5}, "<END", 4999},
        {"marker not at the start", {5}, " <END>", 4999},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearSlot();
        std::vector<Cell> a(10, standard("text"));
        if (!c.markerLines.empty() && c.markerLines.back() >= 10) a.resize(5000, standard("text"));
        for (int l : c.markerLines) a[static_cast<std::size_t>(l)].text = c.markerText;
        put(a);
        loadArticle(kSlot);
        EXPECT_EQ(viewer.lineCount, c.expectedCount);
    }
}

TEST_F(HandMadeArticle, MarkerRowKeepsWhatItHeld) {
    // This first article has no marker, so all its rows are loaded and row 1 holds text and band
    // "5". The second one ends at row 1 with a different band, which makes it visible whether that
    // row was rewritten.
    std::vector<Cell> a(3, standard("long article line"));
    a[1].band = "5";
    put(a);
    loadArticle(kSlot);
    std::vector<Cell> b(3, standard());
    b[1].text = "<END>";
    b[1].band = "0";
    put(b);
    loadArticle(kSlot);
    EXPECT_EQ(viewer.lineCount, 1);
    EXPECT_EQ(viewer.glyphGrid[1][1], 'l');  // the marker row is not rewritten
    EXPECT_EQ(viewer.bandList[1], "5");
    EXPECT_EQ(viewer.glyphGrid[2][1], 0);  // rows after the marker are
}

// One line's text and codes, and the values expected in a single column of it.
struct CodeCase {
    const char* name;
    std::string text, colours, faces;
    int column;
    int glyph, colour, face;
};

TEST_F(HandMadeArticle, DecodesEveryColumn) {
    const std::string eighty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqr";
    ASSERT_EQ(eighty.size(), 80u);
    // Column n takes character n - 1 of each string, and column 0 takes none. Colours 1 to 9 stand
    // for themselves and capitals go on from A as 10, so V, 21 letters later, is 31; other
    // characters and missing ones give 1. A face is its digit, with 0 for a blank or missing one.
    const CodeCase cases[] = {
        {"column 0 never draws", "xyz", run('7', 80), run('2', 80), 0, 0, 1, 0},
        {"first column", "xyz", "7" + run('1', 79), "2" + run('1', 79), 1, 'x', 7, 2},
        {"past the text", "xyz", run('7', 80), run('2', 80), 4, 0, 7, 2},
        {"digit colours", "a", "9" + run('1', 79), run('1', 80), 1, 'a', 9, 1},
        {"letter colours start at 10", "a", "A" + run('1', 79), run('1', 80), 1, 'a', 10, 1},
        {"V is 31", "a", "V" + run('1', 79), run('1', 80), 1, 'a', 31, 1},
        {"W is no colour", "a", "W" + run('1', 79), run('1', 80), 1, 'a', 1, 1},
        {"lower-case a gives 1", "a", "a" + run('7', 79), run('1', 80), 1, 'a', 1, 1},
        {"space gives 1", "a", " " + run('7', 79), run('1', 80), 1, 'a', 1, 1},
        {"0 gives 1", "a", "0" + run('7', 79), run('1', 80), 1, 'a', 1, 1},
        {"face 3 is kept, it simply does not draw", "a", run('1', 80), "3" + run('1', 79), 1, 'a', 1, 3},
        {"blank face gives 0", "a", run('1', 80), " " + run('1', 79), 1, 'a', 1, 0},
        {"short colour string: missing columns get 1", "abc", "77", run('1', 80), 3, 'c', 1, 1},
        {"short colour string: present columns decode", "abc", "77", run('1', 80), 2, 'b', 7, 1},
        {"short face string: missing columns get 0", "abc", run('1', 80), "22", 3, 'c', 1, 0},
        {"empty codes", "abc", "", "", 80, 0, 1, 0},
        {"81st character is dropped", eighty + "!", run('1', 80), run('1', 80), 80, 'r', 1, 1},
        {"code strings longer than 80", "a", run('1', 80) + "7", run('1', 80) + "2", 80, 0, 1, 1},
        {"high code page characters", "\xDB\xB0", run('1', 80), run('1', 80), 1, 0xDB, 1, 1},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearSlot();
        std::vector<Cell> a(4, standard());
        // Row 2 is the row under test; the marker goes on row 3 because a marker row is not
        // decoded.
        a[2] = {c.text, c.colours, c.faces, "0"};
        a[3].text = "<END>";
        put(a);
        loadArticle(kSlot);
        // The expected glyph is an int, so 0xDB must come back as 219 and not as a negative
        // character.
        EXPECT_EQ(viewer.glyphGrid[2][c.column], c.glyph);
        EXPECT_EQ(viewer.colourGrid[2][c.column], c.colour);
        EXPECT_EQ(viewer.faceGrid[2][c.column], c.face);
    }
}

TEST_F(HandMadeArticle, RowsWithSharedCodesDecodeAlike) {
    // Lines pointing at the same code bytes and lines with equal but separate
    // bytes must decode the same.
    const std::string codes = "123ABCV" + run('M', 73);
    std::vector<Cell> a(6, standard("row"));
    for (auto& c : a) c.colours = codes;
    a[3].colours = std::string(codes);  // separate copy
    // A row with other codes straight after the equal ones: it must get its own colours and not
    // those decoded for the rows before it.
    a[4].colours = run('4', 80);
    a[5].text = "<END>";
    put(a);
    // Done after put(), which gives each row separate bytes. Rows 0 to 2 now view the same bytes,
    // while row 3 has equal ones at another address.
    content.articleColours[1][kSlot] = content.articleColours[0][kSlot];
    content.articleColours[2][kSlot] = content.articleColours[0][kSlot];
    loadArticle(kSlot);
    for (int row : {0, 1, 2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(viewer.colourGrid[row][1], 1);
        EXPECT_EQ(viewer.colourGrid[row][4], 10);
        EXPECT_EQ(viewer.colourGrid[row][7], 31);
        // The last character of codes is M, 12 letters after A, so 10 + 12 = 22.
        EXPECT_EQ(viewer.colourGrid[row][80], 22);
    }
    EXPECT_EQ(viewer.colourGrid[4][1], 4);
}

// Unlike colours and faces the band is not decoded: an empty cell stays empty instead of getting a
// default, and "12" keeps both characters.
TEST_F(HandMadeArticle, BandCellIsCopiedAsItStands) {
    std::vector<Cell> a(5, standard());
    a[1].band = "";
    a[2].band = "8";
    a[3].band = "12";
    a[4].text = "<END>";
    put(a);
    loadArticle(kSlot);
    EXPECT_EQ(viewer.bandList[0], "0");
    EXPECT_EQ(viewer.bandList[1], "");
    EXPECT_EQ(viewer.bandList[2], "8");
    EXPECT_EQ(viewer.bandList[3], "12");
}

}  // namespace
