// The charts computed from the release database: monthly, yearly and
// all-time rankings with their movements against the previous issue, the
// group of the month and of the year, and the per-group release stats.
#pragma once

#include <string>
#include <vector>

#include "issue/edition/markup.h"
#include "issue/edition/releasedb.h"

namespace issue {

struct ChartRow {
    int rank = 0;
    const Group* group = nullptr;
    int points = 0;
    int count = 0;
    int previousRank = 0;  // rank in the previous issue's chart, 0 when absent
};

// Ranks groups by their score over releases dated from..to (inclusive):
// points, then release count (more first), then name. Only groups with a
// release in the window; at most limit rows (0 = all).
std::vector<ChartRow> rankWindow(const ReleaseDb& db, Date from, Date to, std::size_t limit);

enum class ChartKind { Monthly, Yearly, Alltime };

// The chart as printed in this issue, with previousRank filled in from the
// same chart of the previous issue.
std::vector<ChartRow> issueChart(const ReleaseDb& db, ChartKind kind);

// "up", "down", "same" or "back".
const char* movementWord(const ChartRow& row);
char movementColour(const ChartRow& row);

// One chart row line: rank, dot, name, leader, points, leader, count,
// leader, movement word.
ArticleLine chartLine(const ChartRow& row);

// The generator's computed directives for one database.
Expander makeExpander(const ReleaseDb& db);

}  // namespace issue
