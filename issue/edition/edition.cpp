/*
 * Runs the generator into a local database and a heap-allocated issue, then builds the edition's
 * tables from that issue only when the generator succeeds.
 */
#include "issue/edition/edition.h"

#include <memory>

namespace issue {

bool loadEdition(const FileSource& files, const IntroGlyphs& glyphs, const FallbackCredits& fallback,
                 Edition& edition, source::Problems& problems) {
    ReleaseDb db;
    const auto made = std::make_unique<Issue>();
    if (!generateIssue(files, SourceNames{}, glyphs, &fallback, db, *made, problems)) return false;
    buildTables(*made, edition.tables);
    return true;
}

}  // namespace issue
