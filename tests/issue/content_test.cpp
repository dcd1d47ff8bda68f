// The compiled-in issue as the program sees it: the filled tables, every
// slot loaded with its line count, and the fixed strings.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <string>

#include "issue/content.h"
#include "issue/viewer.h"
#include "tools/source/source.h"

using namespace issue;

namespace {

class Issue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fillArticleTables();
        setupIssueStrings();
    }
};

struct SlotCase {
    int slot;
    int lines;
    const char* label;
    int enabled;
};

constexpr SlotCase kSlots[] = {
    {1, 33, "> Monthly Chart", 1},           {2, 31, "> Monthly Overview", 1},
    {3, 62, "> Group Of The Month", 1},      {4, 1310, "> Group Release Stats", 1},
    {5, 47, "> Yearly Stats", 1},            {6, 35, "> Yearly Overview", 1},
    {7, 23, "> Group Of The Year", 1},       {8, 181, "> Alltime Stats", 1},
    {9, 56, "> Alltime Overview", 1},        {10, 117, "Help", 1},
    {11, 64, "> This Issues Editorial", 1},  {12, 411, "Rules", 1},
    {13, 87, "> Credits For The Charts", 1}, {14, 58, "> Letters To The Editor", 1},
    {15, 135, "> This Issues Music", 1},     {16, 7, "> Interview with you?", 1},
    {17, 5, "> No Good Games for Xmas09?", 0}, {18, 7, "> Interview with you?", 0},
    {19, 3, "> New ISO/DOX rules Status!", 0}, {20, 5, "> Article here", 0},
};

TEST_F(Issue, EverySlotLoadsWithItsLineCountAndMenuEntry) {
    for (const SlotCase& c : kSlots) {
        SCOPED_TRACE(c.slot);
        viewer.topLine = 17;
        viewer.lineOffset = -5;
        loadArticle(c.slot);
        EXPECT_EQ(viewer.lineCount, c.lines);
        EXPECT_EQ(viewer.topLine, 0);
        EXPECT_EQ(viewer.lineOffset, 0);
        EXPECT_EQ(content.menuLabel[c.slot], c.label);
        EXPECT_EQ(content.menuEnabled[c.slot], c.enabled);
        // The view clips the first lines, so every article starts with two empty ones.
        EXPECT_TRUE(content.articleText[0][c.slot].empty());
        EXPECT_TRUE(content.articleText[1][c.slot].empty());
    }
}

TEST_F(Issue, FilledCellsHoldCompleteCodesAndNothingFollowsTheMarker) {
    for (const SlotCase& c : kSlots) {
        SCOPED_TRACE(c.slot);
        for (int l = 0; l < c.lines; ++l) {
            ASSERT_LE(content.articleText[l][c.slot].size(), 80u) << "line " << l;
            ASSERT_EQ(content.articleColours[l][c.slot].size(), 80u) << "line " << l;
            ASSERT_EQ(content.articleFaces[l][c.slot].size(), 80u) << "line " << l;
            ASSERT_EQ(content.articleBands[l][c.slot].size(), 1u) << "line " << l;
            ASSERT_NE(content.articleText[l][c.slot].substr(0, 5), "<END>") << "line " << l;
        }
        EXPECT_EQ(content.articleText[c.lines][c.slot], "<END>");
        for (int l = c.lines + 1; l <= kMaxLine; ++l) {
            ASSERT_TRUE(content.articleText[l][c.slot].empty() && content.articleColours[l][c.slot].empty() &&
                        content.articleFaces[l][c.slot].empty() && content.articleBands[l][c.slot].empty())
                << "line " << l;
        }
    }
    for (int l = 0; l <= kMaxLine; ++l) ASSERT_TRUE(content.articleText[l][0].empty());
}

TEST_F(Issue, LongArticleThenShortOneLeavesNoTrace) {
    loadArticle(4);
    ASSERT_EQ(viewer.lineCount, 1310);
    viewer.glyphGrid[5000][3] = 'Z';  // row 5000 is never written by a load
    loadArticle(16);
    EXPECT_EQ(viewer.lineCount, 7);
    for (int row = 8; row < 5000; ++row) {
        for (int j = 0; j <= 80; ++j) {
            ASSERT_EQ(viewer.glyphGrid[row][j], 0) << row << "," << j;
            ASSERT_EQ(viewer.colourGrid[row][j], 1) << row << "," << j;
            ASSERT_EQ(viewer.faceGrid[row][j], 0) << row << "," << j;
        }
        ASSERT_TRUE(viewer.bandList[row].empty()) << row;
    }
    EXPECT_EQ(viewer.glyphGrid[5000][3], 'Z');
}

TEST_F(Issue, SlotsOutsideTheIssueLoadNothing) {
    loadArticle(16);
    viewer.topLine = 3;
    for (int slot : {0, -1, 21, 1000}) {
        SCOPED_TRACE(slot);
        loadArticle(slot);
        EXPECT_EQ(viewer.lineCount, 7);
        EXPECT_EQ(viewer.topLine, 3);
    }
}

TEST_F(Issue, EmptySlotLoadsAsThreeEmptyLines) {
    loadArticle(4);
    loadArticle(19);
    EXPECT_EQ(viewer.lineCount, 3);
    for (int row = 0; row < 3; ++row) {
        for (int j = 0; j <= 80; ++j) ASSERT_EQ(viewer.glyphGrid[row][j], 0);
        for (int j = 1; j <= 80; ++j) {
            ASSERT_EQ(viewer.colourGrid[row][j], 1);
            ASSERT_EQ(viewer.faceGrid[row][j], 1);
        }
        EXPECT_EQ(viewer.faceGrid[row][0], 0);
        EXPECT_EQ(viewer.bandList[row], "0");
    }
}

TEST_F(Issue, RepeatedInterviewPageIsTheSame) {
    for (int l = 0; l <= 7; ++l) {
        EXPECT_EQ(content.articleText[l][18], content.articleText[l][16]);
        EXPECT_EQ(content.articleColours[l][18], content.articleColours[l][16]);
        EXPECT_EQ(content.articleFaces[l][18], content.articleFaces[l][16]);
        EXPECT_EQ(content.articleBands[l][18], content.articleBands[l][16]);
    }
}

TEST_F(Issue, FixedStrings) {
    EXPECT_EQ(content.readerTitle, "THE QUORVELINE CHARTS ISSUE 42");
    const std::string lead = std::string(65, ' ') +
                             "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ";
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::string_view t = content.tickerText[n];
        ASSERT_GE(t.size(), lead.size());
        EXPECT_EQ(t.substr(0, lead.size()), lead);
        const std::string_view credit = t.substr(lead.size());
        if (n == 5) {
            EXPECT_TRUE(credit.empty());
            continue;
        }
        EXPECT_NE(credit.find(" composed by "), std::string_view::npos);
        const std::string dots = n == 4 ? "....." : "....";
        ASSERT_GT(credit.size(), dots.size() + 1);
        EXPECT_EQ(credit.substr(credit.size() - dots.size()), dots);
        EXPECT_NE(credit[credit.size() - dots.size() - 1], '.');
    }
    const char* intro[10] = {"", "***********************", "*THE QUORVELINE CHARTS*", "***********************", "",
                             "issue number 42", "Released on", "24-05-2010", "", "= TRY F1 TO F12 ="};
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(content.introLines[k], intro[k]) << k;
    const std::string_view s = content.introScroller;
    EXPECT_EQ(s.substr(0, 67), std::string(66, ' ') + "a");
    EXPECT_EQ(s.substr(s.size() - 58), "   " + std::string(55, '*'));
    EXPECT_NE(s.find("a      *FENWRIGHT*       SID REPLAY ROUTINE BY: a     *"), std::string_view::npos);
}

std::map<std::string, std::string> readCredits() {
    std::map<std::string, std::string> out;
    for (const source::Entry& e : source::readKeyValues(std::string(QV_SOURCE_DIR) + "/assets/credits.txt").entries)
        out[e.key] = e.value;
    return out;
}

TEST_F(Issue, CreditsComeFromTheCreditsFile) {
    auto credits = readCredits();
    const std::string lead = std::string(65, ' ') +
                             "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ";
    for (int n = 1; n <= 4; ++n) {
        const std::string key = "song" + std::to_string(n);
        ASSERT_FALSE(credits[key + ".title"].empty());
        EXPECT_EQ(content.tickerText[n], lead + credits[key + ".title"] + " composed by " +
                                             credits[key + ".composer"] + (n == 4 ? "....." : "...."));
    }
    // The scroller names them in capitals: a lower-case "a" would hold it.
    auto capitals = [](std::string v) {
        for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return v;
    };
    const std::string sid = capitals(credits["sid.composer"]), replay = capitals(credits["sid.replay"]);
    ASSERT_FALSE(sid.empty());
    ASSERT_FALSE(replay.empty());
    const std::string_view s = content.introScroller;
    EXPECT_NE(s.find("12 CLASSIC SID TUNES BY " + sid + "! ----- ANOTHER"), std::string_view::npos);
    EXPECT_NE(s.find("MUSIC BY: a     *" + sid + "!*       PROGRAMMING BY: "), std::string_view::npos);
    EXPECT_NE(s.find("ROUTINE BY: a     *" + replay + "*       PLEASE"), std::string_view::npos);
}

TEST_F(Issue, OnlyTheEditorialIsShownAtStart) {
    for (int d = 0; d <= kMaxSlot + 1; ++d) EXPECT_EQ(content.articleShown[d], d == 11 ? 1 : 0) << d;
}

}  // namespace
