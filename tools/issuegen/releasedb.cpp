/*
 * Reads the text database of groups and their releases into a ReleaseDb, and supplies the points
 * and printed names for release kinds and months. parseReleaseDb works line by line, handing
 * dates, numbers and kinds to the small parsers above it. Members and releases attach to the group
 * most recently added, so the order of lines matters. Problems are gathered as diagnostics rather
 * than ending the read at the first one, and checks that need the whole database run last.
 */
#include "tools/issuegen/releasedb.h"

#include "tools/issuegen/cp437.h"
#include "tools/issuegen/text.h"

namespace issuegen {

namespace {

// Takes exactly YYYY-MM-DD after trimming. The fields of d are written as they are read, so a
// false return can leave d partly changed.
bool parseDate(std::string_view s, Date& d) {
    s = trim(s);
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    // Digits only: a sign or an inner space fails, so 1996-2-29 cannot be padded out to ten
    // characters.
    auto num = [&](std::size_t at, std::size_t n, int& v) {
        v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day)) return false;
    // The month must be checked before it indexes kDays.
    if (d.month < 1 || d.month > 12 || d.day < 1) return false;
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int days = kDays[d.month];
    // The Gregorian leap rule: 1996 and 2000 give February 29 days, 1900 keeps 28 because it
    // divides by 100 but not by 400.
    if (d.month == 2 && ((d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0)) days = 29;
    return d.day <= days;
}

bool parseInt(std::string_view s, int& v) { return parseDecimal(s, 6, v); }

// The words are matched exactly, in lower case, and musicdisk is one word here though kindName
// prints it as two. An unknown word leaves k alone.
bool parseKind(std::string_view s, Kind& k) {
    s = trim(s);
    if (s == "demo") k = Kind::Demo;
    else if (s == "intro") k = Kind::Intro;
    else if (s == "musicdisk") k = Kind::MusicDisk;
    else if (s == "graphics") k = Kind::Graphics;
    else if (s == "diskmag") k = Kind::Diskmag;
    else if (s == "tool") k = Kind::Tool;
    else return false;
    return true;
}

// Empty parts are kept, so "a||b" on '|' gives three parts and an empty string gives one. Callers
// count parts to check a line's form, which means a doubled space in an issue line is refused. The
// parts are views into s and must not outlive its text.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = s.find(sep, pos);
        parts.push_back(trim(s.substr(pos, at == std::string_view::npos ? std::string_view::npos : at - pos)));
        if (at == std::string_view::npos) break;
        pos = at + 1;
    }
    return parts;
}

}  // namespace

int basePoints(Kind kind) {
    switch (kind) {
        case Kind::Demo: return 12;
        case Kind::Intro: return 8;
        case Kind::MusicDisk: return 6;
        case Kind::Graphics: return 4;
        case Kind::Diskmag: return 4;
        case Kind::Tool: return 3;
    }
    // Reached only by a value outside the cases above; the switch has no default.
    return 0;
}

int placingBonus(int placing) { return placing == 1 ? 8 : placing == 2 ? 5 : placing == 3 ? 3 : 0; }

// The placing counts only with a party named: a demo placed second scores 12 + 5 = 17, a demo
// without a party 12.
int releasePoints(const Release& r) { return basePoints(r.kind) + (r.party.empty() ? 0 : placingBonus(r.placing)); }

const char* kindName(Kind kind) {
    // Indexed by the enum's value, so the names must stay in the order of Kind's enumerators;
    // kindPlural depends on the same order.
    static const char* const names[] = {"demo", "intro", "music disk", "graphics", "diskmag", "tool"};
    return names[static_cast<int>(kind)];
}

const char* kindPlural(Kind kind) {
    static const char* const names[] = {"demos", "intros", "music disks", "graphics", "diskmags", "tools"};
    return names[static_cast<int>(kind)];
}

const char* monthName(int month) {
    // The empty first entry lets months 1 to 12 index directly.
    static const char* const names[] = {"",        "January",  "February", "March",  "April",
                                        "May",     "June",     "July",     "August", "September",
                                        "October", "November", "December"};
    return month >= 1 && month <= 12 ? names[month] : "";
}

// Starts db afresh but appends to diags, so success is judged by whether this call added anything.
// After a false return db may hold only part of the file.
bool parseReleaseDb(const std::string& file, std::string_view text, ReleaseDb& db, Diagnostics& diags) {
    db = ReleaseDb{};
    const std::size_t before = diags.size();
    auto fail = [&](int line, std::string message) { diags.push_back({file, line, std::move(message)}); };
    int lineNo = 0;
    std::size_t pos = 0;
    std::string_view raw;
    while (nextLine(text, pos, raw)) {
        ++lineNo;
        std::string line, error;
        // Converted before anything is measured, so the length limits count CP437 characters of
        // one byte each, not UTF-8 bytes.
        if (!utf8ToCp437(raw, line, error)) {
            fail(lineNo, error);
            continue;
        }
        const std::string_view l = trim(line);
        if (l.empty() || l[0] == '#') continue;

        // Keywords are tested before the '|' of a release, so a group name may itself contain a
        // '|'.
        if (l.rfind("issue ", 0) == 0 || l.rfind("previous ", 0) == 0) {
            const auto words = split(l, ' ');
            int number = 0;
            Date d;
            if (words.size() != 3 || !parseInt(words[1], number) || !parseDate(words[2], d)) {
                fail(lineNo, "expected \"" + std::string(words[0]) + " NUMBER YYYY-MM-DD\"");
                continue;
            }
            if (words[0] == "issue") db.issue = number, db.issueDate = d;
            else db.previousIssue = number, db.previousDate = d;
        } else if (l.rfind("start ", 0) == 0) {
            if (!parseDate(l.substr(6), db.start)) fail(lineNo, "expected \"start YYYY-MM-DD\"");
        } else if (l.rfind("group ", 0) == 0) {
            Group g;
            g.name = std::string(trim(l.substr(6)));
            g.sourceLine = lineNo;
            if (g.name.empty() || g.name.size() > kMaxGroupName) {
                fail(lineNo, "group name must be 1 to " + std::to_string(kMaxGroupName) + " characters");
                continue;
            }
            // A duplicate is reported but still added, so the lines below it attach to it and not
            // to the group before.
            for (const Group& other : db.groups)
                if (other.name == g.name)
                    fail(lineNo, "group \"" + g.name + "\" already defined at line " + std::to_string(other.sourceLine));
            db.groups.push_back(std::move(g));
        } else if (l.rfind("members ", 0) == 0) {
            if (db.groups.empty()) {
                fail(lineNo, "members before the first group");
                continue;
            }
            // Several members lines for one group add up, and empty entries between commas are
            // dropped.
            for (auto m : split(l.substr(8), ','))
                if (!m.empty()) db.groups.back().members.emplace_back(m);
        } else if (l.find('|') != std::string_view::npos) {
            if (db.groups.empty()) {
                fail(lineNo, "release before the first group");
                continue;
            }
            const auto f = split(l, '|');
            Release r;
            r.sourceLine = lineNo;
            if (f.size() < 3 || f.size() > 5) {
                fail(lineNo, "a release is DATE | KIND | TITLE [| PARTY [| PLACING]]");
                continue;
            }
            if (!parseDate(f[0], r.date)) {
                fail(lineNo, "bad date \"" + std::string(f[0]) + "\" (YYYY-MM-DD)");
                continue;
            }
            if (!parseKind(f[1], r.kind)) {
                fail(lineNo, "unknown release kind \"" + std::string(f[1]) +
                                 "\" (demo, intro, musicdisk, graphics, diskmag, tool)");
                continue;
            }
            r.title = std::string(f[2]);
            if (r.title.empty() || r.title.size() > kMaxTitle) {
                fail(lineNo, "release title must be 1 to " + std::to_string(kMaxTitle) + " characters");
                continue;
            }
            if (f.size() >= 4) {
                r.party = std::string(f[3]);
                if (r.party.empty() || r.party.size() > kMaxParty) {
                    fail(lineNo, "party name must be 1 to " + std::to_string(kMaxParty) + " characters");
                    continue;
                }
            }
            // The placing is read only when a fifth field exists; by then the party has been found
            // not empty.
            if (f.size() == 5 && (!parseInt(f[4], r.placing) || r.placing < 1 || r.placing > 99)) {
                fail(lineNo, "placing must be a number 1 to 99");
                continue;
            }
            db.groups.back().releases.push_back(std::move(r));
        } else {
            fail(lineNo, "unrecognised line (expected issue, previous, start, group, members or a release)");
        }
    }
    if (db.issue == 0) fail(0, "missing \"issue NUMBER DATE\" line");
    if (db.previousIssue == 0) fail(0, "missing \"previous NUMBER DATE\" line");
    if (db.start.year == 0) fail(0, "missing \"start DATE\" line");
    // The comparisons need all the dates, so they wait until the lines have read without a
    // problem.
    if (diags.size() == before) {
        if (db.previousDate.key() >= db.issueDate.key()) fail(0, "the previous issue must be older than this one");
        for (const Group& g : db.groups) {
            if (g.releases.empty()) fail(g.sourceLine, "group \"" + g.name + "\" has no releases");
            // Both ends are allowed: a release dated on the start day or on the issue's own day
            // passes.
            for (const Release& r : g.releases)
                if (r.date.key() < db.start.key() || r.date.key() > db.issueDate.key())
                    fail(r.sourceLine, "release dated outside the charts' range (start to this issue's date)");
        }
    }
    return diags.size() == before;
}

}  // namespace issuegen
