// The compiled-in issue as the program sees it: the filled tables, every
// slot loaded with its line count, and the fixed strings.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/issue/support.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "issue/edition/fixedtext.h"
#include "issue/edition/generate.h"
#include "tools/source/source.h"

using namespace issue;

namespace {

// Checks the compiled-in issue against its own source files, which are parsed again at test time.
// The suite set-up fills the global content tables and strings once; loadArticle then copies one
// slot's column of content into the global viewer, and the tests compare both with what
// sourceStrings() and sourceIssue() give. Content and viewer are shared by the whole suite, and a
// load leaves some viewer rows alone, so a test that depends on earlier viewer state first loads
// the slot it wants to start from.
class Issue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fillArticleTables();
        setupIssueStrings();
    }
};

// The fixed strings as issue/fixed.txt and assets/credits.txt give them, read
// at test time: the compiled-in tables must say the same.
const issue::FixedStrings& sourceStrings() {
    // Parsed on the first call and kept, so a parse failure is reported only in the test that
    // happens to call first; later callers get the same object without a new message. The credits
    // are parsed before the fixed strings because parseFixedStrings takes them as input, and &&
    // skips it when the credits fail.
    static const issue::FixedStrings strings = [] {
        const std::string root = QV_SOURCE_DIR;
        issue::Credits credits;
        source::Problems diags;
        issue::FixedStrings out;
        const bool ok = issue::parseCredits("credits.txt", fileText(root + "/assets/credits.txt"), credits, diags) &&
                        issue::parseFixedStrings("fixed.txt", fileText(root + "/issue/fixed.txt"), credits, out, diags);
        EXPECT_TRUE(ok) << (diags.empty() ? "" : diags[0].text());
        return out;
    }();
    return strings;
}

// The issue generated from the sources at test time: each slot's line count
// is where its source puts the marker, and the compiled-in tables must agree.
const issue::Issue& sourceIssue() {
    // The type needs its issue:: prefix, since a plain Issue would name the test fixture above.
    // The variable called issue does not get in the way: a name before :: is looked up among
    // namespaces and types only.
    static const issue::Issue* const issue = [] {
        // Static, because the lambda returns a pointer to it that must stay valid after the lambda
        // ends.
        static issue::Issue generated;
        static issue::ReleaseDb db;
        const std::string root = QV_SOURCE_DIR;
        source::Problems diags;
        const bool ok = issue::generateIssue({root + "/issue/slots", root + "/issue/db/releases.txt",
                                                 root + "/issue/fixed.txt", root + "/assets/credits.txt"}, repositoryGlyphs(),
                                                db, generated, diags);
        EXPECT_TRUE(ok) << (diags.empty() ? "" : diags[0].text());
        return &generated;
    }();
    return *issue;
}

int sourceLineCount(int slot) { return static_cast<int>(sourceIssue().slots[slot].lines.size()) - 1; }

struct SlotCase {
    int slot;
    int lines;
};

// Starts at slot 1; column 0 of the tables belongs to no article and is checked separately for
// being empty.
std::vector<SlotCase> slotCases() {
    std::vector<SlotCase> out;
    for (int s = 1; s <= kMaxSlot; ++s) out.push_back({s, sourceLineCount(s)});
    return out;
}

TEST_F(Issue, EverySlotLoadsWithItsLineCountAndMenuEntry) {
    for (const SlotCase& c : slotCases()) {
        SCOPED_TRACE(c.slot);
        // The class of each slot: shown whole, exactly one view, or scrolling.
        EXPECT_TRUE(issue::fitsLengthClass(issue::lengthClass(c.slot), c.lines)) << c.lines;
        // Values no fresh load would give, so the zeros expected below show that loadArticle
        // resets the scroll position itself.
        viewer.topLine = 17;
        viewer.lineOffset = -5;
        loadArticle(c.slot);
        EXPECT_EQ(viewer.lineCount, c.lines);
        EXPECT_EQ(viewer.topLine, 0);
        EXPECT_EQ(viewer.lineOffset, 0);
        EXPECT_EQ(content.menuLabel[c.slot], sourceStrings().menuLabel[c.slot]);
        EXPECT_EQ(content.menuEnabled[c.slot], sourceStrings().menuEnabled[c.slot]);
        EXPECT_LE(content.menuLabel[c.slot].size(), 27u) << "a menu row holds 27 characters";
        // Only an enabled entry must have a label; a disabled one may be blank.
        if (content.menuEnabled[c.slot]) {
            EXPECT_FALSE(content.menuLabel[c.slot].empty());
        }
        // The view clips the first lines, so every article starts with two empty ones.
        EXPECT_TRUE(content.articleText[0][c.slot].empty());
        EXPECT_TRUE(content.articleText[1][c.slot].empty());
    }
}

TEST_F(Issue, FilledCellsHoldCompleteCodesAndNothingFollowsTheMarker) {
    for (const SlotCase& c : slotCases()) {
        SCOPED_TRACE(c.slot);
        for (int l = 0; l < c.lines; ++l) {
            // Text may be shorter than the 80 columns, but the colour and face strings must fill
            // them, because the loader gives missing columns default codes. ASSERT ends the whole
            // test at the first bad line, which avoids thousands of follow-up messages.
            ASSERT_LE(content.articleText[l][c.slot].size(), 80u) << "line " << l;
            ASSERT_EQ(content.articleColours[l][c.slot].size(), 80u) << "line " << l;
            ASSERT_EQ(content.articleFaces[l][c.slot].size(), 80u) << "line " << l;
            ASSERT_EQ(content.articleBands[l][c.slot].size(), 1u) << "line " << l;
            // The loader goes by the last marker, so an earlier one would not change the line
            // count and has to be looked for here. On a text shorter than five characters substr
            // simply returns what there is.
            ASSERT_NE(content.articleText[l][c.slot].substr(0, 5), "<END>") << "line " << l;
        }
        // Stricter than the loader, which also accepts a marker with more text after it.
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
    const int longCount = sourceLineCount(4), shortCount = sourceLineCount(16);
    ASSERT_GT(longCount, 1000);
    ASSERT_LT(shortCount, 10);
    loadArticle(4);
    ASSERT_EQ(viewer.lineCount, longCount);
    viewer.glyphGrid[5000][3] = 'Z';  // row 5000 is never written by a load
    loadArticle(16);
    EXPECT_EQ(viewer.lineCount, shortCount);
    // Starts one row after the marker, because a load does not rewrite the marker row and it may
    // still show a line of slot 4. The rows from there to 4999 must be back at their blank values:
    // glyph 0, colour 1, face 0 and no band.
    for (int row = shortCount + 1; row < 5000; ++row) {
        for (int j = 0; j <= 80; ++j) {
            ASSERT_EQ(viewer.glyphGrid[row][j], 0) << row << "," << j;
            ASSERT_EQ(viewer.colourGrid[row][j], 1) << row << "," << j;
            ASSERT_EQ(viewer.faceGrid[row][j], 0) << row << "," << j;
        }
        ASSERT_TRUE(viewer.bandList[row].empty()) << row;
    }
    // The planted character survives, so the clearing stops before row 5000.
    EXPECT_EQ(viewer.glyphGrid[5000][3], 'Z');
}

TEST_F(Issue, SlotsOutsideTheIssueLoadNothing) {
    // Gives the viewer a known state first. A load that went through would set topLine back to 0,
    // so the 3 set below also shows that a refused slot returns before touching anything.
    loadArticle(16);
    viewer.topLine = 3;
    for (int slot : {0, -1, 21, 1000}) {
        SCOPED_TRACE(slot);
        loadArticle(slot);
        EXPECT_EQ(viewer.lineCount, sourceLineCount(16));
        EXPECT_EQ(viewer.topLine, 3);
    }
}

TEST_F(Issue, EmptySlotLoadsAsEmptyLines) {
    // Slot 4 is long and leaves its glyphs in the grids, so the empty rows below are the work of
    // the second load.
    loadArticle(4);
    loadArticle(19);
    EXPECT_EQ(viewer.lineCount, sourceLineCount(19));
    EXPECT_GE(viewer.lineCount, 1);
    for (int row = 0; row < viewer.lineCount; ++row) {
        for (int j = 0; j <= 80; ++j) ASSERT_EQ(viewer.glyphGrid[row][j], 0);
        // These rows lie before the marker, so their codes are decoded even without text: face 1
        // and band "0", where a cleared row has face 0 and an empty band. Column 0 is never
        // decoded and keeps face 0.
        for (int j = 1; j <= 80; ++j) {
            ASSERT_EQ(viewer.colourGrid[row][j], 1);
            ASSERT_EQ(viewer.faceGrid[row][j], 1);
        }
        EXPECT_EQ(viewer.faceGrid[row][0], 0);
        EXPECT_EQ(viewer.bandList[row], "0");
    }
}

TEST_F(Issue, RepeatedInterviewPageIsTheSame) {
    // The bound includes the marker line, so a slot 18 that is longer or shorter than slot 16
    // fails as well.
    for (int l = 0; l <= sourceLineCount(16); ++l) {
        EXPECT_EQ(content.articleText[l][18], content.articleText[l][16]);
        EXPECT_EQ(content.articleColours[l][18], content.articleColours[l][16]);
        EXPECT_EQ(content.articleFaces[l][18], content.articleFaces[l][16]);
        EXPECT_EQ(content.articleBands[l][18], content.articleBands[l][16]);
    }
}

TEST_F(Issue, FixedStrings) {
    const issue::FixedStrings& want = sourceStrings();
    EXPECT_EQ(content.readerTitle, want.readerTitle);
    EXPECT_FALSE(content.readerTitle.empty());
    EXPECT_LE(content.readerTitle.size(), 54u) << "the heading holds 54 characters";
    // Every ticker text: the lead spaces and the shared text (all of ticker 5), then its credit.
    const std::string_view lead = content.tickerText[5];
    // Must stop the test on failure, since lead[65] is read below. Together the three checks fix
    // the lead at exactly 65 spaces.
    ASSERT_GT(lead.size(), 65u);
    EXPECT_EQ(lead.substr(0, 65), std::string(65, ' '));
    EXPECT_NE(lead[65], ' ');
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::string_view t = content.tickerText[n];
        EXPECT_EQ(t, want.tickerText[n]);
        // Keeps the prefix comparison meaningful: the ticker must be at least as long as the
        // shared text before its start is compared.
        ASSERT_GE(t.size(), lead.size());
        EXPECT_EQ(t.substr(0, lead.size()), lead);
    }
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(content.introLines[k], want.introLines[k]) << k;
        EXPECT_LE(content.introLines[k].size(), 25u) << k;
    }
    const std::string_view s = content.introScroller;
    EXPECT_EQ(s, want.introScroller);
    // The scroller has its own lead of exactly 66 spaces, one more than the tickers.
    EXPECT_EQ(s.substr(0, 66), std::string(66, ' '));
    EXPECT_NE(s[66], ' ');
}

// Reads the file with the plain key and value reader instead of parseCredits, so the credits test
// does not lean on the parser that sourceStrings() uses. If a key came twice among the entries,
// the later value would stay.
std::map<std::string, std::string> readCredits() {
    std::map<std::string, std::string> out;
    source::KeyValues kv;
    source::Problems problems;
    source::readKeyValues(std::string(QV_SOURCE_DIR) + "/assets/credits.txt", source::Separator::Equals, kv, problems);
    EXPECT_TRUE(problems.empty()) << problems.text();
    for (const source::Entry& e : kv.entries) out[e.key] = e.value;
    return out;
}

TEST_F(Issue, CreditsComeFromTheCreditsFile) {
    auto credits = readCredits();
    const std::string_view lead = content.tickerText[5];
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::string key = "song" + std::to_string(n);
        // A missing key gives an empty string through operator[], and find() would report an empty
        // string as found, so both values must be non-empty before the searches.
        ASSERT_FALSE(credits[key + ".title"].empty());
        ASSERT_FALSE(credits[key + ".composer"].empty());
        // Tickers 1 to 4 are the shared text followed by their own credit; cutting off the length
        // of ticker 5 leaves the credit alone.
        const std::string_view credit = content.tickerText[n].substr(lead.size());
        const std::size_t title = credit.find(credits[key + ".title"]);
        EXPECT_NE(title, std::string_view::npos);
        // The search starts at the title, so a composer named before it does not count. If the
        // title was not found, title is npos and this check fails too.
        EXPECT_NE(credit.find(credits[key + ".composer"], title), std::string_view::npos);
    }
    // The scroller names them in capitals: a lower-case "a" would hold it.
    auto capitals = [](std::string v) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char above 127 can have.
        for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return v;
    };
    const std::string sid = capitals(credits["sid.composer"]), replay = capitals(credits["sid.replay"]);
    ASSERT_FALSE(sid.empty());
    ASSERT_FALSE(replay.empty());
    const std::string_view s = content.introScroller;
    EXPECT_NE(s.find(sid), std::string_view::npos);
    EXPECT_NE(s.find(replay), std::string_view::npos);
}

TEST_F(Issue, OnlyTheEditorialIsShownAtStart) {
    // Runs from index 0 to one past the last slot, so the cells that belong to no article must be
    // 0 as well.
    for (int d = 0; d <= kMaxSlot + 1; ++d) EXPECT_EQ(content.articleShown[d], d == 11 ? 1 : 0) << d;
}

}  // namespace
