/*
 * Turns the numbers and dates of a release database into named text values, then puts those values
 * in place of their keys in a source text.
 */
#include "issue/edition/issuekeys.h"

namespace issue {

// The next issue is reckoned, not read: its number is this one plus one, and a December date gives
// January.
Credits issueKeys(const ReleaseDb& db) {
    const Date& d = db.issueDate;
    return {
        {"issue.number", std::to_string(db.issue)},
        {"issue.date", dmyDate(d)},
        {"issue.day", std::to_string(d.day)},
        {"issue.month", monthName(d.month)},
        {"issue.year", std::to_string(d.year)},
        {"issue.lastyear", std::to_string(d.year - 1)},
        {"previous.number", std::to_string(db.previousIssue)},
        {"previous.month", monthName(db.previousDate.month)},
        {"previous.year", std::to_string(db.previousDate.year)},
        {"next.number", std::to_string(db.issue + 1)},
        {"next.month", monthName(nextMonthDay(d).month)},
    };
}

std::string fillIssueKeys(std::string_view text, const Credits& keys) {
    std::string out;
    fillKeys(text, keys, true, [](std::string_view, bool) { return true; }, out);  // the markup reader names the rest
    return out;
}

}  // namespace issue
