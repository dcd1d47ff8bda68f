#include "issue/edition/issuekeys.h"

namespace issue {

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
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += "{{";
            ++i;
            continue;
        }
        const std::size_t close = text.find('}', i);
        std::string name(text.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1));
        const bool caps = name.size() > 5 && name.compare(name.size() - 5, 5, ":caps") == 0;
        if (caps) name.resize(name.size() - 5);
        const auto it = keys.find(name);
        if (close == std::string_view::npos || it == keys.end()) {
            out += '{';
            continue;
        }
        for (char c : it->second) out += caps && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        i = close;
    }
    return out;
}

}  // namespace issue
