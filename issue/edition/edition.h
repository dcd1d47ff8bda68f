// An edition: one issue read from its sources at run time, as the reader
// shows it. All of its memory is taken by loadEdition; showing it (issue/
// content.h: showEdition) only points the content tables into it.
#pragma once

#include "issue/edition/file_source.h"
#include "issue/edition/generate.h"
#include "issue/edition/tables.h"

namespace issue {

struct Edition {
    Tables tables;
};

// Reads, validates and builds a whole issue folder (the layout of the
// repository's issue/: slots/NN-name.txt, db/releases.txt, fixed.txt and,
// optionally, credits.txt). False with every problem, as "file:line:
// reason", added to problems; edition is then left as it was.
bool loadEdition(const FileSource& files, const IntroGlyphs& glyphs, const FallbackCredits& fallback,
                 Edition& edition, source::Problems& problems);

}  // namespace issue
