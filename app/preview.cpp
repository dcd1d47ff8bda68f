// The editors' preview (--issue DIR --watch): the issue folder watched
// through the platform, read again between frames once a change in it has
// settled. A good edition is shown in place of the one on show, the
// reader's view kept; a broken one leaves the page as it is, its problems
// in the reader's box over the text area and once on standard error.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/magazine.h"
#include "display/platform.h"
#include "issue/edition/markup.h"
#include "issue/edition/tables.h"
#include "issue/editions.h"
#include "reader/reader.h"

namespace app {

namespace {

struct Preview {
    std::string tool;
    std::string folder;
    bool watching = false;
    std::vector<std::string> printed;  // the problems last printed, so that each list is printed once
    std::unique_ptr<issue::Edition> empty;
};
Preview preview;

// An issue of empty articles (each ends on its first line), no menu
// entries, no title, no ticker: the page a folder broken at the start shows
// until it is fixed.
std::unique_ptr<issue::Edition> emptyEdition() {
    issue::Issue empty;  // each slot only its end line, with no band
    for (int slot = 1; slot <= issue::kSlotCount; ++slot)
        empty.slots[slot].lines.push_back(issue::standardLine("<END>", ""));
    auto edition = std::make_unique<issue::Edition>();
    issue::buildTables(empty, edition->tables);
    return edition;
}

// The box lists problems (none: no box); a list not printed before is
// printed on standard error, and a good folder after a broken one says so.
void report(const source::Problems& problems) {
    std::vector<std::string> lines;
    for (const source::Problem& p : problems) lines.push_back(p.text());
    reader::showProblems(lines);
    if (lines == preview.printed) return;
    if (lines.empty())
        std::fprintf(stderr, "%s: %s: the issue is shown again\n", preview.tool.c_str(), preview.folder.c_str());
    else
        source::report(preview.tool, problems);
    preview.printed = std::move(lines);
}

void readChanges() {
    if (!preview.watching || !display::platform().folderChanged()) return;
    source::Problems problems;
    reader::replaceIssue([&] { showIssueFolder(preview.folder, problems); });
    report(problems);
}
}  // namespace

// Set by startPreview: a program that never starts one (the web page's
// default build) links no issue reader through showChanges. Not file-local,
// so that the compiler cannot turn the call into a direct one.
extern void (*previewBetweenFrames)();
void (*previewBetweenFrames)() = nullptr;

void startPreview(const char* tool, const std::string& folder) {
    previewBetweenFrames = readChanges;
    preview.tool = tool;
    preview.folder = folder;
    // Watched before it is read, so that no save made meanwhile is missed.
    char error[256];
    preview.watching = display::platform().watchFolder(folder.c_str(), ".txt", error, sizeof error);
    if (!preview.watching) std::fprintf(stderr, "%s: %s: %s; shown without watching it\n", tool, folder.c_str(), error);
    source::Problems problems;
    if (!showIssueFolder(folder, problems)) {
        preview.empty = emptyEdition();
        issue::showEdition(preview.empty.get());
    }
    report(problems);
}

int openIssueFolder(const char* tool, const std::string& dir, bool watch) {
    if (!watch) return startWithIssueFolder(tool, dir);
    startPreview(tool, dir);
    return 0;
}

void showChanges() {
    if (previewBetweenFrames != nullptr) previewBetweenFrames();
}

}  // namespace app
