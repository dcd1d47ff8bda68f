// The other sources of the issue: the release database, the fixed strings
// and the checks that span several slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/issuegen/fixedtext.h"
#include "tools/issuegen/generate.h"
#include "tools/issuegen/releasedb.h"

namespace {

using issuegen::Diagnostics;

const std::string kHeader = "issue 42 2010-05-24\nprevious 41 2010-04-24\nstart 2004-01-01\n";

struct DbRejection {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

TEST(ReleaseDb, RejectsBrokenEntries) {
    const std::string g = "group Nine Lives\n";
    const DbRejection cases[] = {
        {"unknown kind", kHeader + g + "2010-05-01 | cracktro | X\n", 5, "unknown release kind \"cracktro\""},
        {"bad date", kHeader + g + "2010-02-30 | demo | X\n", 5, "bad date"},
        {"date format", kHeader + g + "01-05-2010 | demo | X\n", 5, "bad date"},
        {"after this issue", kHeader + g + "2010-05-25 | demo | X\n", 5, "outside the charts' range"},
        {"before the charts", kHeader + g + "2003-12-31 | demo | X\n", 5, "outside the charts' range"},
        {"placing zero", kHeader + g + "2010-05-01 | demo | X | Some Party | 0\n", 5, "placing must be"},
        {"placing word", kHeader + g + "2010-05-01 | demo | X | Some Party | first\n", 5, "placing must be"},
        {"title too long", kHeader + g + "2010-05-01 | demo | " + std::string(29, 'x') + "\n", 5, "release title"},
        {"party too long", kHeader + g + "2010-05-01 | demo | X | " + std::string(21, 'p') + "\n", 5, "party name"},
        {"too many fields", kHeader + g + "2010-05-01 | demo | X | P | 1 | 2\n", 5, "a release is"},
        {"release without group", kHeader + "2010-05-01 | demo | X\n", 4, "before the first group"},
        {"group twice", kHeader + g + "2010-05-01 | demo | X\n" + g + "2010-05-02 | demo | Y\n", 6, "already defined"},
        {"group without releases", kHeader + g, 4, "has no releases"},
        {"unknown line", kHeader + "grup Nine\n", 4, "unrecognised line"},
        {"missing issue line", "previous 41 2010-04-24\nstart 2004-01-01\n", 0, "missing \"issue"},
        {"name outside code page", kHeader + "group Snow \xE2\x9D\x84\n", 4, "no code page 437 glyph"},
    };
    for (const DbRejection& c : cases) {
        SCOPED_TRACE(c.name);
        issuegen::ReleaseDb db;
        Diagnostics diags;
        ASSERT_FALSE(issuegen::parseReleaseDb("issue/db/releases.txt", c.text, db, diags));
        ASSERT_FALSE(diags.empty());
        EXPECT_EQ(diags[0].line, c.line) << diags[0].text();
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].text();
    }
}

bool hasDiagnostic(const Diagnostics& diags, int line, const char* message) {
    for (const auto& d : diags)
        if (d.line == line && d.message.find(message) != std::string::npos) return true;
    return false;
}

std::string allText(const Diagnostics& diags) {
    std::string all;
    for (const auto& d : diags) all += d.text() + "\n";
    return all;
}

// What a hand-kept list of a scene gets wrong. 2010-05-14 is a Friday.
TEST(ReleaseDb, RejectsAnUnbelievableScene) {
    const std::string g = "group Nine Lives\n";
    const std::string k = "group Kiln\n";
    const DbRejection cases[] = {
        {"party on a Monday", kHeader + g + "2010-05-17 | demo | X | Polar Circuit 2010\n", 5,
         "a Monday: a party runs from Friday to Sunday"},
        {"party on a Thursday", kHeader + g + "2010-05-13 | demo | X | Polar Circuit 2010\n", 5, "a Thursday"},
        {"party on two weekends",
         kHeader + g + "2010-05-16 | demo | X | Polar Circuit 2010\n2010-05-21 | intro | Y | Polar Circuit 2010\n", 6,
         "another weekend than its entry at line 5"},
        {"place beyond the entries",
         kHeader + g + "2010-05-15 | demo | X | P | 1\n2010-05-15 | demo | Y | P | 2\n" + k +
             "2010-05-15 | demo | Z | P | 4\n",
         8, "placed 4th in the demo competition of P, which has 3 entries"},
        {"one entry placed 2nd", kHeader + g + "2010-05-15 | intro | X | P | 2\n", 5, "which has 1 entry"},
        {"podium without 2nd",
         kHeader + g + "2010-05-15 | demo | X | P | 1\n2010-05-15 | demo | Y | P | 3\n" + k +
             "2010-05-15 | demo | Z | P | 4\n",
         5, "the demo competition of P has results but no 2nd place"},
        {"podium without a winner",
         kHeader + g + "2010-05-14 | graphics | X | P | 5\n2010-05-14 | graphics | Y | P | 6\n" + k +
             "2010-05-14 | graphics | Z | P\n2010-05-14 | graphics | W | P\n2010-05-14 | graphics | V | P\n"
             "2010-05-14 | graphics | U | P\n",
         5, "has results but no 1st place"},
        {"no 3rd place after a single 2nd",
         kHeader + g + "2010-05-15 | demo | X | P | 1\n2010-05-15 | demo | Y | P | 2\n2010-05-15 | demo | Z | P | 4\n"
                       "2010-05-15 | demo | W | P | 5\n",
         5, "no 3rd place"},
        {"tool under two groups", kHeader + g + "2010-05-01 | tool | Loadline 1.0\n" + k + "2010-05-02 | tool | Loadline 1.1\n",
         7, "the tool \"Loadline 1.1\" is Nine Lives's (\"Loadline 1.0\", line 5)"},
        {"tool without its version elsewhere", kHeader + g + "2008-05-01 | tool | Packrat v2\n" + k +
                                                   "2010-05-02 | tool | Packrat\n",
         7, "one owner"},
        {"roman and arabic sequel", kHeader + g + "2009-05-01 | demo | Sandstorm II\n2010-05-02 | demo | Sandstorm 2\n", 6,
         "\"Sandstorm 2\" repeats \"Sandstorm II\" of Nine Lives (line 5)"},
        {"same title twice", kHeader + g + "2009-05-01 | intro | Ember\n2010-05-02 | demo | ember\n", 6, "repeats"},
        {"one release under two groups", kHeader + g + "2010-05-03 | demo | Ember\n" + k + "2010-05-03 | demo | Ember\n", 7,
         "listed at line 5 already: a release belongs to one group"},
        {"past issue outside its month", kHeader + "past 40 2010-04-02\n" + g + "2010-05-03 | demo | X\n", 4,
         "issue 40 carries the chart of March 2010"},
        {"past issue twice", kHeader + "past 40 2010-03-24\npast 40 2010-03-25\n" + g + "2010-05-03 | demo | X\n", 5,
         "already dated at line 4"},
        {"past issue newer than the previous", kHeader + "past 41 2010-04-20\n" + g + "2010-05-03 | demo | X\n", 4,
         "older than the previous one"},
        {"past line without a date", kHeader + "past 40\n" + g + "2010-05-03 | demo | X\n", 4, "expected \"past NUMBER"},
    };
    for (const DbRejection& c : cases) {
        SCOPED_TRACE(c.name);
        issuegen::ReleaseDb db;
        Diagnostics diags;
        ASSERT_FALSE(issuegen::parseReleaseDb("issue/db/releases.txt", c.text, db, diags));
        EXPECT_TRUE(hasDiagnostic(diags, c.line, c.message)) << allText(diags);
        for (const auto& d : diags) EXPECT_EQ(d.file, "issue/db/releases.txt");
    }
}

TEST(ReleaseDb, AcceptsWhatARealSceneDoes) {
    const std::string g = "group Nine Lives\n";
    const std::string k = "group Kiln\n";
    const std::string cases[] = {
        // A whole weekend, Friday to Sunday, competitions on different days.
        g + "2010-05-14 | graphics | A | P | 1\n2010-05-15 | intro | B | P | 1\n2010-05-16 | demo | C | P | 1\n",
        // Shared places stand in for the places they cover.
        g + "2010-05-15 | demo | X | P | 1\n2010-05-15 | demo | Y | P | 2\n" + k + "2010-05-15 | demo | Z | P | 2\n",
        g + "2010-05-15 | demo | X | P | 1\n" + k + "2010-05-15 | demo | Y | P | 1\n2010-05-15 | demo | Z | P | 3\n",
        // A party without published results; two entries placed 1st and 2nd of two.
        g + "2010-05-15 | demo | X | P\n" + k + "2010-05-15 | demo | Y | P\n2010-05-15 | intro | Z | Q | 2\n"
            "2010-05-15 | intro | W | Q | 1\n",
        // A tool in versions, a series, the same title by two groups on other days.
        g + "2008-01-05 | tool | Loadline 1.0\n2009-03-01 | tool | Loadline 1.1\n2010-05-02 | tool | Loadline 2.0\n"
            "2009-04-01 | demo | Sandstorm\n2010-04-01 | demo | Sandstorm 2\n" + k + "2010-04-02 | demo | Sandstorm\n",
        // Past issues, each in its month.
        "past 40 2010-03-26\npast 39 2010-02-22\n" + g + "2010-05-03 | demo | X\n",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        issuegen::ReleaseDb db;
        Diagnostics diags;
        EXPECT_TRUE(issuegen::parseReleaseDb("db", kHeader + c, db, diags)) << allText(diags);
    }
}

TEST(ReleaseDb, ReadsReleases) {
    issuegen::ReleaseDb db;
    Diagnostics diags;
    ASSERT_TRUE(issuegen::parseReleaseDb("db", kHeader + "# note\ngroup Nine Lives\nmembers Ash, Birch\n"
                                                          "2010-05-01 | demo | Ember | Some Party | 2\n"
                                                          "2010-05-02 | tool | Packer 1.0\n"
                                                          "group Kiln\n2010-05-01 | demo | Flint | Some Party | 1\n",
                                         db, diags))
        << (diags.empty() ? "" : diags[0].text());
    ASSERT_EQ(db.groups.size(), 2u);
    const auto& g = db.groups[0];
    EXPECT_EQ(g.members.size(), 2u);
    ASSERT_EQ(g.releases.size(), 2u);
    EXPECT_EQ(issuegen::releasePoints(g.releases[0]), 17);
    EXPECT_EQ(issuegen::releasePoints(g.releases[1]), 3);
}

// A fixed-strings source that passes, built from the expected strings.
std::string goodFixed() {
    std::string s = "title = \"THE QUORVELINE CHARTS ISSUE 42\"\n";
    issuegen::FixedStrings want;
    std::string error;
    issuegen::Credits credits{{"song1.title", "A"}, {"song1.composer", "B"}, {"song2.title", "C"},
                              {"song2.composer", "D"}, {"song3.title", "E"}, {"song3.composer", "F"},
                              {"song4.title", "G"}, {"song4.composer", "H"}, {"sid.composer", "S"},
                              {"sid.replay", "R"}};
    issuegen::expectedFixedStrings(credits, want, error);
    for (int d = 1; d <= 20; ++d)
        s += "menu " + std::to_string(d) + " = " + std::to_string(want.menuEnabled[d]) + " \"" + want.menuLabel[d] +
             "\"\n";
    s += "ticker lead = 65\nticker text = \"F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: \"\n";
    for (int n = 1; n <= 4; ++n)
        s += "ticker " + std::to_string(n) + " = \"{song" + std::to_string(n) + ".title} composed by {song" +
             std::to_string(n) + ".composer}" + (n == 4 ? "....." : "....") + "\"\n";
    s += "ticker 5 = \"\"\n";
    for (int k = 1; k <= 9; ++k) s += "intro " + std::to_string(k) + " = \"" + want.introLines[k] + "\"\n";
    s += "scroller lead = 66\nscroller = \"" + want.introScroller.substr(66) + "\"\n";
    return s;
}

const issuegen::Credits kCredits{{"song1.title", "A"}, {"song1.composer", "B"}, {"song2.title", "C"},
                                 {"song2.composer", "D"}, {"song3.title", "E"}, {"song3.composer", "F"},
                                 {"song4.title", "G"}, {"song4.composer", "H"}, {"sid.composer", "S"},
                                 {"sid.replay", "R"}};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(FixedStrings, AcceptsTheExactStrings) {
    issuegen::FixedStrings out;
    Diagnostics diags;
    ASSERT_TRUE(issuegen::parseFixedStrings("fixed.txt", goodFixed(), kCredits, out, diags))
        << (diags.empty() ? "" : diags[0].text());
    EXPECT_EQ(out.tickerText[4], std::string(65, ' ') +
                                     "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: "
                                     "G composed by H.....");
    EXPECT_EQ(out.introScroller.substr(0, 67), std::string(66, ' ') + "a");
}

struct FixedRejection {
    const char* name;
    std::string from, to;
    const char* message;
};

TEST(FixedStrings, RejectsStringsThatDiffer) {
    const FixedRejection cases[] = {
        {"title", "ISSUE 42\"", "ISSUE 43\"", "reader title must be"},
        {"menu label", "\"> Monthly Chart\"", "\"> Monthly Charts\"", "menu label of slot 1"},
        {"menu flag", "menu 17 = 0", "menu 17 = 1", "must be disabled"},
        {"ticker lead", "ticker lead = 65", "ticker lead = 64", "65 spaces"},
        {"ticker dots", "composer}.....\"", "composer}....\"", "ticker text 4"},
        {"intro line", "\"issue number 42\"", "\"Issue number 42\"", "intro line 5"},
        {"scroller", "ALLWAYS THE BEST", "ALWAYS THE BEST", "scroller piece"},
        {"missing menu", "menu 20 = 0 \"> Article here\"\n", "", "missing menu 20"},
        {"unknown credit", "{song1.title}", "{song9.title}", "no song9.title"},
        {"unquoted", "title = \"THE QUORVELINE CHARTS ISSUE 42\"", "title = THE", "double quotes"},
    };
    for (const FixedRejection& c : cases) {
        SCOPED_TRACE(c.name);
        issuegen::FixedStrings out;
        Diagnostics diags;
        EXPECT_FALSE(issuegen::parseFixedStrings("fixed.txt", replaced(goodFixed(), c.from, c.to), kCredits, out, diags));
        ASSERT_FALSE(diags.empty());
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].text();
    }
}

TEST(FixedStrings, CapsInsertsACreditInCapitals) {
    issuegen::Credits credits = kCredits;
    credits["sid.composer"] = "s";  // the scroller expects it as "S"
    const std::string source = replaced(goodFixed(), "12 CLASSIC SID TUNES BY S!", "12 CLASSIC SID TUNES BY {sid.composer:caps}!");
    issuegen::FixedStrings out;
    Diagnostics diags;
    ASSERT_TRUE(issuegen::parseFixedStrings("fixed.txt", source, credits, out, diags))
        << (diags.empty() ? "" : diags[0].text());
    EXPECT_NE(out.introScroller.find("12 CLASSIC SID TUNES BY S!"), std::string::npos);
    // The piece keeps its source line for the checks against the intro font.
    ASSERT_EQ(out.scrollerPieces.size(), 1u);
    const std::string before = source.substr(0, source.find("scroller = "));
    EXPECT_EQ(out.scrollerPieces[0].line, 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n')));
}

struct ScrollerCase {
    const char* name;
    std::vector<std::string> pieces;  // on lines 10, 11, ...
    int line;                         // line of the first problem, 0 when clean
    const char* message;
};

TEST(ScrollerChecks, HoldMarkersOnlyWherePlannedAndEveryCharacterDrawn) {
    // A font of a few glyphs: the capitals A, B, S, U, K, R, the '!' and the '*'.
    issuegen::IntroGlyphs glyphs;
    Diagnostics diags;
    ASSERT_TRUE(issuegen::readIntroGlyphs("bigfont.txt", "# comment\nchar A\n...\nchar B\nchar S\nchar U\nchar K\n"
                                                         "char R\nchar !\nchar *\n",
                                          glyphs, diags));
    const ScrollerCase cases[] = {
        {"planned markers and capitals", {"a  *BRAKKUS!*  ", "BUS", "a"}, 0, ""},
        {"lower-case letters other than a are drawn as capitals", {"bus!"}, 0, ""},
        {"a name with a lower-case a", {"SUB ", "SUB Brakkus! "}, 11, "character 7 of \"SUB Brakkus! \" is a lower-case \"a\""},
        {"marker inside a piece", {"BUS a"}, 10, "lower-case \"a\""},
        {"character without a glyph", {"BUS", "SUB #1"}, 11, "('#', code 35) has no glyph"},
        {"character past Z", {"[BUS]"}, 10, "code 91"},
        {"character outside ASCII", {"B\x9A"}, 10, "code 154"},
    };
    for (const ScrollerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<issuegen::ScrollerPiece> pieces;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) pieces.push_back({c.pieces[i], 10 + static_cast<int>(i)});
        diags.clear();
        const bool ok = issuegen::checkScrollerPieces("fixed.txt", pieces, glyphs, diags);
        if (c.line == 0) {
            EXPECT_TRUE(ok) << (diags.empty() ? "" : diags[0].text());
            continue;
        }
        ASSERT_FALSE(ok);
        EXPECT_EQ(diags[0].line, c.line) << diags[0].text();
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].text();
    }
    EXPECT_FALSE(issuegen::readIntroGlyphs("notafont.txt", "code 65\n", glyphs, diags));
}

issuegen::ArticleLine line(std::string text) { return issuegen::standardLine(std::move(text)); }

TEST(IssueChecks, MusicPageAndRepeatedPages) {
    issuegen::Issue issue;
    for (int s = 1; s <= 20; ++s) issue.slots[s].file = "slot" + std::to_string(s);
    issue.slots[15].lines = {line(""), line("A by B, C by D"), line("E by F and G by H"), line("<END>")};
    issue.slots[16].lines = {line(""), line("call"), line("<END>")};
    issue.slots[18].lines = issue.slots[16].lines;
    issue.slots[19].lines = {line(""), line(""), line(""), line("<END>")};
    Diagnostics diags;
    EXPECT_TRUE(issuegen::checkIssue(issue, kCredits, diags));

    auto broken = issue;
    broken.slots[15].lines[2] = line("E by F and G by someone");
    diags.clear();
    EXPECT_FALSE(issuegen::checkIssue(broken, kCredits, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("song4.composer \"H\""), std::string::npos) << diags[0].text();

    broken = issue;
    broken.slots[18].lines[1] = line("call!");
    diags.clear();
    EXPECT_FALSE(issuegen::checkIssue(broken, kCredits, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("slot 18 must repeat slot 16"), std::string::npos);

    broken = issue;
    broken.slots[19].lines[2] = line("news");
    diags.clear();
    EXPECT_FALSE(issuegen::checkIssue(broken, kCredits, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("slot 19 must stay empty"), std::string::npos);
}

// Where each run of one colour starts in a line.
std::vector<std::size_t> colourRuns(const issuegen::ArticleLine& l) {
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < l.text.size(); ++k)
        if (l.text[k] != ' ' && (k == 0 || l.colours[k] != l.colours[k - 1] || l.text[k - 1] == ' ')) starts.push_back(k);
    return starts;
}

TEST(IssueSources, ReleaseStatsLegendStandsOverItsColumns) {
    const std::string root = QV_SOURCE_DIR;
    issuegen::ReleaseDb db;
    static issuegen::Issue issue;
    Diagnostics diags;
    ASSERT_TRUE(issuegen::generateIssue({root + "/issue/slots", root + "/issue/db/releases.txt", root + "/issue/fixed.txt",
                                         root + "/assets/credits.txt", root + "/assets/art/bigfont.txt"},
                                        db, issue, diags));
    const issuegen::ArticleLine* legend = nullptr;
    const issuegen::ArticleLine* row = nullptr;  // a release with party and placing
    for (const auto& l : issue.slots[4].lines) {
        if (!legend && l.text.rfind("date ", 0) == 0) legend = &l;
        if (!row && l.text.size() == 80 && l.text[2] == '-' && l.text[5] == '-' && l.colours[51] == 'S' && l.text[72] != ' ')
            row = &l;
    }
    ASSERT_TRUE(legend && row);
    // date, kind, title, party, placing, points: one word of the legend over each column
    const std::vector<std::size_t> want = {0, 11, 22, 51, 72};
    std::vector<std::size_t> have = colourRuns(*legend);
    ASSERT_GE(have.size(), 6u) << legend->text;
    have.resize(5);
    EXPECT_EQ(have, want) << legend->text;
    std::vector<std::size_t> columns = colourRuns(*row);
    for (std::size_t c : want) EXPECT_NE(std::find(columns.begin(), columns.end(), c), columns.end()) << row->text << " at " << c;
    EXPECT_EQ(legend->text.size(), 80u) << "the points word ends where the points do";
}

TEST(IssueSources, TheRepositoryIssueIsClean) {
    const std::string root = QV_SOURCE_DIR;
    issuegen::ReleaseDb db;
    static issuegen::Issue issue;
    Diagnostics diags;
    const bool ok = issuegen::generateIssue(
        {root + "/issue/slots", root + "/issue/db/releases.txt", root + "/issue/fixed.txt", root + "/assets/credits.txt",
         root + "/assets/art/bigfont.txt"},
        db, issue, diags);
    std::string all;
    for (const auto& d : diags) all += d.text() + "\n";
    EXPECT_TRUE(ok) << all;
}

}  // namespace

namespace {

TEST(HtmlEdition, ShowsEveryMenuArticleWithItsCodes) {
    issuegen::Issue issue;
    std::string error;
    ASSERT_TRUE(issuegen::expectedFixedStrings(kCredits, issue.strings, error)) << error;
    for (int s = 1; s <= 20; ++s) issue.slots[s].lines = {line(""), line("<END>")};
    issuegen::ArticleLine coloured = line("<b>\xDB & \x82");
    coloured.colours[0] = 'M';
    coloured.faces.assign(80, '2');
    coloured.band = "8";
    issue.slots[1].lines.insert(issue.slots[1].lines.begin() + 1, coloured);
    const std::string html = issuegen::emitHtml(issue);
    for (int d = 1; d <= 16; ++d)
        EXPECT_NE(html.find("href=\"#slot" + std::to_string(d) + "\""), std::string::npos) << d;
    for (int d : {1, 10, 12, 16}) EXPECT_NE(html.find("<section id=\"slot" + std::to_string(d) + "\">"), std::string::npos);
    EXPECT_EQ(html.find("<section id=\"slot17\">"), std::string::npos);  // not in any menu
    // Markup characters are escaped, code page 437 bytes become their Unicode forms.
    EXPECT_NE(html.find("<span class=\"c22 f2\">&lt;</span><span class=\"c1 f2\">b&gt;\xE2\x96\x88 &amp; \xC3\xA9</span>"),
              std::string::npos);
    EXPECT_NE(html.find("<div class=\"l b8\">"), std::string::npos);
    EXPECT_EQ(html.find("&lt;END&gt;"), std::string::npos);  // the marker line is not part of the page
    // Every article ends with a way back to the menus.
    ASSERT_NE(html.find("<nav id=\"menus\">"), std::string::npos);
    int sections = 0;
    for (std::size_t at = html.find("<section id="); at != std::string::npos; at = html.find("<section id=", at + 1)) {
        ++sections;
        const std::string section = html.substr(at, html.find("</section>", at) - at);
        const std::size_t end = section.rfind("</div>");
        EXPECT_NE(section.find("href=\"#menus\"", end), std::string::npos) << section.substr(0, 30);
    }
    EXPECT_EQ(sections, 16);
}

}  // namespace
