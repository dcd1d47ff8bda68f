// The manual page made from the README: what each part of the "Using it"
// section becomes, Markdown's inline forms in roff, and the READMEs it
// refuses, each with the line that is wrong.
#include <gtest/gtest.h>

#include <string>

#include "tools/manpage/manpage.h"

namespace {

const char* kReadme = R"(# THE PROGRAM — issue 42

One self-contained executable that shows things. It does more.

## Using it

```sh
prog [--window] [--tune N]
prog --help
```

| Option | Does |
|---|---|
| *(none)* | full screen |
| `--tune N` | tune N (1 … 12), 800 × 600 |

Ends with status 0.

**The picture.** Scaled by min(W / 800, H / 600).

| Where | Key or mouse | Does |
|---|---|---|
| reader | F1 / F2 | skin "Grunge" / "Carbon" |

A press is consumed.

## Next
Not in the page.
)";

// Each expected piece runs from its heading into its body, which fixes the order inside a section
// but not the order of the sections. The NAME line is the README's first sentence with a small
// first letter and no full stop.
TEST(ManPage, EveryPartOfTheSectionHasItsPlace) {
    std::string page;
    source::Problems problems;
    ASSERT_TRUE(manpage::fromReadme(kReadme, "README.md", "1.2.3", page, problems)) << problems[0].text();
    for (const char* want : {
             ".TH QUORVELINE 6 \"\" \"quorveline 1.2.3\" \"Games\"\n",
             ".SH NAME\nquorveline \\- one self-contained executable that shows things\n",
             ".SH SYNOPSIS\n.B prog\n[\\-\\-window] [\\-\\-tune N]\n.br\n.B prog\n\\-\\-help\n",
             ".SH OPTIONS\n.TP\n\\fI(none)\\fR\nfull screen\n.TP\n\\fB\\-\\-tune N\\fR\ntune N (1 \\&... 12), 800 \\(mu 600\n",
             ".SH DESCRIPTION\n.PP\nEnds with status 0.\n.SS The picture\n.PP\nScaled by min(W / 800, H / 600).\n",
             ".SH KEYS\n.TP\n\\fIreader\\fR: F1 / F2\nskin \"Grunge\" / \"Carbon\"\n.PP\nA press is consumed.\n",
         })
        EXPECT_NE(page.find(want), std::string::npos) << want << "\n--- in ---\n" << page;
    // The next heading of the same level ends the section.
    EXPECT_EQ(page.find("Not in the page"), std::string::npos);
}

// Hyphens are escaped so that roff keeps them as minus signs, a backslash becomes \e, and a letter
// beyond ASCII is written by its code point: the bytes C3 A9 are U+00E9. An unclosed ** is closed
// at the end of the text, so bold does not run on into what follows.
TEST(ManPage, InlineMarkdownBecomesRoff) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain text", "plain text"},
        {"`--window` opens", "\\fB\\-\\-window\\fR opens"},
        {"**bold** and *italic*", "\\fBbold\\fR and \\fIitalic\\fR"},
        {"see [the notes](docs/notes.md#top)", "see the notes"},
        {"a\\b", "a\\eb"},
        {"1 – 2 — 3 → 4", "1 \\(en 2 \\(em 3 \\(-> 4"},
        {"caf\xc3\xa9", "caf\\[u00E9]"},
        {"**unclosed", "\\fBunclosed\\fR"},
    };
    for (const auto& [md, roff] : cases) EXPECT_EQ(manpage::inlineText(md), roff) << md;
}

TEST(ManPage, AReadmeWithoutWhatThePageNeedsIsRefusedWithItsLine) {
    const std::string base = kReadme;
    // Replaces the first occurrence only. The text to cut must occur in kReadme, or replace throws
    // std::out_of_range.
    auto without = [&](const std::string& cut, const std::string& put = "") {
        std::string s = base;
        s.replace(s.find(cut), cut.size(), put);
        return s;
    };
    const std::pair<std::string, const char*> cases[] = {
        {without("## Using it"), "README.md: no section '## Using it'"},
        {without("# THE PROGRAM — issue 42\n"), "README.md: no title line"},
        {without("```\n\n| Option"), "README.md:7: code block without its end"},
        {without("| reader | F1 / F2 | skin \"Grunge\" / \"Carbon\" |\n"),
         "README.md:21: a table needs a header row, a rule and at least one row"},
        {without("| `--tune N` | tune N (1 … 12), 800 × 600 |", "| `--tune N` | tune | extra |"),
         "README.md:15: an option row has two cells"},
    };
    for (const auto& [readme, message] : cases) {
        std::string page;
        source::Problems problems;
        EXPECT_FALSE(manpage::fromReadme(readme, "README.md", "1", page, problems)) << message;
        // Exactly one problem is expected, so a single fault must not set off further messages.
        // The comparison below tests a prefix, as rfind from position 0 can match only there.
        ASSERT_EQ(problems.size(), 1u) << message;
        EXPECT_EQ(problems[0].text().rfind(message, 0), 0u) << problems[0].text();
    }
}

}  // namespace
