// issuegen: builds the compiled-in issue and its HTML edition.
//   issuegen SLOTS_DIR DB_FILE FIXED_FILE CREDITS_FILE INTRO_FONT OUT_CPP OUT_HTML
//   issuegen SLOTS_DIR DB_FILE FIXED_FILE CREDITS_FILE INTRO_FONT --dump SLOT
//   issuegen SLOTS_DIR DB_FILE FIXED_FILE CREDITS_FILE INTRO_FONT --html-beside-page OUT_HTML
// The second form prints one article as plain text with its line numbers;
// the third writes only the HTML edition, for serving beside the magazine's
// web page (each article links back to it).
//   issuegen new DIR [--from ISSUE_DIR]
// The last form writes the next issue's sources into DIR (absent or empty),
// made from ISSUE_DIR, the repository's issue/ unless given.
// Prints every problem as file:line: message and exits with status 1 when
// there is any; the outputs are written only for a clean issue, and land
// together or not at all.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/source/cp437.h"
#include "tools/issuegen/generate.h"
#include "tools/issuegen/new_issue.h"
#include "tools/source/source.h"

namespace {

// issuegen new DIR [--from ISSUE_DIR]
int newIssue(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--from")) {
        std::fprintf(stderr, "usage: issuegen new DIR [--from ISSUE_DIR]\n");
        return 2;
    }
    const std::string root = QV_SOURCE_DIR;
    const issuegen::NewIssuePaths paths{argc == 5 ? argv[4] : root + "/issue", root + "/assets/credits.txt",
                                        root + "/assets/art/bigfont.txt", argv[2]};
    source::Problems problems;
    if (!issuegen::makeNextIssue(paths, problems)) {
        source::report("issuegen", problems);
        std::fprintf(stderr, "issuegen: the new issue is not written\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    source::checkStandardOutputAtExit("issuegen");
    if (argc >= 2 && std::string(argv[1]) == "new") return newIssue(argc, argv);
    if (argc != 8) {
        std::fprintf(stderr, "usage: issuegen SLOTS_DIR DB_FILE FIXED_FILE CREDITS_FILE INTRO_FONT OUT_CPP OUT_HTML\n"
                             "       (or --dump SLOT, or --html-beside-page OUT_HTML, for OUT_CPP OUT_HTML)\n");
        return 2;
    }
    issuegen::SourcePaths paths{argv[1], argv[2], argv[3], argv[4], argv[5]};
    issuegen::ReleaseDb db;
    const auto made = std::make_unique<issuegen::Issue>();  // the whole issue: too large for the stack
    const issuegen::Issue& issue = *made;
    source::Problems problems;
    if (!issuegen::generateIssue(paths, db, *made, problems)) {
        source::report("issuegen", problems);
        std::fprintf(stderr, "issuegen: %zu problem(s), issue not written\n", problems.size());
        return 1;
    }
    if (std::string(argv[6]) == "--dump") {
        long long slot = 0;
        if (!source::parseInt(argv[7], 1, issuegen::kSlotCount, slot)) {
            std::fprintf(stderr, "issuegen: --dump needs a slot number 1..%d, not %s\n", issuegen::kSlotCount,
                         source::quote(argv[7]).c_str());
            return 2;
        }
        const auto& lines = issue.slots[slot].lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string utf8;
            for (unsigned char c : source::bytes(lines[i].text)) source::appendUtf8(utf8, source::cp437ToUnicode(c));
            std::printf("%4zu %s|%s\n", i, lines[i].band.c_str(), utf8.c_str());
        }
        return 0;
    }
    source::OutputFile cpp, html;
    bool written = false;
    if (std::string(argv[6]) == "--html-beside-page") {
        issuegen::HtmlOptions beside;
        beside.besidePage = true;
        written = html.open(argv[7], problems);
        if (written) {
            html.write(issuegen::emitHtml(issue, beside));
            written = source::commitAll({&html}, problems);
        }
    } else {
        written = cpp.open(argv[6], problems) && html.open(argv[7], problems);
        if (written) {
            cpp.write(issuegen::emitCpp(issue));
            html.write(issuegen::emitHtml(issue));
            written = source::commitAll({&cpp, &html}, problems);  // a failed write is reported here
        }
    }
    if (!written) {
        source::report("issuegen", problems);
        std::fprintf(stderr, "issuegen: the issue is not written\n");
        return 1;
    }
    return 0;
}
