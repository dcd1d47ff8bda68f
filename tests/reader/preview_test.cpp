// The editors' preview on the reader's side: another edition shown in place
// of the one on show keeps the article, its page, the marks, the skin, the
// tab and the song; the problem box lists errors over the text area, as many
// as fit, and leaves the picture as it was once removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "issue/editions.h"
#include "reader_support.h"

namespace {

class PreviewTest : public ::testing::Test {
protected:
    std::unique_ptr<display::HeadlessPlatform> h = rt::freshReader();
    void TearDown() override { showProblems({}); }
};

// The compiled-in issue made the shown one again, as a fresh load of an
// unchanged folder would.
void reshowCompiledIssue() {
    replaceIssue([] { showEdition(nullptr); });
}

// The article's rows as the viewer holds them.
std::vector<std::string> viewerRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < viewer.lineCount; ++r) rows.emplace_back(reinterpret_cast<const char*>(viewer.glyphGrid[r]), 81);
    return rows;
}

TEST_F(PreviewTest, AnotherEditionKeepsTheArticleItsPageTheMarksSkinTabAndSong) {
    rt::realIssue();
    // Slot 4 scrolled into its middle, with the arrow keys' offset; the
    // Carbon skin, the Charts menu, song 3.
    constexpr int kSlot = 4;
    loadArticle(kSlot);
    ASSERT_GT(viewer.lineCount, 80);
    setTopLine(40);
    setLineOffset(6);
    clearShownMarks();
    markShown(kSlot);
    reader::state.currentSkin = Skin::Carbon;
    reader::state.currentTab = Tab::Charts;
    reader::state.tickerSong = 3;
    reader::state.tickerPosition = 12;
    const std::vector<std::string> before = viewerRows();
    drawFrame(screen);
    const ScreenBuffer pictureBefore = screen;

    reshowCompiledIssue();
    EXPECT_EQ(viewer.slot, kSlot);
    EXPECT_EQ(viewer.topLine, 40);
    EXPECT_EQ(viewer.lineOffset, 6);
    EXPECT_EQ(viewerRows(), before);
    for (int k = 1; k <= kMaxSlot + 1; ++k) EXPECT_EQ(content.articleShown[k], k == kSlot ? 1 : 0) << k;
    EXPECT_EQ(reader::state.currentSkin, Skin::Carbon);
    EXPECT_EQ(reader::state.currentTab, Tab::Charts);
    EXPECT_EQ(reader::state.tickerSong, 3);
    EXPECT_EQ(reader::state.tickerPosition, 12);
    // The same edition gives the same picture.
    drawFrame(screen);
    EXPECT_EQ(0, std::memcmp(screen.pixels, pictureBefore.pixels, sizeof screen.pixels));
}

TEST_F(PreviewTest, AShorterArticleShowsItsEndAndHelpKeepsNoMark) {
    rt::realIssue();
    constexpr int kSlot = 4;
    loadArticle(kSlot);
    const int lines = viewer.lineCount;
    setTopLine(lines - 33);
    // An edition whose slot 4 ends at line n, the article on show loaded
    // from it.
    auto endAt = [&](int n) {
        showEdition(nullptr);
        for (int r = n; r <= kMaxLine; ++r) content.articleText[r][kSlot] = r == n ? "<END>" : "";
        loadArticle(kSlot);
    };
    // Its article 20 lines shorter: the page is its end.
    replaceIssue([&] { endAt(lines - 20); });
    EXPECT_EQ(viewer.lineCount, lines - 20);
    EXPECT_EQ(viewer.topLine, lines - 20 - 33);
    // Still as long as the page reaches: the page stays.
    setTopLine(10);
    reshowCompiledIssue();
    EXPECT_EQ(viewer.topLine, 10);
    // An article that now fits a page: at its top.
    replaceIssue([&] { endAt(5); });
    EXPECT_EQ(viewer.lineCount, 5);
    EXPECT_EQ(viewer.topLine, 0);

    // Help, opened by its button, carries no menu mark, before or after.
    loadArticle(slotNumber(Slot::Help));
    clearShownMarks();
    reshowCompiledIssue();
    EXPECT_EQ(viewer.slot, slotNumber(Slot::Help));
    for (int k = 1; k <= kMaxSlot + 1; ++k) EXPECT_EQ(content.articleShown[k], 0) << k;
}

TEST_F(PreviewTest, TheProblemBoxListsWhatFitsAndHowManyMore) {
    rt::runFrames(1);
    drawFrame(screen);
    const ScreenBuffer clean = screen;

    showProblems({"slots/11-editorial.txt:12: unknown directive '%titel'", "fixed.txt:3: missing '='"});
    ASSERT_TRUE(problemsShown());
    ASSERT_EQ(problemRows(), 2);
    EXPECT_EQ(problemRow(0), "slots/11-editorial.txt:12: unknown directive '%titel'");
    drawFrame(screen);
    // The box covers its rows of the text area, and nothing outside the
    // layout's rectangle changed.
    const Rect box = screenLayout.problemBox;
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x >= box.x && x <= box.x + box.w && y >= box.y && y <= box.y + box.h;
            if (screen.at(x, y) != clean.at(x, y)) ++(inside ? changedInside : changedOutside);
        }
    EXPECT_GT(changedInside, 10000);
    EXPECT_EQ(changedOutside, 0);
    // Drawing twice gives the same picture; the box gone, the clean one.
    const ScreenBuffer withBox = screen;
    drawFrame(screen);
    EXPECT_EQ(0, std::memcmp(screen.pixels, withBox.pixels, sizeof screen.pixels));
    showProblems({});
    EXPECT_FALSE(problemsShown());
    drawFrame(screen);
    EXPECT_EQ(0, std::memcmp(screen.pixels, clean.pixels, sizeof screen.pixels));

    // Far more than fit: the first ones, then the count of the rest.
    std::vector<std::string> many;
    for (int i = 1; i <= 100; ++i) many.push_back("db/releases.txt:" + std::to_string(i) + ": bad date");
    showProblems(many);
    const int rows = problemRows();
    ASSERT_GE(rows, 10);
    EXPECT_EQ(problemRow(0), "db/releases.txt:1: bad date");
    EXPECT_EQ(problemRow(rows - 2), "db/releases.txt:" + std::to_string(rows - 1) + ": bad date");
    EXPECT_EQ(problemRow(rows - 1), "... and " + std::to_string(100 - (rows - 1)) + " more");
    // Exactly as many as fit: no count line.
    many.resize(static_cast<std::size_t>(rows));
    showProblems(many);
    EXPECT_EQ(problemRows(), rows);
    EXPECT_EQ(problemRow(rows - 1), "db/releases.txt:" + std::to_string(rows) + ": bad date");

    // A long one goes on indented, broken after a space where one lies in
    // the row's second half, else where the row ends; bytes the box cannot
    // show are '?'.
    const std::string words = "slots/04-group-release-stats.txt:7: unknown directive '%titel' (the directives are "
                              "%heading, %center, %rule)";
    const std::string unbroken = "slots/04-group-release-stats.txt:7: " + std::string(100, 'x') + std::string("\x01\0\xff", 3);
    for (const std::string& longOne : {words, unbroken}) {
        showProblems({longOne});
        ASSERT_EQ(problemRows(), 2);
        const std::string_view first = problemRow(0), second = problemRow(1);
        EXPECT_EQ(second.substr(0, 4), "    ");
        std::string expected = longOne;
        for (char& c : expected) c = c >= 32 && c <= 126 ? c : '?';
        EXPECT_EQ(std::string(first) + std::string(second.substr(4)), expected);
        if (longOne == words) {
            EXPECT_EQ(first.back(), ' ');
        }
    }
}

}  // namespace
