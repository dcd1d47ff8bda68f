// The slot markup: what each construct encodes, and every rejection with
// its file:line and message.
#include <gtest/gtest.h>

#include <string>

#include "issue/edition/blockfont.h"
#include "issue/edition/markup.h"

namespace {

using issue::ArticleLine;
using source::Problems;
using issue::SlotArticle;

constexpr int kSlot = 16;  // 7 lines

std::string page(const std::string& body) { return "\n\n" + body + "%pad 7\n%end\n"; }

bool parse(const std::string& text, SlotArticle& out, Problems& diags, int slot = kSlot,
           const issue::Expander& expander = {}) {
    return issue::parseSlotSource("issue/slots/test.txt", text, slot, expander, out, diags);
}

std::string run(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

struct Rejection {
    const char* name;
    std::string source;
    int line;             // expected source line of the first diagnostic
    const char* message;  // part of its message
    int slot = kSlot;
};

TEST(Markup, RejectsBrokenSources) {
    // Exactly the width of a line: one more character makes 81 and is refused, while the same 80
    // between {D} and {} pass, as inline codes take up no column.
    const std::string eighty(80, 'x');
    const Rejection cases[] = {
        {"line over 80 columns", page(eighty + "y\n"), 3, "81 characters long after markup"},
        {"markup does not count", page("{D}" + eighty + "{}\n") + "", 0, ""},
        {"tab", page("a\tb\n"), 3, "tab"},
        {"character outside code page 437", page("snow \xE2\x9D\x84\n"), 3, "U+2744"},
        {"typographic quote", page("it\xE2\x80\x99s\n"), 3, "no code page 437 glyph"},
        {"broken UTF-8", page("caf\xC3\n"), 3, "UTF-8"},
        {"unknown colour code", page("{W}text\n"), 3, "unknown inline code {W}"},
        {"lower-case colour code", page("{a}text\n"), 3, "unknown inline code {a}"},
        {"unknown face", page("{f3}text\n"), 3, "unknown inline code {f3}"},
        {"unclosed brace", page("a { b\n"), 3, "unclosed '{'"},
        {"bad style colour", page("%style W 1\n"), 3, "%style needs"},
        {"bad style face", page("%style 7 3\n"), 3, "%style needs"},
        {"rule out of range", page("%rule 9\n"), 3, "band code 1 to 8"},
        {"rule without code", page("%rule\n"), 3, "band code 1 to 8"},
        {"blank without count", page("%blank x\n"), 3, "%blank needs"},
        {"heading over 80", page("%heading " + eighty + "y\n"), 3, "at most 80"},
        {"centred line over 80", page("%center " + eighty + "y\n"), 3, "81 characters"},
        {"title too wide", page("%title WWWWWWWWWWWWWWW\n"), 3, "columns wide"},
        {"title without letters", page("%title ~\n"), 3, "no block letter"},
        {"unknown directive", page("%chapter one\n"), 3, "unknown directive %chapter"},
        {"computed content outside chart slots", page("%chart monthly\n"), 3, "used only in slots"},
        {"text in the heading style without its bands", page("%style S 2\nNEWS\n"), 4, "write it with %heading"},
        {"text that looks like a marker", page("<END> of story\n"), 3, "may not start with <END>"},
        {"missing marker", "\n\nline\n", 3, "missing <END> marker"},
        {"second marker", page("") + "%end\n", 5, "second <END> marker"},
        {"content after the marker", page("") + "more\n", 5, "content after %end"},
        // Each slot keeps its class: shown whole (slot 16), exactly one view (slot 1), scrolling (slot 6).
        {"a short page of any length", "\n\nshort\n%end\n", 0, ""},
        {"a whole page too long", "\n\n%blank 31\n%end\n", 4, "slot 16 has at most 32 lines (actual 33)"},
        {"the one-view page a line short", "\n\n%blank 30\n%end\n", 4, "slot 1 has exactly 33 lines (actual 32)", 1},
        {"the one-view page padded", "\n\n%pad 33\n%end\n", 0, "", 1},
        {"a scrolling page too short", "\n\n%blank 31\n%end\n", 4, "slot 6 has more than 33 lines (actual 33)", 6},
        {"a marker past the tables", "\n\n%blank 4998\n%end\n", 4, "past the last line the tables hold (4999)", 6},
        {"pad with too much content", "\n\n1\n2\n3\n4\n5\n6\n%pad 7\n%end\n", 9, "already has 8 lines"},
        {"pad without a count", "\n\n%pad\n%end\n", 3, "%pad needs the article's line count"},
        {"pad away from the marker", "\n\n%pad 7\nline\n%end\n", 4, "%pad must come just before %end"},
        {"first lines not empty", "\nhello\n%pad 7\n%end\n", 2, "must be empty"},
        {"slot outside 1..20", page(""), 0, "not one of 1 to 20", 21},
        // Slot 6 has 35 lines and scrolls; slot 2 has 31 and is shown whole.
        {"text on the last line of a scrolling article", "\n\n%blank 32\nlast words\n%end\n", 4,
         "never fully visible", 6},
        {"text on the last line of a short article", "\n\n%blank 28\nlast words\n%end\n", 0, "", 2},
        {"spaces on the last line", "\n\n%blank 32\n   \n%end\n", 0, "", 6},
        {"a rule on the last line", "\n\n%blank 32\n%rule 8\n%end\n", 0, "", 6},
        {"text on the line before the last", "\n\n%blank 31\nlast words\n\n%end\n", 0, "", 6},
    };
    for (const Rejection& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh objects for each row: diags[0] would otherwise still be the first problem of an
        // earlier row.
        SlotArticle out;
        source::Problems diags;
        const bool ok = parse(c.source, out, diags, c.slot);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(ok);
            continue;
        }
        // ASSERT and not EXPECT, since diags[0] below needs a diagnostic to exist; a failure here
        // ends the test, and the rows after it are not run.
        ASSERT_FALSE(ok);
        ASSERT_FALSE(diags.empty());
        EXPECT_EQ(diags[0].line, c.line) << diags[0].text();
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].text();
        EXPECT_EQ(diags[0].text().rfind("issue/slots/test.txt:", 0), 0u);
    }
}

TEST(Markup, CommentsAndPercentTextAreNotDirectives) {
    SlotArticle out;
    source::Problems diags;
    // The %# line leaves no article line behind, so the text after it still lands on index 2, and
    // the doubled percent sign comes out as one.
    ASSERT_TRUE(parse(page("%# a note for the editors\n%%20 more points\n"), out, diags));
    EXPECT_EQ(out.lines[2].text, "%20 more points");
    EXPECT_EQ(out.lines.size(), 8u);
}

// Colours and faces are spelled out for the full 80 columns, also past the end of the text, while
// text carries no trailing padding.
struct Encoded {
    const char* name;
    std::string body;  // placed at article line 2
    // Counted from 0 and not fixed at 2: a heading makes three article lines, at 2, 3 and 4, and
    // the line after %blank 2 stands at 4.
    std::size_t line;
    std::string text, colours, faces, band;
};

TEST(Markup, EncodesLines) {
    const std::string eighty(80, 'x');
    // In a{D}bc{}d the codes drop out of the text and the four characters left get 1, D, D, 1,
    // followed by 76 default columns. Centring rounds down: abcd starts at (80 - 4) / 2 = 38, and
    // abc at 77 / 2 = 38 too. Right alignment puts 80 - 3 = 77 spaces before abc.
    const Encoded cases[] = {
        {"plain text", "Hello\n", 2, "Hello", run('1', 80), run('1', 80), "0"},
        {"empty line", "\n", 2, "", run('1', 80), run('1', 80), "0"},
        {"colour switch and reset", "a{D}bc{}d\n", 2, "abcd", "1DD1" + run('1', 76), run('1', 80), "0"},
        {"face switch", "{f2}ab{f}c\n", 2, "abc", run('1', 80), "221" + run('1', 77), "0"},
        {"literal brace", "{{x}\n", 2, "{x}", run('1', 80), run('1', 80), "0"},
        {"style colours the rest of the line", "%style M 2\nab{7}c\n", 2, "abc", "MM7" + run('M', 77),
         run('2', 80), "0"},
        {"style alone restores", "%style M 2\n%style\nab\n", 2, "ab", run('1', 80), run('1', 80), "0"},
        {"exactly 80 columns", eighty + "\n", 2, eighty, run('1', 80), run('1', 80), "0"},
        {"rule", "%rule 8\n", 2, "", run('1', 80), run('1', 80), "8"},
        // The blue band behind the heading's letters, the red one on the empty lines around it.
        {"heading line", "%heading NEWS\n", 3, run(' ', 38) + "NEWS", run('S', 80), run('2', 80), "4"},
        {"band above heading", "%heading NEWS\n", 2, "", run('1', 80), run('1', 80), "2"},
        {"band below heading", "%heading NEWS\n", 4, "", run('1', 80), run('1', 80), "2"},
        {"centred", "%center {7}abcd\n", 2, run(' ', 38) + "abcd", run('1', 38) + "7777" + run('1', 38),
         run('1', 80), "0"},
        {"centred odd", "%center abc\n", 2, run(' ', 38) + "abc", run('1', 80), run('1', 80), "0"},
        {"right", "%right abc\n", 2, run(' ', 77) + "abc", run('1', 80), run('1', 80), "0"},
        {"blank", "%blank 2\nz\n", 4, "z", run('1', 80), run('1', 80), "0"},
        {"accented letters", "caf\xC3\xA9 \xE2\x96\x88\n", 2, "caf\x82 \xDB", run('1', 80), run('1', 80), "0"},
    };
    for (const Encoded& c : cases) {
        SCOPED_TRACE(c.name);
        SlotArticle out;
        source::Problems diags;
        ASSERT_TRUE(parse(page(c.body), out, diags)) << (diags.empty() ? "" : diags[0].text());
        ASSERT_LT(c.line, out.lines.size());
        const ArticleLine& l = out.lines[c.line];
        EXPECT_EQ(l.text, c.text);
        EXPECT_EQ(l.colours, c.colours);
        EXPECT_EQ(l.faces, c.faces);
        EXPECT_EQ(l.band, c.band);
    }
}

TEST(Markup, PadFillsUpToTheMarker) {
    SlotArticle out;
    source::Problems diags;
    ASSERT_TRUE(parse(page("one\n"), out, diags));
    ASSERT_EQ(out.lines.size(), 8u);
    EXPECT_EQ(out.lines[7].text, "<END>");
    for (std::size_t l = 3; l < 7; ++l) EXPECT_TRUE(out.lines[l].text.empty());
}

TEST(Markup, TitlesAreFiveCentredLinesOfBlocks) {
    std::vector<ArticleLine> lines;
    source::Problems problems;
    // Mixed case goes in here while titleWidth below is asked about capitals, so small letters
    // have to come out as wide as capitals.
    ASSERT_TRUE(issue::renderTitle("Hi 42", lines, {}, problems)) << problems.text();
    ASSERT_EQ(lines.size(), 5u);
    const int width = issue::titleWidth("HI 42");
    for (const ArticleLine& l : lines) {
        EXPECT_TRUE(issue::validateLine(l, {}, problems)) << problems.text();
        const std::size_t first = l.text.find_first_not_of(' ');
        ASSERT_NE(first, std::string::npos);
        // One first column can be expected in all five lines because the leading H has its left
        // stem in each row; a title with another first letter may not allow this check.
        EXPECT_EQ(static_cast<int>(first), (80 - width) / 2);
        for (char c : l.text) EXPECT_TRUE(c == ' ' || c == '\xDB');
    }
    EXPECT_EQ(lines[0].text.substr(lines[0].text.find_first_not_of(' '), 3), "\xDB \xDB");  // H
}

struct BadLine {
    const char* name;
    ArticleLine line;
    const char* message;
};

TEST(Markup, ValidatesEncodedLines) {
    // Each row spoils one part of a sound line, which has 80 colours, 80 faces and a known band
    // code. Columns in the messages count from 1: 79 good colours and then W name column 80.
    const BadLine cases[] = {
        {"colours short", {"a", run('1', 79), run('1', 80), "0"}, "colour string is 79 characters"},
        {"colours long", {"a", run('1', 81), run('1', 80), "0"}, "colour string is 81 characters"},
        {"faces short", {"a", run('1', 80), run('1', 40), "0"}, "face string is 40 characters"},
        {"colour outside alphabet", {"a", run('1', 79) + "W", run('1', 80), "0"}, "'W' in column 80"},
        {"face outside alphabet", {"a", run('1', 80), "3" + run('1', 79), "0"}, "face digit '3' in column 1"},
        {"band outside", {"a", run('1', 80), run('1', 80), "9"}, "band code \"9\""},
        {"band empty", {"a", run('1', 80), run('1', 80), ""}, "band code \"\""},
        {"text long", {run('x', 81), run('1', 80), run('1', 80), "0"}, "81 characters long"},
        {"control character", {"a\x07", run('1', 80), run('1', 80), "0"}, "has no glyph"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.name);
        source::Problems problems;
        EXPECT_FALSE(issue::validateLine(c.line, {}, problems));
        // The message is searched in the joined text of the problems, so it need not come first,
        // unlike in RejectsBrokenSources.
        EXPECT_NE(problems.text().find(c.message), std::string::npos) << problems.text();
    }
}

}  // namespace
