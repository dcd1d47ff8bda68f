// Any text as one of the issue's sources: the first byte picks the reader
// (a slot article, the release database, the credits) and, for a slot, its
// number. A source accepted without a problem gives only lines that the
// viewer's table model holds; a refused one names its file and line.
//
// A first byte of 0xFF reads a whole issue folder through the program's
// loader instead: the repository's issue held in memory with one source
// (the second byte picks it: slots 1..20, the database, the fixed strings,
// the credits) replaced by the rest of the input. An accepted folder is
// shown and the article replaced loaded; a refused one names a file of the folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include <filesystem>
#include <fstream>

#include "issue/content.h"
#include "tests/issue/support.h"
#include "issue/editions.h"
#include "issue/edition/charts.h"
#include "issue/viewer.h"
#include "issue/edition/fixedtext.h"
#include "issue/edition/markup.h"
#include "issue/edition/releasedb.h"
#include "tools/source/source.h"

namespace {
// The real release database, so that computed slots expand as in the issue.
issue::ReleaseDb& database() {
    static issue::ReleaseDb db;
    static bool read = [] {
        std::string text;
        source::Problems diags;
        if (source::readFile(QV_RELEASE_DB, source::kMaxSourceBytes, text, diags))
            issue::parseReleaseDb(QV_RELEASE_DB, text, db, diags);
        return true;
    }();
    (void)read;
    return db;
}

// The sources a folder input may replace, by the second byte, with their
// text in the repository (empty for the credits, which it has not).
std::vector<std::pair<std::string, std::string>>& folderSources() {
    static std::vector<std::pair<std::string, std::string>> sources;
    return sources;
}

// The repository's issue folder, in memory.
issue::MemorySource& repositoryFolder() {
    static issue::MemorySource files = [] {
        issue::MemorySource m("issue");
        const std::string root = QV_ISSUE_DIR;
        for (const auto& e : std::filesystem::directory_iterator(root + "/slots")) {
            const std::string name = "slots/" + e.path().filename().string();
            folderSources().push_back({name, fileText(e.path().string())});
        }
        std::sort(folderSources().begin(), folderSources().end());
        for (const char* name : {"db/releases.txt", "fixed.txt"}) folderSources().push_back({name, fileText(root + "/" + name)});
        for (const auto& [name, text] : folderSources()) m.add(name, text);
        folderSources().push_back({"credits.txt", ""});
        return m;
    }();
    return files;
}

void readFolder(std::uint8_t pick, std::string_view text) {
    issue::MemorySource& files = repositoryFolder();
    const auto& [name, kept] = folderSources()[pick % folderSources().size()];
    files.add(name, std::string(text));
    issue::Edition edition;
    source::Problems problems;
    if (issue::readEdition(files, edition, problems)) {
        for (const issue_data::LineRef& r : edition.tables.lines)
            if (r.slot < 1 || r.slot > issue::kMaxSlot || r.line > issue::kMaxLine ||
                r.text.offset + r.text.length > edition.tables.pool.size() || r.colours + 80 > edition.tables.pool.size() ||
                r.faces + 80 > edition.tables.pool.size() || r.band + 1 > edition.tables.pool.size()) {
                std::fprintf(stderr, "a table entry outside the pool: slot %d line %d\n", r.slot, r.line);
                std::abort();
            }
        issue::showEdition(&edition);
        // The article replaced (the editorial for the other sources).
        const std::size_t index = pick % folderSources().size();
        issue::loadArticle(index < 20 ? static_cast<int>(index) + 1 : issue::slotNumber(issue::Slot::Editorial));
        issue::showEdition(nullptr);
    }
    for (const source::Problem& p : problems)
        if (p.file.rfind("issue/", 0) != 0 && p.file.rfind("assets/credits.txt", 0) != 0) {
            std::fprintf(stderr, "a problem outside the folder: %s\n", p.text().c_str());
            std::abort();
        }
    if (name == "credits.txt") files.remove(name);
    else files.add(name, kept);
}

void checkPlaces(const source::Problems& diags, const char* file) {
    for (const source::Problem& d : diags)
        if (d.file != file || d.line < 0 || d.message.empty()) {
            std::fprintf(stderr, "a problem without its place: %s\n", d.text().c_str());
            std::abort();
        }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    if (data[0] == 0xFF) {
        if (size < 2) return 0;
        static const bool prepared = [] {
            issue::prepare();  // the compiled-in tables, as at start-up
            return true;
        }();
        (void)prepared;
        readFolder(data[1], std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    source::Problems diags;
    switch (data[0] % 4) {
    case 0:
    case 1: {
        static const issue::Expander expander = issue::makeExpander(database());
        const int slot = data[0] / 4 % issue::kSlotCount + 1;
        issue::SlotArticle article;
        if (issue::parseSlotSource("slot.txt", text, slot, expander, article, diags)) {
            source::Problems problems;
            for (const issue::ArticleLine& line : article.lines)
                if (!issue::validateLine(line, {"slot.txt"}, problems)) {
                    std::fprintf(stderr, "an accepted line the viewer cannot hold: %s\n", problems.text().c_str());
                    std::abort();
                }
        }
        checkPlaces(diags, "slot.txt");
        break;
    }
    case 2: {
        issue::ReleaseDb db;
        issue::parseReleaseDb("releases.txt", text, db, diags);
        checkPlaces(diags, "releases.txt");
        break;
    }
    default: {
        issue::Credits credits;
        issue::parseCredits("credits.txt", text, credits, diags);
        checkPlaces(diags, "credits.txt");
        break;
    }
    }
    return 0;
}
