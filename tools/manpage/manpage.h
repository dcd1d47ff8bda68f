// The manual page quorveline(6), made from the README: the first paragraph
// names the program, the "Using it" section gives the synopsis (its code
// block), the options (its first table), the notes (its paragraphs, a
// paragraph led by **Label.** under a heading of its own) and the keys (its
// second table and what follows it). Markdown's code, emphasis and links
// become roff's fonts and plain text; characters outside ASCII roff's own
// names.
#pragma once

#include <string>

#include "tools/source/source.h"

namespace manpage {

// The page in roff (man macros). On failure returns false with the
// problem, at name and its line (line 0: the file as a whole).
bool fromReadme(const std::string& readme, const std::string& name, const std::string& version, std::string& page,
                source::Problems& problems);

// One line of Markdown text as roff text (fonts, escapes, no macros).
std::string inlineText(const std::string& markdown);

}  // namespace manpage
