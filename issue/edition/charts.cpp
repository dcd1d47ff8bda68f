/*
 * Computes the group charts from a release database and lays them out as coloured article lines.
 * rankWindow is the core: it totals the releases of each group between two dates, then sorts and
 * numbers the groups; issueChart runs it for the current issue and adds the places of the previous
 * one. Computed takes one directive, gathers such rows and appends finished lines to the caller's
 * vector, or records a problem and returns false. The rows point into the database's groups, so
 * the database must stay in place while they are used.
 */
#include "issue/edition/charts.h"

#include <algorithm>
#include <cstdio>

#include "issue/edition/blockfont.h"
#include "issue/edition/text.h"

namespace issue {

namespace {

// Orders names without regard to ASCII case, and a name that is the start of another comes first.
// Names that differ in case alone fall through to a byte comparison, so "ABC" sorts before "abc"
// and only identical names compare equal. std::sort is not stable, so rankWindow needs this last
// step for a repeatable order.
int compareNames(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// Text and colours built piece by piece.
struct Builder {
    // The two strings run in parallel, one colour byte for each text byte. Code that appends to
    // them directly must keep their lengths equal.
    std::string text, colours;
    void put(const std::string& s, char colour) {
        text += s;
        colours.append(s.size(), colour);
    }
    // Fills up to a column but does not cut: text already past the column stays whole and moves
    // what follows to the right.
    void padTo(std::size_t column, char fill, char colour) {
        while (text.size() < column) put(std::string(1, fill), colour);
    }
    // Stretches the colours to the full 80 columns, with rest for the part behind the text. The
    // builder itself is left unchanged.
    ArticleLine line(char rest = '1') {
        ArticleLine l = standardLine(text);
        l.colours = colours;
        l.colours.resize(kColumns, rest);
        return l;
    }
};

// The format must take exactly one int. Output beyond 31 characters is cut off by snprintf.
std::string fmt(const char* f, int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// A placing of 0 means that none is recorded and gives an empty text.
std::string placingText(int p) { return p == 0 ? std::string() : ordinal(p); }

Date monthStart(int y, int m) { return {y, m, 1}; }
Date monthEnd(int y, int m) { return {y, m, 31}; }  // windows compare by key, so 31 covers every month

// "P points from K releases"
std::string pointsPhrase(int points, int count) {
    // runnerUp cuts this phrase at " from" to get the points alone, so a change of wording here
    // has to be matched there.
    return std::to_string(points) + (points == 1 ? " point" : " points") + " from " + std::to_string(count) +
           (count == 1 ? " release" : " releases");
}

// Puts half of the free columns in front of the text. The text may be at most kColumns long,
// because the subtraction is unsigned. The strings are appended directly, since put would give all
// of the pieces one colour.
ArticleLine centred(const Builder& b) {
    Builder c;
    c.put(std::string((kColumns - b.text.size()) / 2, ' '), '1');
    c.text += b.text;
    c.colours += b.colours;
    return c.line();
}

// The kind column: the kind, with the competition in front where it is not
// the kind's own and both fit ("4k intro", "wild demo"; a music disk in the
// wild stays "music disk": the points follow the kind).
std::string kindColumn(const Release& r) {
    if (r.party.empty() || r.competition.empty()) return kindName(r.kind);
    const std::string both = r.competition + " " + kindName(r.kind);
    // The column runs from 11 to 22 in releaseLine, so 10 characters leave a space before the
    // title. "4k intro" has 8 and fits; "wild music disk" has 15 and falls back to the kind.
    return both.size() <= 10 ? both : kindName(r.kind);
}

// A placing as results print it; a shared one with "=" before it ("=2nd"),
// its suffix dropped where the column is too narrow ("=12").
std::string placingColumn(const Release& r) {
    if (!r.shared) return placingText(r.placing);
    const std::string marked = "=" + placingText(r.placing);
    // The column is 4 wide, from 72 to 76 in releaseLine: "=2nd" just fits, while "=12th" has 5
    // characters and becomes "=12". releaseLine asks only for placings above 0, so a bare "=" is
    // not printed.
    return marked.size() <= 4 ? marked : "=" + std::to_string(r.placing);
}

// The columns start at 0 for the date, 11 kind, 22 title, 51 party, 72 placing and 76 points; four
// digits of points end exactly at column 80. Each padTo runs even when its field is empty, so a
// release without a party keeps its points in line.
ArticleLine releaseLine(const Release& r) {
    Builder b;
    b.put(dmyDate(r.date), 'P');
    b.padTo(11, ' ', '1');
    b.put(kindColumn(r), 'G');
    b.padTo(22, ' ', '1');
    b.put(r.title, '1');
    b.padTo(51, ' ', '1');
    if (!r.party.empty()) b.put(r.party, 'S');
    b.padTo(72, ' ', '1');
    // Places 1 to 3 stand out in their own colour. A party release with placing 0 leaves the
    // column blank.
    if (!r.party.empty() && r.placing > 0) b.put(placingColumn(r), r.placing <= 3 ? 'D' : '3');
    b.padTo(76, ' ', '1');
    b.put(fmt("%4d", releasePoints(r)), '1');
    return b.line();
}

// Compares addresses, not names, so both charts must come from the same database. The result
// points into rows and is valid only as long as they are.
const ChartRow* findGroup(const std::vector<ChartRow>& rows, const Group* g) {
    for (const ChartRow& r : rows)
        if (r.group == g) return &r;
    return nullptr;
}

// A roster under its label, wrapped at 80 columns with the names lined up
// under the first; "unknown" for an empty list where one is always shown.
void rosterLines(const std::string& label, const std::vector<std::string>& names, bool always,
                 std::vector<ArticleLine>& out) {
    if (names.empty() && !always) return;
    Builder b;
    b.put(label, '3');
    if (names.empty()) b.put("unknown", 'G');
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string piece = names[i] + (i + 1 < names.size() ? "," : "");
        // The first name on a line is placed whatever its length, so a very long one cannot cause
        // an endless run of empty lines. The extra 1 is the space before the name: at 74 columns a
        // piece of 7 bytes with its comma would end at 82, so it wraps.
        if (b.text.size() > label.size() && b.text.size() + 1 + piece.size() > static_cast<std::size_t>(kColumns)) {
            out.push_back(b.line());
            b = Builder{};
            // The indent is exactly as long as the label, so the test for text longer than the
            // label still tells whether the line holds a name.
            b.put(std::string(label.size(), ' '), '3');
        } else if (b.text.size() > label.size()) {
            b.put(" ", 'G');
        }
        b.put(piece, 'G');
    }
    out.push_back(b.line());
}

// A count of 1 to 9999, written without spaces.
bool parseCountArg(std::string_view s, int& n) { return s == trim(s) && parseDecimal(s, 4, n) && n > 0; }

}  // namespace

// Both dates are inclusive and a limit of 0 keeps all rows. The whole window is sorted before it
// is cut, so the limit drops the lowest places.
std::vector<ChartRow> rankWindow(const ReleaseDb& db, Date from, Date to, std::size_t limit) {
    std::vector<ChartRow> rows;
    for (const Group& g : db.groups) {
        ChartRow row;
        row.group = &g;
        for (const Release& r : g.releases) {
            if (r.date.key() < from.key() || r.date.key() > to.key()) continue;
            row.points += releasePoints(r);
            ++row.count;
        }
        // Tests the count and not the points, so a group whose releases earned nothing still has a
        // place.
        if (row.count > 0) rows.push_back(row);
    }
    // More points win, then more releases, then the name.
    std::sort(rows.begin(), rows.end(), [](const ChartRow& a, const ChartRow& b) {
        if (a.points != b.points) return a.points > b.points;
        if (a.count != b.count) return a.count > b.count;
        return compareNames(a.group->name, b.group->name) < 0;
    });
    if (limit != 0 && rows.size() > limit) rows.resize(limit);
    // Ranks are plain positions: two groups level on 30 points at the top get 1 and 2, not a
    // shared 1.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int>(i) + 1;
    return rows;
}

// Ranks the current window, then fills in previousRank from one of two sources: the charts
// recorded for the previous issue, or else the same kind of window computed up to the previous
// release date.
std::vector<ChartRow> issueChart(const ReleaseDb& db, ChartKind kind) {
    const Date now = db.issueDate, then = db.previousDate;
    std::vector<ChartRow> rows, before;
    switch (kind) {
        case ChartKind::Monthly:
            // The window before is cut at the same limit, so a group that was 21st then is not
            // found there and counts as having had no place.
            rows = rankWindow(db, monthStart(now.year, now.month), now, 20);
            // The monthly chart as issue 41 printed it: April up to its release day.
            before = rankWindow(db, monthStart(then.year, then.month), then, 20);
            break;
        case ChartKind::Yearly:
            rows = rankWindow(db, monthStart(now.year, 1), now, 30);
            before = rankWindow(db, monthStart(then.year, 1), then, 30);
            break;
        case ChartKind::Alltime:
            // No limit here: groupStats reads any number of groups from this chart, and movement
            // is known for each place.
            rows = rankWindow(db, db.start, now, 0);
            before = rankWindow(db, db.start, then, 0);
            break;
    }
    // The previous issue's chart as printed, where its past line records it.
    if (const PrintedIssue* printed = printedCharts(db, db.previousIssue)) {
        // The enum value is the index, so the order of ChartKind must match the order of the
        // recorded charts.
        const auto& was = printed->charts[static_cast<int>(kind)];
        for (ChartRow& r : rows)
            for (std::size_t i = 0; i < was.size(); ++i)
                if (was[i].name == r.group->name) r.previousRank = static_cast<int>(i) + 1;
        // A recorded chart replaces the computed one entirely. Entries are matched by exact name
        // and their position gives the rank, so a group spelled differently there is not found,
        // and is not looked up in before either.
        return rows;
    }
    for (ChartRow& r : rows)
        if (const ChartRow* p = findGroup(before, r.group)) r.previousRank = p->rank;
    return rows;
}

// For an issue dated 12 May 2024 this gives "1 to 12 May 2024" for the month and "1 January to 12
// May 2024" for the year. The all-time text names the month and year of the start without its day.
std::string chartWindowText(const ReleaseDb& db, ChartKind kind) {
    const Date& d = db.issueDate;
    const std::string day = std::to_string(d.day) + " " + monthName(d.month) + " " + std::to_string(d.year);
    switch (kind) {
        case ChartKind::Monthly: return "1 to " + day;
        case ChartKind::Yearly: return "1 January to " + day;
        case ChartKind::Alltime: break;
    }
    return std::string(monthName(db.start.month)) + " " + std::to_string(db.start.year) + " to " + day;
}

// A previous rank of 0 means no previous place and must be tested first, or the group would read
// as "down". Smaller ranks are better: from 5 to 2 is "up". movementColour makes the same tests
// and has to stay in step.
const char* movementWord(const ChartRow& row) {
    if (row.previousRank == 0) return "back";
    if (row.rank < row.previousRank) return "up";
    if (row.rank > row.previousRank) return "down";
    return "same";
}

char movementColour(const ChartRow& row) {
    if (row.previousRank == 0) return 'M';
    if (row.rank < row.previousRank) return '7';
    if (row.rank > row.previousRank) return '4';
    return 'P';
}

// Dotted leaders end at columns 40, 56 and 70, so the points start at column 41, the releases at
// 57 and the movement at 71, counted from 0, as long as the name fits before column 40.
ArticleLine chartLine(const ChartRow& row) {
    Builder b;
    b.put(fmt("%3d", row.rank), '1');
    b.put(".", 'M');
    b.put(" " + row.group->name + " ", '1');
    b.padTo(40, '.', '3');
    b.put(" ", '1');
    b.put(fmt("%4d", row.points), '1');
    b.put(" ", '1');
    b.padTo(56, '.', '3');
    b.put(" ", '1');
    b.put(fmt("%3d", row.count), '1');
    b.put(" ", '1');
    b.padTo(70, '.', '3');
    b.put(" ", '1');
    b.put(movementWord(row), movementColour(row));
    return b.line();
}

namespace {

// The computed directives of one database for one source line: each
// directive, and each form of %gotm, is a step of its own.
class Computed {
public:
    // Keeps references to the caller's arguments, so an object may not outlive the call it was
    // made for.
    Computed(const ReleaseDb& db, std::vector<ArticleLine>& out, const source::Where& where, source::Problems& problems)
        : db_(db), now_(db.issueDate), out_(out), where_(where), problems_(problems) {}

    bool expand(std::string_view name, std::string_view args) {
        if (name == "chart") return chart(args);
        if (name == "gotm") return gotm(args);
        if (name == "goty") return goty(args);
        if (name == "groupstats") return groupStats(args);
        return fail("unknown computed content");
    }

private:
    // Hands on the result of add, which stands for failure, so that a step can record its problem
    // and return in one statement.
    bool fail(const std::string& message) { return problems_.add(where_, message); }

    bool chart(std::string_view args) {
        ChartKind kind;
        if (args == "monthly") kind = ChartKind::Monthly;
        else if (args == "yearly") kind = ChartKind::Yearly;
        else if (args == "alltime") kind = ChartKind::Alltime;
        else return fail("expected monthly, yearly or alltime");
        const auto rows = issueChart(db_, kind);
        for (const ChartRow& r : rows) out_.push_back(chartLine(r));
        // An empty chart is not an error: the article gets one line that says so, and the step
        // succeeds.
        if (rows.empty()) out_.push_back(nothingYet("No release dated " + chartWindowText(db_, kind) + " has reached us yet"));
        return true;
    }

    // One centred line in place of a chart or a winner with nothing to show.
    static ArticleLine nothingYet(const std::string& text) {
        Builder b;
        b.put(text, '3');
        return centred(b);
    }

    // The group of the month: the winner's title and line, the runner-up,
    // either group's releases of the month, or the winners of past months.
    bool gotm(std::string_view args) {
        // Early in a month the chart may hold one group or none: the
        // winner's and the runner-up's places say so.
        const auto rows = issueChart(db_, ChartKind::Monthly);
        // Both pointers lead into rows, which therefore has to live until the chosen form is done.
        // Null stands for a place nobody holds.
        const ChartRow* w = rows.size() > 0 ? &rows[0] : nullptr;
        const ChartRow* r = rows.size() > 1 ? &rows[1] : nullptr;
        const std::string month = std::string(monthName(now_.month)) + " " + std::to_string(now_.year);
        if (args == "winner") {
            if (!w) out_.push_back(nothingYet("No group has a release in " + month + " yet"));
            return w ? winner(*w) : true;
        }
        if (args == "runnerup") {
            // Speaks up only when there is a winner but no second group. With no group at all this
            // form adds nothing, as the winner form already says so.
            if (w && !r) out_.push_back(nothingYet("No runner-up yet: one group has a release in " + month));
            return w && r ? runnerUp(*w, *r) : true;
        }
        if (args == "releases" || args == "runnerupreleases") {
            const ChartRow* g = args == "releases" ? w : r;
            // Without a group the loop runs over an empty list and adds no line. The conditional
            // yields a temporary vector, which the range-for keeps alive for the whole loop.
            for (const Release& rel : g ? g->group->releases : std::vector<Release>{})
                if (rel.date.year == now_.year && rel.date.month == now_.month) out_.push_back(releaseLine(rel));
            return true;
        }
        int n = 0;
        // rfind from position 0 is a test for the prefix, and substr(5) skips it: "past 12" gives
        // 12. A second space would remain in the argument and be refused.
        if (args.rfind("past ", 0) == 0 && parseCountArg(args.substr(5), n)) return pastWinners(n);
        return fail("expected winner, runnerup, releases, runnerupreleases or past N");
    }

    bool winner(const ChartRow& w) {
        const std::string month = std::string(monthName(now_.month)) + " " + std::to_string(now_.year);
        // renderTitle has already recorded the problem, so this returns without calling fail and
        // reporting it twice.
        if (!renderTitle(w.group->name, out_, where_, problems_)) return false;
        out_.push_back(standardLine());
        Builder b;
        b.put(w.group->name, 'D');
        b.put(" take " + month + " with ", '1');
        b.put(pointsPhrase(w.points, w.count), 'D');
        out_.push_back(centred(b));
        return true;
    }

    bool runnerUp(const ChartRow& w, const ChartRow& r) {
        Builder b;
        b.put("Runner-up: ", '2');
        b.put(r.group->name, 'G');
        b.put(" with ", '2');
        b.put(pointsPhrase(r.points, r.count), 'G');
        // Cannot be negative, since w stands before r in a chart sorted by points.
        const int gap = w.points - r.points;
        // For a gap of 5 the phrase is "5 points from 0 releases", cut to "5 points"; using
        // pointsPhrase also gives "1 point" its singular.
        b.put(gap == 0 ? ", level on points" : ", " + pointsPhrase(gap, 0).substr(0, pointsPhrase(gap, 0).find(" from")) + " behind", '2');
        out_.push_back(centred(b));
        return true;
    }

    // The winners of the n months before this one.
    bool pastWinners(int n) {
        int y = now_.year, m = now_.month;
        for (int k = 0; k < n; ++k) {
            // Steps back over the turn of the year: from January 2024 the month reaches 0 and
            // becomes December 2023.
            if (--m == 0) m = 12, --y;
            // The winner as its own issue printed it: the month up to that
            // issue's release date. A later correction or a late release
            // does not reprint an old chart.
            Date printed;
            // Needed even where the chart itself is recorded, because it runs first. When a month
            // fails, the lines of the nearer months are already in the output.
            if (!printedDate(db_, y, m, printed))
                return fail("the database gives no release date for the issue of " + std::string(monthName(m)) + " " +
                            std::to_string(y) + " (a line \"past " +
                            std::to_string(db_.issue - (now_.year - y) * 12 - (now_.month - m)) + " YYYY-MM-DD\")");
            Builder b;
            b.put("  ", '1');
            b.put(std::string(monthName(m)) + " " + std::to_string(y) + " ", 'P');
            b.padTo(22, '.', '3');
            // Counts one issue a month back from the current one. For issue 50 of March 2024,
            // November 2023 is 50 - 12 - (3 - 11) = 46, four months earlier. The failure message
            // above uses the same sum.
            if (const PrintedIssue* p = printedCharts(db_, db_.issue - (now_.year - y) * 12 - (now_.month - m))) {
                const auto& chart = p->charts[static_cast<int>(ChartKind::Monthly)];
                out_.push_back(chart.empty() ? winnerLine(b, nullptr, 0, 0, '1', 52, "%3d")
                                             : winnerLine(b, &chart[0].name, chart[0].points, chart[0].count, '1', 52, "%3d"));
                continue;
            }
            // Nothing is recorded for that issue, so its chart is computed again up to its own
            // release date.
            out_.push_back(winnerLine(b, rankWindow(db_, monthStart(y, m), printed, 2), '1', 52, "%3d"));
        }
        return true;
    }

    // The rest of a winner's line after its label: the group in its colour,
    // a leader to the points column, its points and releases.
    static ArticleLine winnerLine(Builder& b, const std::vector<ChartRow>& rows, char nameColour,
                                  std::size_t pointsColumn, const char* pointsFormat) {
        // The rows come sorted from rankWindow, so the first one is the winner.
        if (rows.empty()) return winnerLine(b, nullptr, 0, 0, nameColour, pointsColumn, pointsFormat);
        return winnerLine(b, &rows[0].group->name, rows[0].points, rows[0].count, nameColour, pointsColumn,
                          pointsFormat);
    }
    // The same for a winner by name (null: none).
    static ArticleLine winnerLine(Builder& b, const std::string* name, int points, int count, char nameColour,
                                  std::size_t pointsColumn, const char* pointsFormat) {
        // Without a winner the line ends here, with no leader and no figures.
        if (!name) {
            b.put(" no releases", '3');
            return b.line();
        }
        b.put(" " + *name + " ", nameColour);
        b.padTo(pointsColumn, '.', '3');
        b.put(" ", '1');
        b.put(fmt(pointsFormat, points), 'D');
        b.put(" points, ", '2');
        b.put(fmt("%2d", count), 'D');
        b.put(count == 1 ? " release" : " releases", '2');
        return b.line();
    }

    // The group of each year since the charts began.
    bool goty(std::string_view args) {
        // Years are ranked from the database as it stands now, not from recorded charts, so a
        // later correction does change a past year's winner here.
        if (!args.empty()) return fail("takes no argument");
        for (int y = db_.start.year; y <= now_.year; ++y) {
            const bool current = y == now_.year;
            // Past years count in full, while the current one stops at the issue date and is
            // therefore marked "so far".
            const auto rows = rankWindow(db_, monthStart(y, 1), current ? now_ : monthEnd(y, 12), 2);
            Builder b;
            b.put("  ", '1');
            b.put(std::to_string(y), current ? 'M' : 'P');
            b.put(current ? " so far " : " ", '2');
            // Lines up the names after labels of different length: "  2023 " is 7 long and gets 10
            // dots, "  2024 so far " is 14 and gets 3.
            b.padTo(17, '.', '3');
            out_.push_back(winnerLine(b, rows, current ? 'M' : '1', 46, "%4d"));
        }
        return true;
    }

    // The release stats of the first n groups of the all-time chart.
    bool groupStats(std::string_view args) {
        int n = 0;
        if (!parseCountArg(args, n)) return fail("expected the number of groups, e.g. %groupstats 40");
        const auto alltime = issueChart(db_, ChartKind::Alltime);
        // No limit, unlike the yearly chart with its 30 places, so a group far down still gets its
        // rank for the year. A group without a release this year is missing here, and findGroup
        // then gives null.
        const auto yearly = rankWindow(db_, monthStart(now_.year, 1), now_, 0);
        // Asking for more groups than have releases is reported before anything is written. It
        // also keeps the index in the loop below within the chart.
        if (static_cast<std::size_t>(n) > alltime.size())
            return fail("only " + std::to_string(alltime.size()) + " groups have releases");
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
            if (!groupStats(alltime[k], findGroup(yearly, alltime[k].group))) return false;
        return true;
    }

    // One group: its title, roster, ranks, kinds, years and releases.
    bool groupStats(const ChartRow& row, const ChartRow* year) {
        const Group& g = *row.group;
        // The index that the next problem will get. renderTitle adds exactly one when it fails, so
        // the message can be found again at this place.
        const std::size_t before = problems_.size();
        if (!renderTitle(g.name, out_, where_, problems_)) {
            // The directive in the source gives only a number of groups, so the message has to
            // name the group that could not be drawn.
            problems_[before].message.insert(0, "group \"" + g.name + "\": ");
            return false;
        }
        // Both labels are 10 characters long, which lines up the names of the two rosters. An
        // empty member list shows "unknown"; an empty former list is left out.
        rosterLines(" Members: ", g.members, true, out_);
        rosterLines(" Former:  ", g.former, false, out_);
        out_.push_back(ranksLine(row, year));
        out_.push_back(kindsLine(g));
        out_.push_back(yearsLine(g));
        out_.push_back(standardLine());
        std::vector<const Release*> list;
        for (const Release& r : g.releases) list.push_back(&r);
        // Newest first. The sort is stable, so releases of the same day keep their database order,
        // and it moves pointers so that the database itself stays untouched.
        std::stable_sort(list.begin(), list.end(),
                         [](const Release* a, const Release* b) { return a->date.key() > b->date.key(); });
        for (const Release* r : list) out_.push_back(releaseLine(*r));
        out_.push_back(standardLine());
        out_.push_back(standardLine({}, "8"));
        return true;
    }

    // " Alltime #R: P points, C releases    YEAR #R: ..."
    ArticleLine ranksLine(const ChartRow& row, const ChartRow* year) const {
        auto tally = [](int points, int count) {
            return std::to_string(points) + " points, " + std::to_string(count) + (count == 1 ? " release" : " releases");
        };
        Builder s;
        s.put(" Alltime ", '2');
        s.put("#" + std::to_string(row.rank), 'D');
        s.put(": ", '2');
        s.put(tally(row.points, row.count), 'D');
        s.put("    " + std::to_string(now_.year) + " ", '2');
        // A null year means the group has no release in the current year; its all-time figures are
        // still shown.
        if (year) {
            s.put("#" + std::to_string(year->rank), 'M');
            s.put(": ", '2');
            s.put(tally(year->points, year->count), 'M');
        } else {
            s.put("no releases yet", '3');
        }
        return s.line();
    }

    // The releases of each kind and the party wins.
    static ArticleLine kindsLine(const Group& g) {
        int perKind[kKindCount] = {};
        int wins = 0;
        for (const Release& r : g.releases) {
            // The kind's value is the index, so the kinds must run from 0 to kKindCount - 1.
            // kindsLine casts back the same way when it prints them.
            ++perKind[static_cast<int>(r.kind)];
            // A shared first place counts as a win too. A placing without a party does not.
            if (!r.party.empty() && r.placing == 1) ++wins;
        }
        Builder kinds;
        kinds.put(" ", '1');
        for (int kk = 0; kk < kKindCount; ++kk) {
            // Kinds without a release are skipped, but the party wins are printed even when there
            // are none.
            if (perKind[kk] == 0) continue;
            kinds.put(kindPlural(static_cast<Kind>(kk)), '3');
            kinds.put(" " + std::to_string(perKind[kk]) + "  ", '1');
        }
        kinds.put("party wins ", '3');
        kinds.put(std::to_string(wins), 'D');
        return kinds.line();
    }

    // The releases of each year since the charts began.
    ArticleLine yearsLine(const Group& g) const {
        Builder years;
        years.put(" Per year:", '3');
        // Years without a release are listed too, with their 0 in a different colour, so groups
        // can be compared year by year.
        for (int yy = db_.start.year; yy <= now_.year; ++yy) {
            int n = 0;
            // The comparison adds 1 for a match and 0 otherwise.
            for (const Release& r : g.releases) n += r.date.year == yy;
            years.put("  " + std::to_string(yy) + " ", '3');
            years.put(std::to_string(n), n > 0 ? '1' : '3');
        }
        return years.line();
    }

    const ReleaseDb& db_;
    const Date now_;
    std::vector<ArticleLine>& out_;
    const source::Where& where_;
    source::Problems& problems_;
};

}  // namespace

// The returned function holds a reference to db, so the database must outlive it. Each call builds
// a new Computed, so no state passes from one directive to the next and charts are computed afresh
// each time.
Expander makeExpander(const ReleaseDb& db) {
    return [&db](std::string_view name, std::string_view args, std::vector<ArticleLine>& out,
                 const source::Where& where, source::Problems& problems) {
        return Computed(db, out, where, problems).expand(name, args);
    };
}

}  // namespace issue
