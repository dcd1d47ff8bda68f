// issuegen new: the next issue's sources made from an issue folder. The
// same database with the issue's number and day moved on a month and the
// issue it came from recorded with its charts as printed; the computed
// articles written afresh; every prose article a short note of what belongs
// there; the Help, the Rules, the Credits, the fixed strings, the music
// credits and the history carried over as they stand.
#pragma once

#include <string>

#include "issue/edition/releasedb.h"
#include "source/source.h"

namespace issuegen {

struct NewIssuePaths {
    std::string from;         // the issue folder it is made from (slots/, db/, fixed.txt, [credits.txt])
    std::string credits;      // the music credits where the folder has no credits.txt
    std::string introFont;    // assets/art/bigfont.txt, for checking the scroller
    std::string to;           // the new folder: absent or empty
};
using issue::Date;

// Checks the issue in from, then writes the next one into to: every file
// lands or none does, and to is refused unless it is absent or an empty
// folder. False with every problem.
bool makeNextIssue(const NewIssuePaths& paths, source::Problems& problems);

}  // namespace issuegen
