// The whole generator run: reads every source, builds the issue and checks
// the rules that span several sources.
#pragma once

#include <string>

#include "tools/issuegen/emit.h"
#include "tools/issuegen/releasedb.h"

namespace issuegen {

struct SourcePaths {
    std::string slotsDir;  // issue/slots: NN-name.txt, NN = 01..20
    std::string dbFile;    // issue/db/releases.txt
    std::string fixedFile; // issue/fixed.txt
    std::string creditsFile;
    std::string introFontFile;  // assets/art/bigfont.txt: the glyphs the scroller can draw
};

// Checks across slots: slot 15 names every song title and composer of the
// credits, slot 18 repeats slot 16, slot 19 is empty.
bool checkIssue(const Issue& issue, const Credits& credits, source::Problems& diags);

// Reads and checks everything; db must outlive issue use (charts point into it).
bool generateIssue(const SourcePaths& paths, ReleaseDb& db, Issue& issue, source::Problems& diags);

}  // namespace issuegen
