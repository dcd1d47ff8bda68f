// issuegen: builds the compiled-in issue and its HTML edition.
//   issuegen SLOTS_DIR DB_FILE FIXED_FILE CREDITS_FILE INTRO_FONT OUT_CPP OUT_HTML
//   issuegen SLOTS_DIR DB_FILE FIXED_FILE CREDITS_FILE INTRO_FONT --dump SLOT
//   issuegen SLOTS_DIR DB_FILE FIXED_FILE CREDITS_FILE INTRO_FONT --html-beside-page OUT_HTML
//   issuegen html DIR OUT_HTML
// The first form is the build's; the second prints one article as plain
// text with its line numbers; the third writes only the HTML edition, for
// serving beside the magazine's web page (each article links back to it).
// The html command writes the HTML edition of any issue folder (the layout
// of the repository's issue/; without a credits.txt of its own, the
// repository's music credits), checked against the repository's intro font.
//   issuegen new DIR [--from ISSUE_DIR]
// The new command writes the next issue's sources into DIR (absent or
// empty), made from ISSUE_DIR, the repository's issue/ unless given.
// Prints every problem as file:line: message and exits with status 1 when
// there is any; the outputs are written only for a clean issue, and land
// together or not at all.
#include <cstdio>
#include <cstring>
#include <memory>

#include "issue/edition/generate.h"
#include "tools/issuegen/new_issue.h"
#include "source/cp437.h"
#include "tools/artgen/intro_font.h"
#include "tools/source/source.h"

namespace {

constexpr const char* kUsage =
    "usage: issuegen SLOTS_DIR DB_FILE FIXED_FILE CREDITS_FILE INTRO_FONT OUT_CPP OUT_HTML\n"
    "       (or --dump SLOT, or --html-beside-page OUT_HTML, for OUT_CPP OUT_HTML)\n"
    "       issuegen html ISSUE_DIR OUT_HTML\n"
    "       issuegen new DIR [--from ISSUE_DIR]\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int failed(const source::Problems& problems, const char* what) {
    source::report("issuegen", problems);
    std::fprintf(stderr, "issuegen: %s\n", what);
    return 1;
}

// issuegen html DIR OUT_HTML
int htmlEdition(const std::string& dir, const std::string& out) {
    source::Problems problems;
    issue::IntroGlyphs glyphs;
    std::string credits;
    if (!artgen::readIntroGlyphs(QV_INTRO_FONT, glyphs, problems) || !source::readText(QV_CREDITS, credits, problems))
        return failed(problems, "the repository's intro font or credits cannot be read");
    const issue::FolderSource folder(dir);
    const issue::FallbackCredits fallback{credits, QV_CREDITS};
    issue::ReleaseDb db;
    const auto made = std::make_unique<issue::Issue>();
    if (!issue::generateIssue(folder, issue::SourceNames{}, glyphs, &fallback, db, *made, problems)) {
        source::report("issuegen", problems);
        std::fprintf(stderr, "issuegen: %zu problem(s), %s not written\n", problems.size(), out.c_str());
        return 1;
    }
    if (!source::writeFiles({{out, issue::emitHtml(*made)}}, problems))
        return failed(problems, "the HTML edition is not written");
    return 0;
}

// issuegen new DIR [--from ISSUE_DIR]
int newIssue(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--from")) return usage();
    const issuegen::NewIssuePaths paths{argc == 5 ? argv[4] : QV_ISSUE, QV_CREDITS, QV_INTRO_FONT, argv[2]};
    source::Problems problems;
    return issuegen::makeNextIssue(paths, problems) ? 0 : failed(problems, "the new issue is not written");
}

// The build's form.
int buildForm(char** argv) {
    const issue::SourcePaths paths{argv[1], argv[2], argv[3], argv[4]};
    issue::ReleaseDb db;
    const auto made = std::make_unique<issue::Issue>();  // the whole issue, built once
    const issue::Issue& issue = *made;
    source::Problems problems;
    issue::IntroGlyphs glyphs;
    if (!artgen::readIntroGlyphs(argv[5], glyphs, problems) || !issue::generateIssue(paths, glyphs, db, *made, problems)) {
        source::report("issuegen", problems);
        std::fprintf(stderr, "issuegen: %zu problem(s), issue not written\n", problems.size());
        return 1;
    }
    if (std::string(argv[6]) == "--dump") {
        long long slot = 0;
        if (!source::parseInt(argv[7], 1, issue::kSlotCount, slot)) {
            std::fprintf(stderr, "issuegen: --dump needs a slot number 1..%d, not %s\n", issue::kSlotCount,
                         source::quote(argv[7]).c_str());
            return 2;
        }
        const auto& lines = issue.slots[slot].lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::printf("%4zu %s|%s\n", i, lines[i].band.c_str(), source::cp437ToUtf8(lines[i].text).c_str());
        }
        return 0;
    }
    bool written = false;
    if (std::string(argv[6]) == "--html-beside-page") {
        issue::HtmlOptions beside;
        beside.besidePage = true;
        written = source::writeFiles({{argv[7], issue::emitHtml(issue, beside)}}, problems);
    } else {
        written = source::writeFiles({{argv[6], issue::emitCpp(issue)}, {argv[7], issue::emitHtml(issue)}}, problems);
    }
    return written ? 0 : failed(problems, "the issue is not written");
}

}  // namespace

int main(int argc, char** argv) {
    source::checkStandardOutputAtExit("issuegen");
    // Commands by name; anything else is the build's form of seven paths.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "html") return argc == 4 ? htmlEdition(argv[2], argv[3]) : usage();
    if (command == "new") return newIssue(argc, argv);
    if (argc != 8) return usage();
    return buildForm(argv);
}
