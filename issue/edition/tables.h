// The content tables of one issue as the reader takes them: one pool of
// bytes holding every distinct string once and, for every article line and
// every fixed string, where it sits in the pool. The build prints them as
// the compiled-in issue (emitCpp); the program builds them from a folder.
#pragma once

#include <string>
#include <vector>

#include "issue/edition/emit.h"
#include "issue/issue_data.h"

namespace issue {

struct Tables {
    std::string pool;  // byte 0 is the empty string; the pool's text ends with a NUL
    std::vector<issue_data::LineRef> lines;
    issue_data::Span readerTitle{};
    issue_data::Span menuLabel[21] = {};
    int menuEnabled[21] = {};
    issue_data::Span tickerText[6] = {};
    issue_data::Span introLines[10] = {};
    issue_data::Span introScroller{};

    // The tables for the article loader and the menus.
    issue_data::IssueTables view() const {
        return {pool.c_str(), lines.data(), static_cast<int>(lines.size()), readerTitle, menuLabel, menuEnabled,
                tickerText, introLines, introScroller};
    }
};

// Fills tables from the issue (the lines of slot 1..20 in order, then the
// fixed strings).
void buildTables(const Issue& issue, Tables& tables);

}  // namespace issue
