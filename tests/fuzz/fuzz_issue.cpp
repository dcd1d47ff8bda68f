// Any text as one of the issue's sources: the first byte picks the reader
// (a slot article, the release database, the credits) and, for a slot, its
// number. A source accepted without a problem gives only lines that the
// viewer's table model holds; a refused one names its file and line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "issue/edition/charts.h"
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
