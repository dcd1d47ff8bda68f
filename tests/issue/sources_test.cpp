// The other sources of the issue: the release database, the fixed strings
// and the checks that span several slots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/issue/support.h"
#include "issue/edition/fixedtext.h"
#include "issue/edition/generate.h"
#include "issue/edition/releasedb.h"

namespace {

using source::Problems;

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
        {"too many fields", kHeader + g + "2010-05-01 | demo | X | P | 1 | wild | 2\n", 5, "a release is"},
        {"competition without a name", kHeader + g + "2010-05-01 | demo | X | P | 1 | 2\n", 5, "competition name must be"},
        {"release without group", kHeader + "2010-05-01 | demo | X\n", 4, "before the first group"},
        {"group twice", kHeader + g + "2010-05-01 | demo | X\n" + g + "2010-05-02 | demo | Y\n", 6, "already defined"},
        {"group without releases", kHeader + g, 4, "has no releases"},
        {"unknown line", kHeader + "grup Nine\n", 4, "unrecognised line"},
        {"missing issue line", "previous 41 2010-04-24\nstart 2004-01-01\n", 0, "missing \"issue"},
        {"name outside code page", kHeader + "group Snow \xE2\x9D\x84\n", 4, "no code page 437 glyph"},
    };
    for (const DbRejection& c : cases) {
        SCOPED_TRACE(c.name);
        issue::ReleaseDb db;
        source::Problems diags;
        // The reads of diags[0] below need a failed parse with at least one diagnostic, so these
        // two checks end the test instead of going on.
        ASSERT_FALSE(issue::parseReleaseDb("issue/db/releases.txt", c.text, db, diags));
        ASSERT_FALSE(diags.empty());
        // These sources are judged by their first diagnostic; the table in
        // RejectsAnUnbelievableScene accepts its message at any position.
        EXPECT_EQ(diags[0].line, c.line) << diags[0].text();
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].text();
    }
}

// Line and message have to match in the same diagnostic. It looks through the whole list because a
// scene may break several rules at once: places 1, 3 and 4 among three entries leave out the 2nd
// and also go beyond the number of entries.
bool hasDiagnostic(const source::Problems& diags, int line, const char* message) {
    for (const auto& d : diags)
        if (d.line == line && d.message.find(message) != std::string::npos) return true;
    return false;
}

// Joined for failure messages, so that a failed expectation shows what the parser did report.
std::string allText(const source::Problems& diags) {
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
        // Competitions other than the kind's own are named; a kind's name stays with its kind.
        {"a demo in the intro competition", kHeader + g + "2010-05-15 | demo | X | P | 1 | intro\n", 5,
         "a demo in the intro competition"},
        {"competition name too long", kHeader + g + "2010-05-15 | demo | X | P | 1 | wildcards\n", 5,
         "competition name must be 1 to 8"},
        {"a named competition's podium",
         kHeader + g + "2010-05-15 | demo | X | P | 1 | wild\n2010-05-15 | tool | Y | P | 3 | wild\n" + k +
             "2010-05-15 | intro | Z | P | 4 | wild\n",
         5, "the wild competition of P has results but no 2nd place"},
        {"handle twice", kHeader + g + "members Ash, Birch\nformer Ash\n2010-05-03 | demo | X\n", 6,
         "\"Ash\" is listed twice for Nine Lives"},
        // Titles no list would hold.
        {"named after a group", kHeader + g + "2010-05-03 | demo | X\n" + k + "2010-05-04 | intro | Nine Lives\n", 7,
         "\"Nine Lives\" is named after the group Nine Lives (line 4)"},
        {"a group's name with a number", kHeader + g + "2010-05-03 | demo | kiln 2\n" + k + "2010-05-04 | intro | Y\n", 5,
         "named after the group Kiln"},
        {"a sequel number after a number", kHeader + g + "2010-05-03 | demo | Dragonfly 7 2\n", 5, "ends in two numbers"},
        {"x plus s", kHeader + g + "2010-05-03 | demo | Equinoxs of Tin\n", 5, "\"equinoxs\" is not a plural"},
        {"lens plus s", kHeader + g + "2010-05-03 | demo | Lenss of Steel\n", 5, "\"lenss\" is not a plural"},
        {"ss plus s", kHeader + g + "2010-05-03 | demo | Wirelesss of Chrome\n", 5, "\"wirelesss\""},
        {"us plus s", kHeader + g + "2010-05-03 | demo | Choruss of Granite\n", 5, "\"choruss\""},
        {"nx plus s", kHeader + g + "2010-05-03 | demo | The Lynxs!\n", 5, "\"lynxs\""},
        {"sh plus s", kHeader + g + "2010-05-03 | demo | Ashs\n", 5, "\"ashs\""},
    };
    for (const DbRejection& c : cases) {
        SCOPED_TRACE(c.name);
        issue::ReleaseDb db;
        source::Problems diags;
        ASSERT_FALSE(issue::parseReleaseDb("issue/db/releases.txt", c.text, db, diags));
        // EXPECT lets the remaining rows run after a miss, which is possible here because nothing
        // below reads a fixed element of diags.
        EXPECT_TRUE(hasDiagnostic(diags, c.line, c.message)) << allText(diags);
        // Checked for the whole list, as secondary diagnostics have to name the file too.
        for (const auto& d : diags) EXPECT_EQ(d.file, "issue/db/releases.txt");
    }
}

TEST(ReleaseDb, AcceptsWhatARealSceneDoes) {
    const std::string g = "group Nine Lives\n";
    const std::string k = "group Kiln\n";
    // These are near misses of the rejected scenes and guard against rules that are too strict.
    // Places 1, 2, 2 need no 3rd and places 1, 1, 3 need no 2nd, since the shared place covers the
    // next one. Each text leaves out the header, which the loop puts in front.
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
        // A wild competition of several kinds; a 4k and a 64k intro of one group, both won; an
        // unplaced entry of a party without results.
        g + "2010-05-15 | demo | X | P | 1 | wild\n2010-05-15 | intro | Y | P | 1 | 4k\n2010-05-15 | intro | Z | P | 1 | 64k\n" +
            k + "2010-05-15 | tool | W | P | 2 | wild\n2010-05-15 | graphics | V | P | 3 | wild\n"
                "2010-05-16 | demo | U | Q | | wild\n",
        // Real words that end in a double s, and real plurals.
        g + "2010-05-03 | demo | Glass Moss\n2010-05-04 | demo | Fuss and Truss\n2010-05-05 | demo | Schluss\n"
            "2010-05-06 | demo | Foxes and Boxes\n2010-05-07 | demo | Lenses\n2010-05-08 | demo | Area 51\n"
            "2010-05-09 | demo | Kilns\n" + k + "2010-05-10 | demo | Z\n",
    };
    for (const std::string& c : cases) {
        // The cases have no names, so the source text itself identifies the one that failed.
        SCOPED_TRACE(c);
        issue::ReleaseDb db;
        source::Problems diags;
        EXPECT_TRUE(issue::parseReleaseDb("db", kHeader + c, db, diags)) << allText(diags);
    }
}

TEST(ReleaseDb, MarksSharedPlacesAndReadsRosters) {
    issue::ReleaseDb db;
    source::Problems diags;
    // Places are shared within one competition of a party, not across the party. Nine Lives has
    // the demo 1st and the intro 2nd, Kiln two demo 2nds and the intro 1st. The demos thus hold
    // places 1, 2, 2 and the intros 1, 2, both complete podiums, so the source passes the podium
    // rules.
    ASSERT_TRUE(issue::parseReleaseDb("db", kHeader + "group Nine Lives\nmembers Ash, Birch\nmembers Cedar\nformer Dell\n"
                                                          "2010-05-15 | demo | X | P | 1\n2010-05-15 | intro | Y | P | 2\n"
                                                          "group Kiln\n2010-05-15 | demo | Z | P | 2\n"
                                                          "2010-05-15 | demo | W | P | 2\n2010-05-15 | intro | V | P | 1\n",
                                         db, diags))
        << allText(diags);
    const auto& g = db.groups[0];
    // The two members lines add up, in the order written, and the former member stays out of this
    // list.
    EXPECT_EQ(g.members, (std::vector<std::string>{"Ash", "Birch", "Cedar"}));
    EXPECT_EQ(g.former, (std::vector<std::string>{"Dell"}));
    // The winning demo stands alone in its place although two other demos share the 2nd.
    EXPECT_FALSE(g.releases[0].shared);
    EXPECT_FALSE(g.releases[1].shared);  // the intros' 2nd is nobody else's
    EXPECT_TRUE(db.groups[1].releases[0].shared);
    EXPECT_TRUE(db.groups[1].releases[1].shared);
    EXPECT_EQ(issue::releasePoints(db.groups[1].releases[0]), 17);  // each shared 2nd earns the 2nd's bonus
}

TEST(ReleaseDb, ReadsReleases) {
    issue::ReleaseDb db;
    source::Problems diags;
    // Flint's 1st place is needed for Ember's 2nd: without it the demo competition would have a
    // single entry, and a 2nd place of one is refused. The comment and the members line are there
    // to show that neither is taken for a release.
    ASSERT_TRUE(issue::parseReleaseDb("db", kHeader + "# note\ngroup Nine Lives\nmembers Ash, Birch\n"
                                                          "2010-05-01 | demo | Ember | Some Party | 2\n"
                                                          "2010-05-02 | tool | Packer 1.0\n"
                                                          "group Kiln\n2010-05-01 | demo | Flint | Some Party | 1\n",
                                         db, diags))
        << (diags.empty() ? "" : diags[0].text());
    // The sizes are asserted before the elements are used, since indexing a vector does not check
    // its range.
    ASSERT_EQ(db.groups.size(), 2u);
    const auto& g = db.groups[0];
    EXPECT_EQ(g.members.size(), 2u);
    ASSERT_EQ(g.releases.size(), 2u);
    // A demo placed 2nd gets 17 points, the same as the shared 2nd in
    // MarksSharedPlacesAndReadsRosters.
    EXPECT_EQ(issue::releasePoints(g.releases[0]), 17);
    // The tool has neither party nor placing, so its 3 points come without a placing bonus.
    EXPECT_EQ(issue::releasePoints(g.releases[1]), 3);
}

// The keys are the names used between braces in the fixed strings. Different single letters as
// values show in an expected text exactly which credit was put in. There is no song9, which the
// unknown credit row of RejectsStringsThatDoNotFit relies on.
const issue::Credits kCredits{{"song1.title", "A"}, {"song1.composer", "B"}, {"song2.title", "C"},
                                 {"song2.composer", "D"}, {"song3.title", "E"}, {"song3.composer", "F"},
                                 {"song4.title", "G"}, {"song4.composer", "H"}, {"sid.composer", "S"},
                                 {"sid.replay", "R"}};

std::string fileText(const std::string& path) {
    // Read in binary mode so that the bytes and line ends stay as stored; the tests count newlines
    // and compare text exactly.
    std::ifstream in(path, std::ios::binary);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed
    // open the function goes on and returns an empty string.
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The issue's own fixed-strings source: the one copy of the strings.
std::string goodFixed() { return fileText(std::string(QV_SOURCE_DIR) + "/issue/fixed.txt"); }

// The quoted value of the first line starting with key in a fixed-strings source.
std::string quotedValue(const std::string& source, const std::string& key) {
    // The newline in front ties the key to the start of a line, so it cannot match in the middle
    // of another one. It follows that a key on the very first line of the source is not found.
    const std::size_t at = source.find("\n" + key);
    EXPECT_NE(at, std::string::npos) << key;
    // The expectation above records the failure but does not stop, so the missing position has to
    // be caught before it is used.
    if (at == std::string::npos) return {};
    // The value runs from the first quote after the key to the next one, so it cannot itself
    // contain a quote. For a line title = "AB" the quotes stand 3 apart, and 3 - 1 = 2 characters
    // are taken.
    const std::size_t open = source.find('"', at), close = source.find('"', open + 1);
    return source.substr(open + 1, close - open - 1);
}

// Replaces the first occurrence and leaves later ones alone. s is passed by value, so the caller's
// string is unchanged. A text that is not found fails the test, which keeps an edit from silently
// doing nothing.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(FixedStrings, ReadsTheStringsAsWritten) {
    const std::string source = goodFixed();
    issue::FixedStrings out;
    source::Problems diags;
    ASSERT_TRUE(issue::parseFixedStrings("fixed.txt", source, kCredits, out, diags))
        << (diags.empty() ? "" : diags[0].text());
    // The expected strings are read from the same source that was parsed, so new wording in the
    // issue's file does not break this test; what is tested is that the parser changes nothing.
    EXPECT_EQ(out.readerTitle, quotedValue(source, "title = "));
    EXPECT_EQ(out.menuLabel[1], quotedValue(source, "menu 1 = "));
    EXPECT_EQ(out.introLines[5], quotedValue(source, "intro 5 = "));
    // Ticker 4: the lead spaces, the shared text, then its credit with the credits filled in.
    std::string credit4 = quotedValue(source, "ticker 4 = ");
    // The inner call fills in the title and the outer one the composer, by hand and independent of
    // the parser's own expansion.
    credit4 = replaced(replaced(credit4, "{song4.title}", "G"), "{song4.composer}", "H");
    EXPECT_EQ(out.tickerText[4], std::string(65, ' ') + quotedValue(source, "ticker text = ") + credit4);
    // Ticker 5 is the lead and the shared text with no credit after it.
    EXPECT_EQ(out.tickerText[5], std::string(65, ' ') + quotedValue(source, "ticker text = "));
    // The scroller starts with 66 spaces, one more than a ticker's 65, and its 67th character is
    // the lower-case a that marks a hold.
    EXPECT_EQ(out.introScroller.substr(0, 67), std::string(66, ' ') + "a");
    // Every property the reader and the intro rely on.
    EXPECT_LE(out.readerTitle.size(), 54u);
    // Menu labels are indexed by slot number, from 1 to 20, so element 0 is left out of the
    // checks.
    for (int d = 1; d <= 20; ++d) {
        EXPECT_LE(out.menuLabel[d].size(), 27u) << d;
        EXPECT_TRUE(out.menuEnabled[d] == 0 || out.menuEnabled[d] == 1) << d;
    }
    for (int k = 1; k <= 9; ++k) EXPECT_LE(out.introLines[k].size(), 25u) << k;
}

// The source with the line of key (say "menu 1 = ") replaced by line; an
// empty line drops it.
std::string withLine(const std::string& source, const std::string& key, const std::string& line) {
    // at is the newline before the key and stays in the first part of the result. When the line is
    // dropped no newline is added for it, so no empty line is left behind and the lines after it
    // move up by one.
    const std::size_t at = source.find("\n" + key);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos) return source;
    // The search starts one past the newline that at points to, or it would find that same one
    // again. The replaced line has to end in a newline, since the rest of the source is taken from
    // end + 1.
    const std::size_t end = source.find('\n', at + 1);
    return source.substr(0, at + 1) + line + (line.empty() ? "" : "\n") + source.substr(end + 1);
}

int lineOf(const std::string& source, const std::string& text) {
    const std::size_t at = source.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    // One plus the newlines before the match. When text begins with a newline, that newline is
    // part of the match and not counted, so the result is the line before the one wanted; callers
    // that anchor a search this way add 1.
    return 1 + static_cast<int>(std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

TEST(FixedStrings, AcceptsEditedStringsThatFit) {
    // The edits are chained, each working on the result of the one before, so the parser sees them
    // together in one source.
    std::string edited = withLine(goodFixed(), "menu 1 = ", "menu 1 = 1 \"> The Month In Charts\"");
    edited = withLine(edited, "title = ", "title = \"QUORVELINE CHARTS 42\"");
    edited = withLine(edited, "ticker text = ", "ticker text = \"Now playing: \"");
    edited = withLine(edited, "intro 5 = ", "intro 5 = \"the issue of may\"");
    edited = withLine(edited, "menu 17 = ", "menu 17 = 1 \"> Games Of The Year\"");
    issue::FixedStrings out;
    source::Problems diags;
    ASSERT_TRUE(issue::parseFixedStrings("fixed.txt", edited, kCredits, out, diags))
        << (diags.empty() ? "" : diags[0].text());
    EXPECT_EQ(out.menuLabel[1], "> The Month In Charts");
    EXPECT_EQ(out.menuLabel[17], "> Games Of The Year");
    // The flag comes from the edited line, which puts a 1 before the label; menuEnabled holds it
    // as a number.
    EXPECT_EQ(out.menuEnabled[17], 1);
    EXPECT_EQ(out.readerTitle, "QUORVELINE CHARTS 42");
    EXPECT_EQ(out.introLines[5], "the issue of may");
    EXPECT_EQ(out.tickerText[5], std::string(65, ' ') + "Now playing: ");
    // A prefix test: what follows the composer in ticker 1 is left open, so the rest of the
    // credit's wording may change. Title A and composer B come from kCredits.
    EXPECT_EQ(out.tickerText[1].rfind(std::string(65, ' ') + "Now playing: A composed by B", 0), 0u);
}

// The replacement is a whole line and may have another key than the one it replaces, as in the row
// that gives menu 1 twice.
struct FixedRejection {
    const char* name;
    std::string key, line;  // the line of key replaced by line (dropped when empty)
    const char* message;
};

TEST(FixedStrings, RejectsStringsThatDoNotFit) {
    // The lengths are one past what ReadsTheStringsAsWritten allows: 55 against 54 for the title,
    // 28 against 27 for a menu label and 26 against 25 for an intro line. A ticker text of three
    // spaces counts as empty. The row with menu 1 twice also takes menu 2 away, and the repetition
    // has to be reported first.
    const FixedRejection cases[] = {
        {"title too long", "title = ", "title = \"" + std::string(55, 'T') + "\"", "reader title"},
        {"title empty", "title = ", "title = \"\"", "reader title is empty"},
        {"menu label too long", "menu 1 = ", "menu 1 = 1 \"" + std::string(28, 'm') + "\"", "menu label of slot 1"},
        {"enabled menu without label", "menu 1 = ", "menu 1 = 1 \"\"", "menu label of slot 1 is empty"},
        {"menu flag", "menu 17 = ", "menu 17 = 2 \"> Article\"", "FLAG 0 or 1"},
        {"menu twice", "menu 2 = ", "menu 1 = 1 \"> Again\"", "given twice"},
        {"ticker lead", "ticker lead = ", "ticker lead = 64", "65 spaces"},
        {"scroller lead", "scroller lead = ", "scroller lead = 60", "66 spaces"},
        {"ticker text empty", "ticker text = ", "ticker text = \"   \"", "shared ticker text is empty"},
        {"intro line too long", "intro 5 = ", "intro 5 = \"" + std::string(26, 'i') + "\"", "intro line 5"},
        {"missing menu", "menu 20 = ", "", "missing menu 20"},
        {"unknown credit", "ticker 1 = ", "ticker 1 = \"{song9.title}\"", "no song9.title"},
        {"unquoted", "title = ", "title = THE", "double quotes"},
    };
    for (const FixedRejection& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts again from the unedited source, so one broken line is tried at a time.
        const std::string source = withLine(goodFixed(), c.key, c.line);
        issue::FixedStrings out;
        source::Problems diags;
        EXPECT_FALSE(issue::parseFixedStrings("fixed.txt", source, kCredits, out, diags));
        ASSERT_FALSE(diags.empty());
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].text();
        // A problem of one entry names its line; a missing entry names the file.
        EXPECT_EQ(diags[0].file, "fixed.txt");
        // The search text starts with a newline to match a whole line from its start, so lineOf
        // gives the line before and 1 is added. A dropped line has no position left to report,
        // hence 0.
        EXPECT_EQ(diags[0].line, c.line.empty() ? 0 : lineOf(source, "\n" + c.line) + 1) << diags[0].text();
    }
}

TEST(FixedStrings, CapsInsertsACreditInCapitals) {
    issue::Credits credits = kCredits;
    credits["sid.composer"] = "s";  // the scroller expects it as "S"
    const std::string source = goodFixed();
    // Checks the premise first: if the issue's wording changes, the test stops here with a clear
    // cause and not at the missing result further down.
    ASSERT_NE(source.find("12 CLASSIC SID TUNES BY {sid.composer:caps}!"), std::string::npos);
    issue::FixedStrings out;
    source::Problems diags;
    ASSERT_TRUE(issue::parseFixedStrings("fixed.txt", source, credits, out, diags))
        << (diags.empty() ? "" : diags[0].text());
    // The credit is stored as a small s, so the capital here can only come from the caps form of
    // the placeholder.
    EXPECT_NE(out.introScroller.find("12 CLASSIC SID TUNES BY S!"), std::string::npos);
    // The piece keeps its source line for the checks against the intro font.
    const auto piece = std::find_if(out.scrollerPieces.begin(), out.scrollerPieces.end(), [](const auto& p) {
        return p.text.find("12 CLASSIC SID TUNES BY S!") != std::string::npos;
    });
    // The iterator must be valid before it is dereferenced for the line number.
    ASSERT_NE(piece, out.scrollerPieces.end());
    // This search text has no leading newline, so lineOf gives the line itself and nothing is
    // added.
    EXPECT_EQ(piece->line, lineOf(source, "scroller = \"12 CLASSIC SID TUNES BY"));
}

struct ScrollerCase {
    const char* name;
    std::vector<std::string> pieces;  // on lines 10, 11, ...
    int line;                         // line of the first problem, 0 when clean
    const char* message;
};

TEST(ScrollerChecks, HoldMarkersOnlyWherePlannedAndEveryCharacterDrawn) {
    // A font of a few glyphs: the capitals A, B, S, U, K, R, the '!' and the '*'.
    std::string text = "# comment\n";
    // Each glyph is written as a char line and 15 rows of 15 columns, blank except for three
    // pixels in the middle row. Characters left out of the list have no glyph, which the rejection
    // rows depend on.
    for (char c : std::string("ABSUKR!*")) {
        text += std::string("char ") + c + "\n";
        for (int row = 0; row < 15; ++row) text += row == 7 ? "......###......\n" : "...............\n";
    }
    artgen::IntroFont glyphs;
    source::Problems diags;
    ASSERT_TRUE(artgen::readIntroFont("bigfont.txt", text, glyphs, diags));
    // The check needs to know which codes have a glyph and not how they look, so the flags for the
    // 256 codes are copied over from the font that was read.
    issue::IntroGlyphs drawn;
    for (int c = 0; c < 256; ++c) drawn.drawn[c] = glyphs.drawn[c];
    // A lower-case a at the start of a piece is a hold marker, and elsewhere it is refused; other
    // small letters are looked up as capitals, so bus! finds the glyphs of BUS!. Characters are
    // counted from 1: in "SUB Brakkus! " the space is 4, B is 5, r is 6 and the a is 7. Code 91
    // comes right after Z at 90, and 154 must be reported as such even where char is signed.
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
        std::vector<issue::ScrollerPiece> pieces;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) pieces.push_back({c.pieces[i], 10 + static_cast<int>(i)});
        // diags is shared by the rows and by the reading of the font above, so it has to be
        // emptied before its first element can speak for this row.
        diags.clear();
        const bool ok = issue::checkScrollerPieces("fixed.txt", pieces, drawn, diags);
        if (c.line == 0) {
            EXPECT_TRUE(ok) << (diags.empty() ? "" : diags[0].text());
            continue;
        }
        ASSERT_FALSE(ok);
        EXPECT_EQ(diags[0].line, c.line) << diags[0].text();
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].text();
    }
    // A text that does not begin with a char entry is no font and has to be refused.
    EXPECT_FALSE(artgen::readIntroFont("notafont.txt", "code 65\n", glyphs, diags));
}

issue::ArticleLine line(std::string text) { return issue::standardLine(std::move(text)); }

TEST(IssueChecks, MusicPageAndRepeatedPages) {
    issue::Issue issue;
    // Slots are numbered from 1 to 20, and each gets a file name of its own for the diagnostics.
    for (int s = 1; s <= 20; ++s) issue.slots[s].file = "slot" + std::to_string(s);
    // The smallest content that satisfies the checks across slots: slot 15 names the title and
    // composer of the four songs in kCredits, slot 18 is a copy of slot 16, and slot 19 has
    // nothing but empty lines before its marker.
    issue.slots[15].lines = {line(""), line("A by B, C by D"), line("E by F and G by H"), line("<END>")};
    issue.slots[16].lines = {line(""), line("call"), line("<END>")};
    issue.slots[18].lines = issue.slots[16].lines;
    issue.slots[19].lines = {line(""), line(""), line(""), line("<END>")};
    source::Problems diags;
    // The unbroken issue has to pass first; otherwise the failures below could not be put down to
    // the one line each of them changes.
    EXPECT_TRUE(issue::checkIssue(issue, kCredits, diags));

    auto broken = issue;
    // Takes away H, the composer of song 4, while its title G stays. The other seven values are
    // still on the page, so exactly one diagnostic is expected.
    broken.slots[15].lines[2] = line("E by F and G by someone");
    diags.clear();
    EXPECT_FALSE(issue::checkIssue(broken, kCredits, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("song4.composer \"H\""), std::string::npos) << diags[0].text();

    // Copied again from the good issue, so that the music page is whole and the next problem
    // stands alone.
    broken = issue;
    broken.slots[18].lines[1] = line("call!");
    diags.clear();
    EXPECT_FALSE(issue::checkIssue(broken, kCredits, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("slot 18 must repeat slot 16"), std::string::npos);

    broken = issue;
    // A single line of text is enough to break the rule for slot 19.
    broken.slots[19].lines[2] = line("news");
    diags.clear();
    EXPECT_FALSE(issue::checkIssue(broken, kCredits, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("slot 19 must stay empty"), std::string::npos);
}

// Where each run of one colour starts in a line.
std::vector<std::size_t> colourRuns(const issue::ArticleLine& l) {
    std::vector<std::size_t> starts;
    // A start is a character other than a space that is first in the line, differs in colour from
    // the one before, or follows a space. Words in one colour are therefore counted separately:
    // "ab cd" in a single colour gives 0 and 3. The colours must reach at least as far as the
    // text.
    for (std::size_t k = 0; k < l.text.size(); ++k)
        if (l.text[k] != ' ' && (k == 0 || l.colours[k] != l.colours[k - 1] || l.text[k - 1] == ' ')) starts.push_back(k);
    return starts;
}

TEST(IssueSources, ReleaseStatsLegendStandsOverItsColumns) {
    const std::string root = QV_SOURCE_DIR;
    issue::ReleaseDb db;
    static issue::Issue issue;
    source::Problems diags;
    // The sources are passed in a fixed order: the slots' directory, the release database, the
    // fixed strings and the credits. The test reads the real issue, so it depends on slot 4 having
    // a legend and at least one release with a party and a placing.
    ASSERT_TRUE(issue::generateIssue({root + "/issue/slots", root + "/issue/db/releases.txt", root + "/issue/fixed.txt",
                                         root + "/assets/credits.txt"}, repositoryGlyphs(),
                                        db, issue, diags));
    const issue::ArticleLine* legend = nullptr;
    const issue::ArticleLine* row = nullptr;  // a release with party and placing
    // The first match of each kind is kept, and both pointers refer into the lines of slot 4,
    // which must not change while they are in use.
    for (const auto& l : issue.slots[4].lines) {
        if (!legend && l.text.rfind("date ", 0) == 0) legend = &l;
        // A release row is known by its layout: full width, the two dashes of a date at 2 and 5, a
        // party in colour S at 51 and a placing at 72. The length is tested before the later
        // columns are read, which keeps those indexes within the text.
        if (!row && l.text.size() == 80 && l.text[2] == '-' && l.text[5] == '-' && l.colours[51] == 'S' && l.text[72] != ' ')
            row = &l;
    }
    ASSERT_TRUE(legend && row);
    // date, kind, title, party, placing, points: one word of the legend over each column
    const std::vector<std::size_t> want = {0, 11, 22, 51, 72};
    std::vector<std::size_t> have = colourRuns(*legend);
    // At least six starts are asserted before the list is cut to five, since resize would fill a
    // shorter list up with zeros.
    ASSERT_GE(have.size(), 6u) << legend->text;
    have.resize(5);
    EXPECT_EQ(have, want) << legend->text;
    std::vector<std::size_t> columns = colourRuns(*row);
    // The row may have more starts than the legend, because a title or party of several words adds
    // its own. So each wanted column has to be among them, and the lists are not compared as a
    // whole.
    for (std::size_t c : want) EXPECT_NE(std::find(columns.begin(), columns.end(), c), columns.end()) << row->text << " at " << c;
    EXPECT_EQ(legend->text.size(), 80u) << "the points word ends where the points do";
}

TEST(IssueSources, TheRepositoryIssueIsClean) {
    const std::string root = QV_SOURCE_DIR;
    issue::ReleaseDb db;
    static issue::Issue issue;
    source::Problems diags;
    // The issue as the repository has it must generate without failure, so an error in one of its
    // text sources shows up here as a failed test.
    const bool ok = issue::generateIssue(
        {root + "/issue/slots", root + "/issue/db/releases.txt", root + "/issue/fixed.txt", root + "/assets/credits.txt"}, repositoryGlyphs(),
        db, issue, diags);
    // The joined diagnostics become the failure message, which lets an editor see the problems of
    // a run together, with file and line.
    std::string all;
    for (const auto& d : diags) all += d.text() + "\n";
    EXPECT_TRUE(ok) << all;
}

// The whole generation from an edited copy of the fixed strings, the other
// sources as the repository has them.
bool generateWithFixed(const std::string& fixedText, issue::Issue& issue, source::Problems& diags,
                       std::string& fixedPath) {
    const std::string root = QV_SOURCE_DIR;
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's copy. The path goes back to the caller, since diagnostics are expected to name
    // it.
    fixedPath = (std::filesystem::temp_directory_path() /
                 ("fixed-" + std::to_string(static_cast<long long>(::getpid())) + ".txt")).string();
    {
        // The inner block closes the stream, and so writes its buffer out, before generateIssue
        // opens the file.
        std::ofstream out(fixedPath, std::ios::binary);
        out << fixedText;
    }
    issue::ReleaseDb db;
    const bool ok = issue::generateIssue({root + "/issue/slots", root + "/issue/db/releases.txt", fixedPath,
                                             root + "/assets/credits.txt"}, repositoryGlyphs(),
                                            db, issue, diags);
    // The copy is deleted whether or not the generation succeeded. Callers afterwards use the path
    // as a name to compare and do not open it.
    std::filesystem::remove(fixedPath);
    return ok;
}

TEST(IssueSources, AnEditedFixedStringsFileIsGenerated) {
    std::string edited = withLine(goodFixed(), "menu 14 = ", "menu 14 = 1 \"> Your Letters\"");
    edited = withLine(edited, "ticker text = ", "ticker text = \"F1 Grunge   F2 Carbon   Now playing: \"");
    // The fixed strings have several scroller lines, so the key includes the start of the text to
    // pick out one of them.
    edited = withLine(edited, "scroller = \"THIS TIME", "scroller = \"IN THIS ISSUE:     \"");
    static issue::Issue issue;
    source::Problems diags;
    std::string path;
    const bool ok = generateWithFixed(edited, issue, diags, path);
    std::string all;
    for (const auto& d : diags) all += d.text() + "\n";
    ASSERT_TRUE(ok) << all;
    EXPECT_EQ(issue.strings.menuLabel[14], "> Your Letters");
    EXPECT_EQ(issue.strings.tickerText[5], std::string(65, ' ') + "F1 Grunge   F2 Carbon   Now playing: ");
    // The text before IN THIS ISSUE belongs to the piece ahead of it, so this also shows that the
    // edited piece kept its place in the scroller.
    EXPECT_NE(issue.strings.introScroller.find("!! ------------------ IN THIS ISSUE:     "), std::string::npos);
}

TEST(IssueSources, BrokenFixedStringsNameTheirLine) {
    // The first two rows need the intro font and the hold rule, which are applied in the full
    // generation. The label of the third row has 30 characters where 27 are allowed.
    const struct {
        const char* name;
        std::string key, line;
        const char* message;
    } cases[] = {
        {"stray hold marker", "scroller = \"THIS TIME", "scroller = \"THIS TIME I BRING YOU a TREAT \"", "hold"},
        {"no glyph in the intro font", "scroller = \"THIS TIME", "scroller = \"THIS TIME I BRING YOU ~ \"", "glyph"},
        {"menu label too long", "menu 14 = ", "menu 14 = 1 \"> Letters To The Editor, Again\"", "at most 27"},
        {"flag", "menu 14 = ", "menu 14 = yes \"> Letters\"", "FLAG 0 or 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = withLine(goodFixed(), c.key, c.line);
        static issue::Issue issue;
        // A static object is built once and would carry the content of the previous row into this
        // one, so it is reset before each run.
        issue = issue::Issue{};
        source::Problems diags;
        std::string path;
        EXPECT_FALSE(generateWithFixed(source, issue, diags, path));
        ASSERT_FALSE(diags.empty());
        EXPECT_EQ(diags[0].file, path);
        // As in RejectsStringsThatDoNotFit, the leading newline makes lineOf stop one line early,
        // and 1 is added.
        EXPECT_EQ(diags[0].line, lineOf(source, "\n" + c.line) + 1) << diags[0].text();
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].text();
    }
}

}  // namespace

namespace {

TEST(HtmlEdition, ShowsEveryMenuArticleWithItsCodes) {
    issue::Issue issue;
    std::string error;
    source::Problems fixedDiags;
    // The strings are needed because the menus, and with them the list of articles, come from the
    // fixed strings and not from the slots.
    ASSERT_TRUE(issue::parseFixedStrings("fixed.txt", goodFixed(), kCredits, issue.strings, fixedDiags));
    (void)error;
    for (int s = 1; s <= 20; ++s) issue.slots[s].lines = {line(""), line("<END>")};
    issue::ArticleLine coloured = line("<b>\xDB & \x82");
    // One colour changed on the first character splits the line into two spans, while the face is
    // the same over the whole line. The span classes number the codes as digits and then letters,
    // so M becomes 10 + 12 = 22.
    coloured.colours[0] = 'M';
    coloured.faces.assign(80, '2');
    coloured.band = "8";
    // Put between the empty first line and the marker, so the marker stays last.
    issue.slots[1].lines.insert(issue.slots[1].lines.begin() + 1, coloured);
    const std::string html = issue::emitHtml(issue);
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
    // The search goes on one past the last match, so each section is counted once.
    for (std::size_t at = html.find("<section id="); at != std::string::npos; at = html.find("<section id=", at + 1)) {
        ++sections;
        // The section is cut off before its closing tag, which keeps a link in the next article
        // from being found for this one.
        const std::string section = html.substr(at, html.find("</section>", at) - at);
        const std::size_t end = section.rfind("</div>");
        // Searching from the last closing div makes sure that the link stands at the foot of the
        // article; the one at its head comes earlier and does not count.
        EXPECT_NE(section.find("href=\"#menus\"", end), std::string::npos) << section.substr(0, 30);
    }
    // One section for each of the articles 1 to 16; the slots from 17 on have none.
    EXPECT_EQ(sections, 16);
}

// A heading in the HTML edition looks as in the reader: the blue band behind
// its letters, the red one on the empty lines above and below.
TEST(HtmlEdition, HeadingsKeepTheirBands) {
    issue::Issue issue;
    source::Problems diags;
    ASSERT_TRUE(issue::parseFixedStrings("fixed.txt", goodFixed(), kCredits, issue.strings, diags));
    for (int s = 1; s <= 20; ++s) issue.slots[s].lines = {line(""), line("<END>")};
    // Goes through the real slot parser, so the three lines and their bands are those a written
    // heading gets and not a copy made by hand.
    ASSERT_TRUE(issue::parseSlotSource("slot.txt", "\n\n%heading NEWS\n%end\n", 16, {}, issue.slots[16], diags))
        << (diags.empty() ? "" : diags[0].text());
    const std::string html = issue::emitHtml(issue);
    // The heading's line keeps its 80 columns on a phone, as every banded line.
    EXPECT_NE(html.find("<div class=\"l b2\"></div>\n<div class=\"block\">\n<div class=\"l b4\"><span class=\"c28 f2\">" +
                        std::string(38, ' ') + "NEWS</span></div>\n</div>\n<div class=\"l b2\"></div>"),
              std::string::npos);
}

// On a phone the prose flows and the rest keeps its columns: a paragraph's
// lines are joined (a line ended early keeps its break), list items start
// paragraphs of their own, tables, box drawing and banded lines are
// 80-column blocks, centred and right-aligned lines keep their alignment.
// Only the copy served beside the magazine's page links back to it.
TEST(HtmlEdition, ProseFlowsOnAPhoneAndBlocksKeepTheirColumns) {
    issue::Issue issue;
    source::Problems fixedDiags;
    ASSERT_TRUE(issue::parseFixedStrings("fixed.txt", goodFixed(), kCredits, issue.strings, fixedDiags));
    for (int s = 1; s <= 20; ++s) issue.slots[s].lines = {line(""), line("<END>")};
    // At 70 of 80 columns these lines count as filled, so the line after each belongs to the same
    // sentence; the short line below is the one that ended early.
    const std::string longA(70, 'a'), longB(70, 'b');
    issue::ArticleLine banded = line("Rank Group");
    banded.band = "4";
    // The widths decide how the lines are classed. MIDDLE has 37 columns on either side, 37 + 6 +
    // 37 = 80, which makes it centred, and signed ends exactly at column 80. The line about F1 to
    // F12 has a wide gap inside, as in a table, and the four bytes after it draw the top of a box.
    issue.slots[11].lines = {line(""),
                             line(longA),
                             line(longB),
                             line("short line."),
                             line("next line after it"),
                             line(""),
                             line("* first item"),
                             line("* second item"),
                             line("  F1 to F12       pick a tune"),
                             line("\xC9\xCD\xCD\xBB"),
                             banded,
                             line(std::string(37, ' ') + "MIDDLE"),
                             line(std::string(74, ' ') + "signed"),
                             line("<END>")};
    const std::string html = issue::emitHtml(issue);
    const std::size_t at = html.find("<section id=\"slot11\">");
    ASSERT_NE(at, std::string::npos);
    // Only this article's markup is kept, so that the checks below cannot be met by another part
    // of the page.
    const std::string section = html.substr(at, html.find("</section>", at) - at);
    // Joined lines get a break of class wrap with a space before it, so the words do not run
    // together where that break is not shown. After the short line comes a plain break without the
    // space, which stays.
    EXPECT_NE(section.find("<p class=\"prose\"><span class=\"c1 f1\">" + longA + "</span> <br class=\"wrap\"><span class=\"c1 f1\">" +
                           longB + "</span> <br class=\"wrap\"><span class=\"c1 f1\">short line.</span><br>"
                           "<span class=\"c1 f1\">next line after it</span></p>"),
              std::string::npos)
        << section;
    EXPECT_NE(section.find("<p class=\"prose\"><span class=\"c1 f1\">* first item</span></p>\n"
                           "<p class=\"prose\"><span class=\"c1 f1\">* second item</span></p>"),
              std::string::npos);
    // The block has to open with the table line itself, with its two leading spaces kept. The list
    // items before it are prose and stay outside.
    const std::size_t block = section.find("<div class=\"block\">\n<div class=\"l\"><span class=\"c1 f1\">  F1 to F12");
    ASSERT_NE(block, std::string::npos) << section;
    // The three bytes are the UTF-8 form of the box corner, byte C9 in code page 437. It must come
    // before the first pair of closing divs, which ends the block.
    EXPECT_LT(section.find("\xE2\x95\x94", block), section.find("</div>\n</div>", block));  // the box line in the same block
    // The banded line is followed directly by the end of the block, so the centred line after it
    // is no longer part of it.
    EXPECT_NE(section.find("<div class=\"l b4\"><span class=\"c1 f1\">Rank Group</span></div>\n</div>"), std::string::npos);
    EXPECT_NE(section.find("<p class=\"al centre\">"), std::string::npos);
    EXPECT_NE(section.find("<p class=\"al right\">"), std::string::npos);
    EXPECT_NE(html.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
    // With default options the page stands alone, so it must not refer to files that are present
    // only beside the magazine's page.
    EXPECT_EQ(html.find("href=\"index.html\""), std::string::npos);
    EXPECT_EQ(html.find("favicon"), std::string::npos);
    issue::HtmlOptions beside;
    beside.besidePage = true;
    const std::string served = issue::emitHtml(issue, beside);
    EXPECT_NE(served.find("<link rel=\"icon\" type=\"image/png\" href=\"favicon.png\">"), std::string::npos);
    int links = 0;
    // Counted over the whole page and not just looked for, so a link missing from a single article
    // shows.
    for (std::size_t i = served.find("href=\"index.html\""); i != std::string::npos; i = served.find("href=\"index.html\"", i + 1))
        ++links;
    // 1 + 2 * 16 = 33 links, for the 16 articles in the menus.
    EXPECT_EQ(links, 1 + 2 * 16);  // the top, and the head and foot of every article
}

}  // namespace
