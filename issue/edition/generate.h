// The whole generator run: reads every source of an issue through a
// FileSource, builds the issue and checks the rules that span several
// sources. The build (issuegen) and the program (--issue DIR) both come
// through here.
#pragma once

#include <string>
#include <string_view>

#include "issue/edition/emit.h"
#include "issue/edition/file_source.h"
#include "issue/edition/releasedb.h"

namespace issue {

// Where each source sits in the FileSource: an issue folder's layout.
struct SourceNames {
    std::string slots = "slots";           // NN-name.txt, NN = 01..20
    std::string db = "db/releases.txt";
    std::string fixed = "fixed.txt";
    std::string credits = "credits.txt";  // the music credits (song1.title, sid.composer, ...)
};

// The credits an issue uses when its source has none (the program's
// compiled-in music): their text and the name messages give them.
struct FallbackCredits {
    std::string_view text;
    std::string name;
};

// Checks across slots: slot 15 names every song title and composer of the
// credits, slot 18 repeats slot 16, slot 19 is empty.
bool checkIssue(const Issue& issue, const Credits& credits, source::Problems& diags);

// Reads and checks everything; the scroller against glyphs. Without
// fallback the credits file must be there; with it, an absent one means the
// fallback. db must outlive issue use (charts point into it). Every problem
// found goes to diags; true when there is none.
bool generateIssue(const FileSource& files, const SourceNames& names, const IntroGlyphs& glyphs,
                   const FallbackCredits* fallback, ReleaseDb& db, Issue& issue, source::Problems& diags);

// The build's form: each source by its own path, the credits required.
struct SourcePaths {
    std::string slotsDir;     // issue/slots
    std::string dbFile;       // issue/db/releases.txt
    std::string fixedFile;    // issue/fixed.txt
    std::string creditsFile;  // assets/credits.txt
};
bool generateIssue(const SourcePaths& paths, const IntroGlyphs& glyphs, ReleaseDb& db, Issue& issue,
                   source::Problems& diags);

}  // namespace issue
