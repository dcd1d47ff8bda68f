// The chart pages in the compiled-in tables agree with the release
// database: every rank, figure and movement word is recomputed here from
// the database with the scoring rules and compared with what the issue prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "issue/content.h"
#include "issue/editions.h"
#include "tests/issue/support.h"
#include "issue/edition/charts.h"
#include "issue/edition/emit.h"
#include "issue/edition/generate.h"
#include "issue/edition/releasedb.h"
#include "tools/source/source.h"

using namespace issue;

namespace {

// One chart row. A count of 0 marks a group without releases in the window, which ranking leaves
// out.
struct Score {
    std::string name;
    int points = 0;
    int count = 0;
};

int points(const issue::Release& r) {
    static const std::map<issue::Kind, int> base = {
        {issue::Kind::Demo, 12}, {issue::Kind::Intro, 8},   {issue::Kind::MusicDisk, 6},
        {issue::Kind::Graphics, 4}, {issue::Kind::Diskmag, 4}, {issue::Kind::Tool, 3}};
    int p = base.at(r.kind);
    if (!r.party.empty()) p += r.placing == 1 ? 8 : r.placing == 2 ? 5 : r.placing == 3 ? 3 : 0;
    return p;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<Score> ranking(const issue::ReleaseDb& db, int fromKey, int toKey, std::size_t limit) {
    std::vector<Score> rows;
    for (const auto& g : db.groups) {
        Score s{g.name};
        for (const auto& r : g.releases)
            if (r.date.key() >= fromKey && r.date.key() <= toKey) s.points += points(r), ++s.count;
        if (s.count > 0) rows.push_back(s);
    }
    std::sort(rows.begin(), rows.end(), [](const Score& a, const Score& b) {
        if (a.points != b.points) return a.points > b.points;
        if (a.count != b.count) return a.count > b.count;
        return upper(a.name) < upper(b.name);
    });
    if (limit && rows.size() > limit) rows.resize(limit);
    return rows;
}

// Ranks count from 1, which leaves 0 free to mean that the group is not in the list. Callers that
// compare ranks depend on this.
int rankOf(const std::vector<Score>& rows, const std::string& name) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return static_cast<int>(i) + 1;
    return 0;
}

// A chart row as read back from the page. The line index is kept so that the colours of the same
// row can be looked up later.
struct Printed {
    int rank;
    std::string name;
    int points, count;
    std::string word;
    int line;
};

// The chart rows among an article's lines.
std::vector<Printed> chartRows(const std::vector<std::string>& lines) {
    static const std::regex row(R"(^ *(\d+)\. (.+?) \.+ +(\d+) \.+ +(\d+) \.+ (up|down|same|back)$)");
    std::vector<Printed> out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::smatch m;
        if (std::regex_match(lines[l], m, row))
            out.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4]), m[5], static_cast<int>(l)});
    }
    return out;
}

std::vector<Printed> printedChart(int slot) {
    std::vector<std::string> lines;
    for (int l = 0; l < kMaxLine; ++l) lines.emplace_back(content.articleText[l][slot]);
    return chartRows(lines);
}

class Charts : public ::testing::Test {
protected:
    static issue::ReleaseDb db;
    static void SetUpTestSuite() {
        fillArticleTables();
        std::ifstream in(std::string(QV_SOURCE_DIR) + "/issue/db/releases.txt", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        source::Problems diags;
        ASSERT_TRUE(issue::parseReleaseDb("releases.txt", ss.str(), db, diags));
    }
};
issue::ReleaseDb Charts::db;

// The slot is the page's column in the article tables. The first pair of dates bounds the chart
// itself, the second the chart it is compared with for the movement words.
struct ChartCase {
    const char* name;
    int slot;
    int from, to, previousFrom, previousTo;
    std::size_t limit;
};

TEST_F(Charts, PrintedChartsMatchTheDatabase) {
    // The monthly comparison moves the whole window back to April, while the yearly and all-time
    // ones keep their start and only end earlier, on 24 April.
    const ChartCase cases[] = {
        {"monthly", 1, 20100501, 20100524, 20100401, 20100424, 20},  // April as issue 41 printed it
        {"yearly", 5, 20100101, 20100524, 20100101, 20100424, 30},
        {"alltime", 8, 20040101, 20100524, 20040101, 20100424, 0},
    };
    for (const ChartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto want = ranking(db, c.from, c.to, c.limit);
        // The earlier chart gets the same cut as the current one. A group that stood 21st in April
        // was not in the printed top 20, so it counts as absent.
        const auto before = ranking(db, c.previousFrom, c.previousTo, c.limit);
        const auto printed = printedChart(c.slot);
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(printed.size(), want.size());
        // A limited chart has to fill all its places. The unlimited one has to hold every group of
        // the database, which means that each has a release between 2004 and 24 May 2010.
        if (c.limit) {
            ASSERT_EQ(want.size(), c.limit);
        } else {
            EXPECT_EQ(want.size(), db.groups.size());
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].name);
            const Printed& p = printed[i];
            EXPECT_EQ(p.rank, static_cast<int>(i) + 1);
            EXPECT_EQ(p.name, want[i].name);
            EXPECT_EQ(p.points, want[i].points);
            EXPECT_EQ(p.count, want[i].count);
            // A smaller rank is better, so was 5 and now 3 gives "up". Rank 0, not in the earlier
            // chart, must be tested first, or it would pass for a better rank and give "down".
            const int was = rankOf(before, want[i].name);
            const char* word = was == 0 ? "back" : was > p.rank ? "up" : was < p.rank ? "down" : "same";
            EXPECT_EQ(p.word, word);

            // Colours: rank white, its dot orange, leaders grey, movement by word.
            const std::string_view text = content.articleText[p.line][c.slot];
            // The colour string runs parallel to the text, one letter per character, so a position
            // found in the text serves for both.
            const std::string_view colours = content.articleColours[p.line][c.slot];
            // Only blanks and digits stand before the rank's dot, so the first dot of the line is
            // the right one and the character before it is the rank's last digit.
            const std::size_t dot = text.find('.');
            EXPECT_EQ(colours[dot], 'M');
            EXPECT_EQ(colours[dot - 1], '1');
            // Looks for two dots in a row, so that a single dot inside a group name is not taken
            // for the leader.
            const std::size_t leader = text.find("..", dot + 1);
            EXPECT_EQ(colours[leader], '3');
            const char wordColour = p.word == "up" ? '7' : p.word == "down" ? '4' : p.word == "same" ? 'P' : 'M';
            // The word closes the line, so it covers the last word.size() characters: "down" in a
            // row of 60 takes positions 56 to 59.
            for (std::size_t k = text.size() - p.word.size(); k < text.size(); ++k) EXPECT_EQ(colours[k], wordColour);
        }
    }
}

// Collects a page's lines up to its <END> mark, or up to kMaxLine if there is none. The mark
// itself is left out.
std::vector<std::string> slotLines(int slot) {
    std::vector<std::string> out;
    for (int l = 0; l < kMaxLine && content.articleText[l][slot].substr(0, 5) != "<END>"; ++l)
        out.emplace_back(content.articleText[l][slot]);
    return out;
}

// The needle has to lie within one line; a phrase that the page wraps onto the next line is not
// found. Rewrapping a page can therefore fail a test although its words are unchanged.
bool contains(const std::vector<std::string>& lines, const std::string& needle) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

TEST_F(Charts, GroupOfTheMonthIsTheMonthlyLeader) {
    const auto may = ranking(db, 20100501, 20100524, 20);
    const auto lines = slotLines(3);
    EXPECT_TRUE(contains(lines, may[0].name + " take May 2010 with " + std::to_string(may[0].points) +
                                    " points from " + std::to_string(may[0].count) + " releases"));
    EXPECT_TRUE(contains(lines, "Runner-up: " + may[1].name + " with " + std::to_string(may[1].points) + " points"));
    // Past months: the leader of each as its own issue printed it, counting
    // the month up to that issue's release date.
    const char* months[] = {"", "January", "February", "March", "April", "May", "June", "July",
                            "August", "September", "October", "November", "December"};
    // Counts issues back from May 2010, one a month: April 2010 is 42 - 1 = 41 and December 2009
    // is 42 - (12 + 5 - 12) = 37. Returns that issue's release date as a key, or 0 if the database
    // has none.
    auto issueDay = [&](int y, int m) {
        const int number = db.issue - ((2010 - y) * 12 + (5 - m));
        if (number == db.previousIssue) return db.previousDate.key();
        for (const auto& p : db.past)
            if (p.number == number) return p.date.key();
        return 0;
    };
    int checked = 0, latecomers = 0;
    // Tries every month of the three years against every line; months that the page does not list
    // simply find no line.
    for (int y = 2008; y <= 2010; ++y)
        for (int m = 1; m <= 12; ++m) {
            const std::string label = std::string(months[m]) + " " + std::to_string(y) + " ";
            for (const auto& l : lines) {
                // The line must start with the label. The blanks around month and year keep a
                // mention further along in a line from counting.
                if (l.rfind("  " + label, 0) != 0) continue;
                SCOPED_TRACE(label);
                const int cutOff = issueDay(y, m);
                // The date must fall in the month itself: for April 2010 between 20100401 and
                // 20100431. A missing date, 0, fails the first of the two checks.
                ASSERT_GT(cutOff, y * 10000 + m * 100) << "no release date for the issue of " << label;
                ASSERT_LT(cutOff, y * 10000 + m * 100 + 32);
                const auto top = ranking(db, y * 10000 + m * 100 + 1, cutOff, 1);
                ASSERT_FALSE(top.empty());
                EXPECT_NE(l.find(" " + top[0].name + " "), std::string::npos) << l;
                EXPECT_NE(l.find(" " + std::to_string(top[0].points) + " points"), std::string::npos) << l;
                // Day 31 serves for every month, as the keys are only compared: 20100231 is no
                // date but lies after all of February and before March. This window contains the
                // one above, so it has a first row too.
                const auto whole = ranking(db, y * 10000 + m * 100 + 1, y * 10000 + m * 100 + 31, 1);
                // Adds 1 when late releases changed the leader or only raised the leader's points.
                latecomers += whole[0].name != top[0].name || whole[0].points != top[0].points;
                ++checked;
            }
        }
    // Two full years of past months; a line that is missing, doubled or differently indented
    // changes the count.
    EXPECT_EQ(checked, 24);
    // The database has months whose last days changed the lead after the
    // issue was out; the page keeps the printed winners.
    EXPECT_GE(latecomers, 1);
}

// Returns -1 for a group that is not in the list, which cannot be mistaken for a score. In a claim
// it turns the expected phrase into "with -1 points", and the maximum over the months ignores it.
int pointsOf(const std::vector<Score>& rows, const std::string& name) {
    for (const Score& s : rows)
        if (s.name == name) return s.points;
    return -1;
}

// The figures the overviews and the letters state in words, each recomputed
// from the database: a page that says "52 points" says what the charts say.
// A phrase that no longer matches is named.
TEST_F(Charts, ProseFiguresAgreeWithTheDatabase) {
    const auto may = ranking(db, 20100501, 20100524, 0);
    const auto year = ranking(db, 20100101, 20100524, 0);
    const auto yearBefore = ranking(db, 20100101, 20100424, 0);
    const auto alltime = ranking(db, 20040101, 20100524, 0);
    const auto alltimeBefore = ranking(db, 20040101, 20100424, 0);
    auto count = [&](int from, int to, auto&& pick) {
        int n = 0;
        for (const auto& g : db.groups)
            for (const auto& r : g.releases)
                if (r.date.key() >= from && r.date.key() <= to && pick(g, r)) ++n;
        return n;
    };
    auto all = [](const auto&, const auto&) { return true; };
    auto ofKind = [&](issue::Kind k, int from, int to) {
        return count(from, to, [k](const auto&, const auto& r) { return r.kind == k; });
    };
    auto ofGroup = [&](const char* name, issue::Kind k, int from, int to) {
        return count(from, to, [&](const auto& g, const auto& r) { return g.name == name && r.kind == k; });
    };
    auto atPoints = [](const std::vector<Score>& rows, int p) {
        return static_cast<int>(std::count_if(rows.begin(), rows.end(), [p](const Score& s) { return s.points == p; }));
    };
    int groups2010 = 0, moves[4] = {};  // up, down, same, back
    for (const auto& g : db.groups)
        groups2010 += std::any_of(g.releases.begin(), g.releases.end(), [](const auto& r) { return r.date.year == 2010; });
    for (std::size_t i = 0; i < alltime.size(); ++i) {
        const int was = rankOf(alltimeBefore, alltime[i].name), now = static_cast<int>(i) + 1;
        ++moves[was == 0 ? 3 : was > now ? 0 : was < now ? 1 : 2];
    }
    const issue::Group* quietEngine = nullptr;
    for (const auto& g : db.groups)
        if (g.name == "Quiet Engine") quietEngine = &g;
    ASSERT_NE(quietEngine, nullptr);
    const auto end2009 = ranking(db, 20090101, 20091231, 2);
    const auto spring2009 = ranking(db, 20090101, 20090524, 1);
    const int mags2009 = ofGroup("Mainframe Moths", issue::Kind::Diskmag, 20090101, 20091231);
    const int mags2010 = ofGroup("Mainframe Moths", issue::Kind::Diskmag, 20100101, 20100524);
    const int atPolarCircuit =
        count(20100501, 20100524, [](const auto&, const auto& r) { return r.party == "Polar Circuit 2010"; });
    const struct {
        int slot;
        const char* before;
        int value;
        const char* after;
    } claims[] = {
        {2, "", atPolarCircuit, " of May's "},
        {2, "of May's ", count(20100501, 20100524, all), " releases"},
        {2, "take May with ", may[0].points, " points"},
        {2, "Parhelion are second with ", pointsOf(may, "Parhelion"), ","},
        {2, "Mainframe Moths have ", pointsOf(may, "Mainframe Moths"), " as well"},
        {2, "groups stand on ", 12, " points"},
        {5, "level on ", pointsOf(year, "Beeper Brigade"), ","},
        {5, "Hum and Crumhorn on ", pointsOf(year, "Crumhorn"), ":"},
        {6, "Three parties and ", count(20100101, 20100524, all), " releases"},
        {6, "24 May, from ", groups2010, ""},
        {6, "lead with ", pointsOf(year, "Quiet Engine"), " points from eight"},
        {6, "second with ", pointsOf(year, "Parhelion"), " from seven"},
        {6, "third with ", pointsOf(year, "Mainframe Moths"), ", twenty"},
        {6, "", pointsOf(year, "Marrowline"), " after their Polar Circuit win"},
        {6, "drop to fifth (", pointsOf(year, "Hexenkessel"), ")"},
        {6, "sixth with ", pointsOf(year, "Azimuth"), " from five"},
        {6, "led with ", spring2009[0].points, " points"},
        {6, "take 2009 with ", end2009[0].points, ", ten ahead"},
        {6, "2010 so far: ", ofKind(issue::Kind::Intro, 20100101, 20100524), " of"},
        {6, "against ", ofKind(issue::Kind::Demo, 20100101, 20100524), " demos"},
        {6, "demos, ", ofKind(issue::Kind::Graphics, 20100101, 20100524), " graphics"},
        {6, "Rank 30 needs only ", year[29].points, " points"},
        {9, "", count(20040101, 20100524, all), " releases by "},
        {9, "releases by ", static_cast<int>(db.groups.size()), " groups"},
        {9, "lead with ", alltime[0].points, " points from "},
        {9, "points from ", alltime[0].count, " releases"},
        {9, "second with ", alltime[1].points, ","},
        {9, "Blue Hour (", pointsOf(alltime, "Blue Hour"), ")"},
        {9, "Parhelion (", pointsOf(alltime, "Parhelion"), ")"},
        {9, "2006, with ", count(20060101, 20061231, all), " releases"},
        {9, "2010 has ", count(20100101, 20100524, all), " so far"},
        {9, "By kind: ", ofKind(issue::Kind::Intro, 0, 99999999), " intros"},
        {9, "intros, ", ofKind(issue::Kind::Demo, 0, 99999999), " demos"},
        {9, "demos, ", ofKind(issue::Kind::Graphics, 0, 99999999), " graphics collections"},
        {9, "collections, ", ofKind(issue::Kind::MusicDisk, 0, 99999999), " music"},
        {9, "disks, ", ofKind(issue::Kind::Diskmag, 0, 99999999), " diskmag issues"},
        {9, "and ", ofKind(issue::Kind::Tool, 0, 99999999), " tools."},
        {14, "Osmium have put out ", count(0, 99999999, [](const auto& g, const auto&) { return g.name == "Osmium"; }), ""},
        {14, "and we are ", rankOf(alltime, "Osmium"), "st"},
        {14, "not twelve, and ", 4 * mags2009, " points"},
        {14, "to Blue Hour by ", end2009[1].points - (end2009[0].points - 4 * mags2009), ","},
    };
    for (const auto& c : claims) {
        const std::string phrase = c.before + std::to_string(c.value) + c.after;
        EXPECT_TRUE(contains(slotLines(c.slot), phrase)) << "slot " << c.slot << " should say \"" << phrase << "\"";
    }
    // The ranks and figures the prose gives in words.
    EXPECT_EQ(may[0].name, "Marrowline");
    EXPECT_EQ(may[1].name, "Parhelion");
    EXPECT_EQ(may[2].name, "Hum");  // "Hum come third", Mainframe Moths level behind them
    EXPECT_EQ(may[3].name, "Mainframe Moths");
    EXPECT_EQ(may[2].points, may[3].points);
    EXPECT_EQ(may[4].name, "Quiet Engine");
    EXPECT_EQ(atPoints(may, 12), 7);  // "Seven groups stand on 12 points, and two of the six on 8 make the top 20"
    EXPECT_EQ(atPoints(may, 8), 6);
    EXPECT_EQ(may[18].points, 8);
    EXPECT_EQ(may[19].points, 8);
    EXPECT_NE(may[17].points, 8);
    EXPECT_TRUE(std::abs(3 * atPolarCircuit - 2 * count(20100501, 20100524, all)) < 5);  // "two in three"
    EXPECT_EQ(year[0].name, "Quiet Engine");
    EXPECT_EQ(yearBefore[0].name, "Quiet Engine");  // "same as in issue 41"
    EXPECT_EQ(year[0].points - year[1].points, 11);  // "lead by eleven points"
    EXPECT_LE(year[0].points - year[4].points, 28);  // "the next four stand within twenty-eight of them"
    EXPECT_GT(year[0].points - year[5].points, 28);
    EXPECT_EQ(pointsOf(year, "Blue Hour"), pointsOf(year, "Beeper Brigade"));
    EXPECT_EQ(pointsOf(year, "Hum"), pointsOf(year, "Crumhorn"));
    EXPECT_EQ(year[1].name, "Parhelion");
    EXPECT_EQ(year[2].name, "Mainframe Moths");
    EXPECT_EQ(rankOf(yearBefore, "Marrowline"), 12);
    EXPECT_EQ(rankOf(year, "Marrowline"), 4);
    EXPECT_EQ(rankOf(year, "Hexenkessel"), 5);
    EXPECT_EQ(rankOf(year, "Azimuth"), 6);
    EXPECT_EQ(mags2010, 5);  // "twenty of those points from five issues of Pale Monitor"
    EXPECT_EQ(spring2009[0].name, "Mainframe Moths");
    EXPECT_EQ(end2009[0].name, "Mainframe Moths");
    EXPECT_EQ(end2009[1].name, "Blue Hour");
    EXPECT_EQ(end2009[0].points - end2009[1].points, 10);
    EXPECT_EQ(ofKind(issue::Kind::Diskmag, 20100101, 20100524), 10);  // "ten diskmag issues, eight
    EXPECT_EQ(ofKind(issue::Kind::MusicDisk, 20100101, 20100524), 8);  // music disks and three tools"
    EXPECT_EQ(ofKind(issue::Kind::Tool, 20100101, 20100524), 3);
    // The all-time page: "the top eight read same", one name back, who leads since when.
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(rankOf(alltimeBefore, alltime[static_cast<std::size_t>(r - 1)].name), r) << r;
    EXPECT_EQ(moves[3], 1);
    EXPECT_EQ(rankOf(alltimeBefore, "Kraken"), 0);
    EXPECT_GT(rankOf(alltime, "Kraken"), 0);
    EXPECT_EQ(ranking(db, 20040101, 20051231, 1)[0].name, "Sundog");
    for (int y = 2006; y <= 2009; ++y) EXPECT_EQ(ranking(db, 20040101, y * 10000 + 1231, 1)[0].name, "Quiet Engine") << y;
    EXPECT_EQ(alltime[0].name, "Quiet Engine");
    EXPECT_EQ(quietEngine->members.size(), 23u);  // "the Amiga and PC crew of twenty-three"
    EXPECT_EQ(ranking(db, 20040101, 20071231, 2)[1].name, "Sundog");
    EXPECT_EQ(ranking(db, 20040101, 20081231, 2)[1].name, "Hexenkessel");  // "second since the end of 2008"
    const char* top[] = {"Quiet Engine", "Hexenkessel", "Blue Hour", "Parhelion", "Sundog", "Mainframe Moths", "Crumhorn",
                         "Velour", "Offbeat", "Aphelion"};
    for (std::size_t r = 1; r <= 10; ++r) EXPECT_EQ(alltime[r - 1].name, top[r - 1]) << r;
    EXPECT_EQ(rankOf(alltimeBefore, "Offbeat"), 10);  // "Offbeat pass them for ninth this month"
    EXPECT_EQ(rankOf(alltimeBefore, "Aphelion"), 9);
    // "52 podium places and 23 wins, both the most of any group"; "Daybreak Unit won 15
    // competitions since 2007, two of them this year".
    std::map<std::string, int> podiums, wins, wins2010;
    std::map<std::pair<std::string, std::string>, int> partyWins;
    for (const auto& g : db.groups)
        for (const auto& r : g.releases) {
            if (r.party.empty() || r.placing < 1 || r.placing > 3) continue;
            ++podiums[g.name];
            if (r.placing != 1) continue;
            ++wins[g.name];
            wins2010[g.name] += r.date.year == 2010;
            ++partyWins[{g.name, r.party}];
        }
    EXPECT_TRUE(contains(slotLines(9), std::to_string(podiums["Quiet Engine"]) + " podium places and " +
                                           std::to_string(wins["Quiet Engine"]) + " wins"));
    for (const auto& [name, n] : podiums)
        if (name != "Quiet Engine") {
            EXPECT_LT(n, podiums["Quiet Engine"]) << name;
            EXPECT_LT(wins[name], wins["Quiet Engine"]) << name;
        }
    EXPECT_TRUE(contains(slotLines(14), "Daybreak Unit won " + std::to_string(wins["Daybreak Unit"]) + " competitions"));
    EXPECT_EQ(wins2010["Daybreak Unit"], 2);
    // "Two wins at one party: only Quiet Engine, at Lakeview 2007."
    for (const auto& [key, n] : partyWins)
        EXPECT_EQ(n >= 2, (key == std::pair<std::string, std::string>{"Quiet Engine", "Lakeview 2007"}))
            << key.first << " at " << key.second;
    // The record book: the best month, its next best, the closest year, the busiest group-year.
    std::vector<std::tuple<int, std::string, int>> months;  // points, group, yyyymm
    for (int y = 2004; y <= 2010; ++y)
        for (int m = 1; m <= 12; ++m) {
            const auto top1 = ranking(db, y * 10000 + m * 100 + 1, y * 10000 + m * 100 + 31, 1);
            if (!top1.empty()) months.emplace_back(top1[0].points, top1[0].name, y * 100 + m);
        }
    std::sort(months.rbegin(), months.rend());
    EXPECT_EQ(months[0], std::make_tuple(58, std::string("Quiet Engine"), 200704));
    EXPECT_EQ(ranking(db, 20070401, 20070431, 1)[0].count, 5);
    EXPECT_EQ(std::get<0>(months[1]), 41);  // "Their own next best: 41", nobody else's higher
    EXPECT_EQ(std::get<1>(months[1]), "Quiet Engine");
    int closest = 1000, closestYear = 0;
    for (int y = 2004; y <= 2009; ++y) {
        const auto two = ranking(db, y * 10000 + 101, y * 10000 + 1231, 2);
        if (two[0].points - two[1].points < closest) closest = two[0].points - two[1].points, closestYear = y;
    }
    EXPECT_EQ(closestYear, 2008);
    EXPECT_TRUE(contains(slotLines(9), "2008, Parhelion " + std::to_string(ranking(db, 20080101, 20081231, 2)[0].points) +
                                           ", Quiet Engine " + std::to_string(ranking(db, 20080101, 20081231, 2)[1].points)));
    std::map<std::pair<std::string, int>, int> groupYears, groupYearIntros;
    for (const auto& g : db.groups)
        for (const auto& r : g.releases) {
            ++groupYears[{g.name, r.date.year}];
            groupYearIntros[{g.name, r.date.year}] += r.kind == issue::Kind::Intro;
        }
    for (const auto& [key, n] : groupYears) {
        if (key != std::pair<std::string, int>{"Sundog", 2004}) {
            EXPECT_LT(n, (groupYears[{"Sundog", 2004}])) << key.first;
        }
    }
    EXPECT_TRUE(contains(slotLines(9), std::to_string(groupYears[{"Sundog", 2004}]) + " releases in 2004, " +
                                           std::to_string(groupYearIntros[{"Sundog", 2004}]) + " of them intros"));
    for (int y = 2004; y <= 2009; ++y)
        EXPECT_LE(count(y * 10000 + 101, y * 10000 + 1231, all), count(20060101, 20061231, all)) << y;
    // "Osmium ... more than anybody has released of anything but four groups"
    const int osmium = count(0, 99999999, [](const auto& g, const auto&) { return g.name == "Osmium"; });
    EXPECT_EQ(osmium, ofGroup("Osmium", issue::Kind::Graphics, 0, 99999999));
    int bigger = 0;
    for (const auto& g : db.groups) bigger += static_cast<int>(g.releases.size()) > osmium;
    EXPECT_EQ(bigger, 4);
    // "Eleven issues, not twelve": the letter overstates, the reply corrects it.
    EXPECT_EQ(mags2009, 11);
    EXPECT_GT(end2009[1].points, end2009[0].points - 4 * mags2009);
    // Intros rule 2010 so far.
    for (auto k : {issue::Kind::Demo, issue::Kind::MusicDisk, issue::Kind::Graphics,
                   issue::Kind::Diskmag, issue::Kind::Tool})
        EXPECT_LT(ofKind(k, 20100101, 20100524), ofKind(issue::Kind::Intro, 20100101, 20100524));
}

// The productions the pages name as winners did win, where and with whom the
// pages say; the silences they mention are real.
TEST_F(Charts, NamedProductionsAndSilencesAreInTheDatabase) {
    const struct {
        const char* group;
        const char* title;
        const char* party;
        const char* competition;
        int placing;
    } named[] = {
        {"Marrowline", "Zwischenzeit", "Polar Circuit 2010", "demo", 1},
        {"Azimuth", "Wind Rose", "Polar Circuit 2010", "intro", 1},
        {"Offbeat", "Jamtracker 4.0", "Polar Circuit 2010", "wild", 1},
        {"Hum", "Drone On", "Polar Circuit 2010", "wild", 2},
        {"Mainframe Moths", "Imaginal Disc", "Polar Circuit 2010", "demo", 2},
        {"Quiet Engine", "Mainspring", "Polar Circuit 2010", "demo", 3},
        {"Parhelion", "Sunward Bound", "Polar Circuit 2010", "demo", 4},
        {"Cinder Hymn", "Afterburn", "Tundra Jam 2010", "demo", 1},
        {"Interlace", "Deinterlaced", "Lakeview 2010", "demo", 1},
        {"Parhelion", "Sun Dog 64", "Lakeview 2010", "64k", 1},
        {"Blue Hour", "Undertow", "Harbour Lights 2009", "demo", 1},
        {"Hexenkessel", "Stahlbad", "Lakeview 2004", "demo", 1},
        {"Velour", "Satin", "Polar Circuit 2004", "intro", 1},
        {"Cinder Hymn", "Ashfall", "Lakeview 2005", "demo", 1},
        {"Blue Hour", "Nightswim", "Harbour Lights 2006", "demo", 1},
        {"Quiet Engine", "Clockwork Orchard", "Lakeview 2007", "demo", 1},
        {"Blue Hour", "Slow Light", "Lakeview 2009", "demo", 1},
        {"Sisu", "Kantele", "Lakeview 2007", "demo", 8},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.title);
        const issue::Release* found = nullptr;
        for (const auto& g : db.groups)
            for (const auto& r : g.releases)
                if (r.title == n.title) {
                    EXPECT_EQ(g.name, n.group);
                    found = &r;
                }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->party, n.party);
        EXPECT_EQ(issue::competitionName(*found), n.competition);
        EXPECT_EQ(found->placing, n.placing);
    }
    // "All six won their competitions; only Quiet Engine took the year as well."
    const std::pair<const char*, int> talkedAbout[] = {{"Hexenkessel", 2004}, {"Velour", 2004}, {"Cinder Hymn", 2005},
                                                       {"Blue Hour", 2006},   {"Quiet Engine", 2007}, {"Blue Hour", 2009}};
    int yearsTaken = 0;
    for (const auto& [group, y] : talkedAbout)
        yearsTaken += ranking(db, y * 10000 + 101, y * 10000 + 1231, 1)[0].name == group;
    EXPECT_EQ(yearsTaken, 1);
    EXPECT_EQ(ranking(db, 20070101, 20071231, 1)[0].name, "Quiet Engine");
    // "Velour ... nothing since Curtain Call in November 2007"; "Aphelion ... silent since
    // October 2008"; "Kraken, new this month"; "Azimuth ... first intro on 9 January".
    auto last = [&](const char* name) {
        issue::Release latest;
        for (const auto& g : db.groups)
            if (g.name == name)
                for (const auto& r : g.releases)
                    if (r.date.key() >= latest.date.key()) latest = r;
        return latest;
    };
    auto first = [&](const char* name) {
        int key = 99999999;
        for (const auto& g : db.groups)
            if (g.name == name)
                for (const auto& r : g.releases) key = std::min(key, r.date.key());
        return key;
    };
    EXPECT_EQ(last("Velour").title, "Curtain Call");
    EXPECT_EQ(last("Velour").date.key() / 100, 200711);
    EXPECT_EQ(last("Aphelion").date.key() / 100, 200810);
    EXPECT_EQ(first("Kraken") / 100, 201005);
    EXPECT_EQ(first("Azimuth"), 20100109);
    EXPECT_EQ(first("Interlace") / 10000, 2008);
    // "July 2009 reads Quiet Engine, though Blue Hour won the demo competition that weekend";
    // "thank you for printing Afterburn at the top of February".
    auto printedDay = [&](int number) {
        for (const auto& p : db.past)
            if (p.number == number) return p.date.key();
        return 0;
    };
    ASSERT_GT(printedDay(32), 20090700);
    ASSERT_GT(printedDay(39), 20100200);
    EXPECT_EQ(ranking(db, 20090701, printedDay(32), 1)[0].name, "Quiet Engine");
    EXPECT_EQ(ranking(db, 20100201, printedDay(39), 1)[0].name, "Cinder Hymn");
}

// Every handle/group signature in the articles names a member of that group,
// and the musicians the credits name are members of the groups the credits
// page gives them.
TEST_F(Charts, SignaturesAndMusiciansBelongToTheirGroups) {
    std::map<std::string, const issue::Group*> byName;
    for (const auto& g : db.groups) byName[g.name] = &g;
    auto isMember = [](const issue::Group& g, const std::string& who) {
        return std::find(g.members.begin(), g.members.end(), who) != g.members.end() ||
               std::find(g.former.begin(), g.former.end(), who) != g.former.end();
    };
    int signatures = 0;
    for (int slot : {11, 13, 14}) {
        for (const auto& line : slotLines(slot)) {
            for (const auto& [name, g] : byName) {
                for (std::size_t at = line.find("/" + name); at != std::string::npos; at = line.find("/" + name, at + 1)) {
                    const std::size_t end = at + 1 + name.size();
                    if (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) continue;
                    const std::string before = line.substr(0, at);
                    bool known = false;
                    for (const auto& who : g->members)
                        known |= before.size() >= who.size() && before.compare(before.size() - who.size(), who.size(), who) == 0;
                    EXPECT_TRUE(known) << "slot " << slot << ": \"" << line << "\" signs for " << name
                                       << " with a handle not in its roster";
                    ++signatures;
                }
            }
        }
    }
    EXPECT_GE(signatures, 20);
    std::map<std::string, std::string> credits;
    source::KeyValues kv;
    source::Problems problems;
    ASSERT_TRUE(source::readKeyValues(std::string(QV_SOURCE_DIR) + "/assets/credits.txt", source::Separator::Equals, kv,
                                      problems))
        << problems.text();
    for (const source::Entry& e : kv.entries) credits[e.key] = e.value;
    const auto page = slotLines(13);
    for (const char* key : {"song1.composer", "song2.composer", "song3.composer", "song4.composer", "sid.composer",
                            "sid.replay"}) {
        SCOPED_TRACE(key);
        const std::string credit = credits[key];
        ASSERT_FALSE(credit.empty());
        const auto line = std::find_if(page.begin(), page.end(), [&](const std::string& l) {
            return l.find(credit) != std::string::npos;
        });
        ASSERT_NE(line, page.end()) << "the credits page does not name " << credit;
        // "Kestrel & Mobius", "Tilde and Saffron": each musician of the credit.
        std::vector<std::string> people;
        std::string rest = credit;
        for (const char* joint : {" & ", " and "})
            for (std::size_t at; (at = rest.find(joint)) != std::string::npos;) {
                people.push_back(rest.substr(0, at));
                rest = rest.substr(at + std::strlen(joint));
            }
        people.push_back(rest);
        for (const auto& who : people) {
            std::vector<std::string> groups;
            for (const auto& g : db.groups)
                if (isMember(g, who)) groups.push_back(g.name);
            ASSERT_EQ(groups.size(), 1u) << who << " should be in exactly one group";
            EXPECT_NE(line->find(groups[0]), std::string::npos) << *line << " should say " << who << " is of " << groups[0];
        }
    }
}

TEST_F(Charts, GroupOfTheYearIsEachYearsLeader) {
    const auto lines = slotLines(7);
    for (int y = 2004; y <= 2010; ++y) {
        SCOPED_TRACE(y);
        // Finished years run to 31 December. 2010 ends with the issue's own date, so later
        // releases cannot change its leader.
        const auto top = ranking(db, y * 10000 + 101, y == 2010 ? 20100524 : y * 10000 + 1231, 1);
        ASSERT_FALSE(top.empty());
        // Finds the line by its indent, the year and the blank after it; other lines that mention
        // the year do not begin this way.
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.rfind("  " + std::to_string(y) + " ", 0) == 0; });
        // Fatal, because the checks below read through the iterator.
        ASSERT_NE(it, lines.end());
        EXPECT_NE(it->find(" " + top[0].name + " "), std::string::npos) << *it;
        EXPECT_NE(it->find(" " + std::to_string(top[0].points) + " points, "), std::string::npos) << *it;
    }
}

TEST_F(Charts, ReleaseStatsAgreeWithTheAlltimeChart) {
    const auto alltime = ranking(db, 20040101, 20100524, 0);
    const auto year = ranking(db, 20100101, 20100524, 0);
    const auto lines = slotLines(4);
    static const std::regex stats(R"(^ Alltime #(\d+): (\d+) points, (\d+) releases? .*)");
    int groups = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, stats)) continue;
        const int rank = std::stoi(m[1]);
        ASSERT_TRUE(rank >= 1 && rank <= static_cast<int>(alltime.size())) << lines[i];
        EXPECT_EQ(rank, groups + 1);  // the biggest groups, in chart order
        const Score& s = alltime[static_cast<std::size_t>(rank - 1)];
        EXPECT_EQ(std::stoi(m[2]), s.points) << lines[i];
        EXPECT_EQ(std::stoi(m[3]), s.count) << lines[i];
        const int y = rankOf(year, s.name);
        if (y > 0) {
            EXPECT_NE(lines[i].find("2010 #" + std::to_string(y) + ": " + std::to_string(year[static_cast<std::size_t>(y - 1)].points) + " points"),
                      std::string::npos)
                << lines[i];
        }
        // The release rows under the heading: one per release, points summing to the total.
        std::size_t r = i + 4;  // after the members, stats, kinds and per-year lines... and a blank
        int sum = 0, n = 0;
        static const std::regex rel(R"(^\d\d-\d\d-\d{4} .* +(\d+)$)");
        for (; r < lines.size(); ++r) {
            std::smatch rm;
            if (std::regex_match(lines[r], rm, rel)) sum += std::stoi(rm[1]), ++n;
            else if (n > 0) break;
        }
        EXPECT_EQ(n, s.count);
        EXPECT_EQ(sum, s.points);
        ++groups;
    }
    EXPECT_GE(groups, 20);
}

}  // namespace

namespace {

// Past Winners prints each month's number one as that month's issue printed
// it: releases dated after the issue was out do not rewrite it.
TEST(PastWinners, AreTheWinnersAsPrinted) {
    const std::string db =
        "issue 42 2010-05-24\nprevious 41 2010-04-24\npast 40 2010-03-26\nstart 2004-01-01\n"
        "group Alder\n2010-03-27 | demo | Late Spring\n2010-04-10 | demo | Ember\n2010-05-03 | intro | One\n"
        "group Birch\n2010-03-10 | tool | Rake 1.0\n2010-04-10 | intro | Cone\n2010-04-27 | demo | Afterwards\n"
        "2010-05-04 | intro | Two\n";
    issue::ReleaseDb rdb;
    source::Problems diags;
    ASSERT_TRUE(issue::parseReleaseDb("db", db, rdb, diags)) << diags[0].text();
    const issue::Expander expand = issue::makeExpander(rdb);
    std::vector<issue::ArticleLine> out;
    source::Problems problems;
    ASSERT_TRUE(expand("gotm", "past 2", out, {}, problems)) << problems.text();
    ASSERT_EQ(out.size(), 2u);
    // April: Birch have 20 points over the whole month, but issue 41 came
    // out on the 24th with Alder ahead, 12 to 8.
    EXPECT_NE(out[0].text.find("April 2010"), std::string::npos) << out[0].text;
    EXPECT_NE(out[0].text.find(" Alder "), std::string::npos) << out[0].text;
    EXPECT_NE(out[0].text.find(" 12 points,  1 release"), std::string::npos) << out[0].text;
    // March: Alder's demo of the 27th came after issue 40 (26 March).
    EXPECT_NE(out[1].text.find(" Birch "), std::string::npos) << out[1].text;
    EXPECT_NE(out[1].text.find("  3 points,  1 release"), std::string::npos) << out[1].text;

    // A month whose issue the database does not date is an error, not a guess.
    out.clear();
    EXPECT_FALSE(expand("gotm", "past 3", out, {}, problems));
    EXPECT_NE(problems.text().find("no release date for the issue of February 2010 (a line \"past 39 YYYY-MM-DD\")"),
              std::string::npos)
        << problems.text();
}

// The release stats of one group: a roster too long for one line wraps with
// the names lined up, former members follow, a shared place and a named
// competition show as results print them.
TEST(ReleaseStats, WrapRostersAndShowSharedPlaces) {
    std::string roster;
    for (int k = 1; k <= 24; ++k) roster += (k > 1 ? ", " : "") + std::string("Member") + std::to_string(k);
    const std::string db =
        "issue 42 2010-05-24\nprevious 41 2010-04-24\nstart 2010-01-01\ngroup Alder\nmembers " + roster +
        "\nformer Old Hand\n2010-05-15 | demo | Ember | Polar Circuit 2010 | 2\n"
        "2010-05-15 | intro | Spark | Polar Circuit 2010 | 1 | 4k\n"
        "group Birch\n2010-05-15 | demo | Cone | Polar Circuit 2010 | 2\ngroup Cedar\n2010-05-15 | demo | Bark | Polar Circuit 2010 | 1\n";
    issue::ReleaseDb rdb;
    source::Problems diags;
    ASSERT_TRUE(issue::parseReleaseDb("db", db, rdb, diags)) << diags[0].text();
    std::vector<issue::ArticleLine> out;
    source::Problems problems;
    ASSERT_TRUE(issue::makeExpander(rdb)("groupstats", "1", out, {}, problems)) << problems.text();
    std::string names;
    int rosterLines = 0;
    bool former = false, shared = false, named = false;
    for (const auto& l : out) {
        ASSERT_LE(l.text.size(), 80u) << l.text;
        if (l.text.rfind(" Members: ", 0) == 0 || (rosterLines > 0 && !former && l.text.rfind("          M", 0) == 0)) {
            ++rosterLines;
            names += l.text.substr(10) + " ";
        }
        former |= l.text == " Former:  Old Hand";
        shared |= l.text.find("Ember") != std::string::npos && l.text.find("=2nd") == 72;
        named |= l.text.find("4k intro") == 11 && l.text.find("1st") == 72;
    }
    EXPECT_GE(rosterLines, 3);
    EXPECT_EQ(names, roster + " ");
    EXPECT_TRUE(former);
    EXPECT_TRUE(shared);
    EXPECT_TRUE(named);
}

}  // namespace

namespace {

// The repository's database reads as a scene's own list, not a template's
// output: titles without a recurring pattern, a wide vocabulary, handles
// that are not built from a few syllables, release counts without a wall,
// and the irregular shape of a real scene.
TEST_F(Charts, TheDatabaseIsNoTemplate) {
    static const std::set<std::string> function = {"the", "of", "a", "an", "and", "in", "on", "for", "to",
                                                   "from", "at", "with", "by", "under", "over", "into"};
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::map<std::string, int> forms, openings;
    std::set<std::string> vocabulary, handles;
    std::map<int, int> groupYears;  // release count -> group-years with that count
    int titles = 0;
    for (const auto& g : db.groups) {
        std::map<int, int> perYear;
        for (const auto& r : g.releases) {
            ++perYear[r.date.year];
            ++titles;
            std::istringstream words(r.title);
            std::string w, form;
            bool hasFunction = false;
            while (words >> w) {
                const std::string lw = lower(w);
                vocabulary.insert(lw);
                const bool f = function.count(lw) > 0;
                hasFunction |= f;
                form += (form.empty() ? "" : " ") + (f ? lw : std::isdigit(static_cast<unsigned char>(w[0])) ? "#" : "X");
            }
            if (hasFunction) ++forms[form];
        }
        for (const auto& [year, n] : perYear) ++groupYears[n];
        for (const auto& m : g.members)
            if (handles.insert(m).second) ++openings[lower(m.substr(0, 3))];
    }
    for (const auto& [form, n] : forms) EXPECT_LE(n * 100, titles * 4) << "\"" << form << "\" in " << n << " titles";
    EXPECT_GE(vocabulary.size(), 1000u);
    EXPECT_GE(handles.size(), 300u);
    for (const auto& [opening, n] : openings) EXPECT_LE(n, 5) << "handles starting \"" << opening << "\"";
    // The shape of a scene: a long tail of groups with one to three releases, a
    // few very busy ones, rosters from one to twenty and more.
    int small = 0, single = 0, busy = 0, soloRosters = 0, bigRoster = 0, noRoster = 0;
    for (const auto& g : db.groups) {
        const int n = static_cast<int>(g.releases.size());
        small += n <= 3, single += n == 1, busy += n >= 50;
        soloRosters += g.members.size() == 1, bigRoster = std::max(bigRoster, static_cast<int>(g.members.size()));
        noRoster += g.members.empty();
    }
    const int groups = static_cast<int>(db.groups.size());
    EXPECT_GE(small * 100, groups * 45) << small << " of " << groups << " groups with one to three releases";
    EXPECT_LE(small * 100, groups * 75);
    EXPECT_GE(single * 3, groups);
    EXPECT_GE(busy, 3);
    EXPECT_GE(soloRosters, 20);
    EXPECT_GE(bigRoster, 20);
    EXPECT_GE(noRoster, 1);
    // Handles in every style: digits, all lower case, capitals inside, two words.
    int digits = 0, lowerOnly = 0, oddCaps = 0, twoWords = 0;
    for (const auto& h : handles) {
        digits += std::any_of(h.begin(), h.end(), [](char c) { return c >= '0' && c <= '9'; });
        lowerOnly += std::all_of(h.begin(), h.end(), [](char c) { return !(c >= 'A' && c <= 'Z'); });
        oddCaps += std::any_of(h.begin() + 1, h.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
                   h.find(' ') == std::string::npos;
        twoWords += h.find(' ') != std::string::npos;
    }
    EXPECT_GE(digits, 8);
    EXPECT_GE(lowerOnly, 15);
    EXPECT_GE(oddCaps, 8);
    EXPECT_GE(twoWords, 20);
    // Uneven years, a bump at Christmas and the New Year, quiet summers, and
    // home releases spread over the week with the weekend ahead.
    std::map<int, int> perYear;
    int holidays = 0, summer = 0, home = 0;
    std::map<int, int> homeDays;
    for (const auto& g : db.groups)
        for (const auto& r : g.releases) {
            ++perYear[r.date.year];
            const int md = r.date.month * 100 + r.date.day;
            holidays += md >= 1220 || md <= 106;
            summer += r.date.month == 6 || r.date.month == 8 || r.date.month == 9;
            if (r.party.empty()) ++home, ++homeDays[issue::weekday(r.date)];
        }
    int low = 100000, high = 0;
    for (int y = 2004; y <= 2009; ++y) low = std::min(low, perYear[y]), high = std::max(high, perYear[y]);
    EXPECT_GE(high - low, 30);
    const double perDay = titles / (6.4 * 365.0);
    EXPECT_GT(holidays / (18.0 * 6.4), 1.3 * perDay);
    EXPECT_LT(summer / (91.0 * 6.0), perDay);
    for (const auto& [day, n] : homeDays) EXPECT_LE(n * 100, home * 35) << "weekday " << day;
    EXPECT_GT(homeDays[5] + homeDays[6], homeDays[1] + homeDays[2]);
    // Titles two groups used, and a series that reaches its third part.
    std::map<std::string, std::set<std::string>> byTitle;
    std::set<std::string> allTitles;
    for (const auto& g : db.groups)
        for (const auto& r : g.releases) byTitle[lower(r.title)].insert(g.name), allTitles.insert(r.title);
    EXPECT_GE(std::count_if(byTitle.begin(), byTitle.end(), [](const auto& t) { return t.second.size() > 1; }), 3);
    int thirds = 0;
    for (const auto& t : allTitles)
        if (t.size() > 4 && t.compare(t.size() - 4, 4, " III") == 0)
            thirds += allTitles.count(t.substr(0, t.size() - 4) + " II") > 0;
    EXPECT_GE(thirds, 3);
    // Competitions as parties run them: one entry per group and competition,
    // the one exception the Rules name; music disks and picture sets mostly
    // released outside the competitions.
    std::map<std::tuple<std::string, std::string, std::string>, int> entries;
    int setsEntered = 0, sets = 0, shared = 0;
    for (const auto& g : db.groups)
        for (const auto& r : g.releases) {
            const bool set = r.kind == issue::Kind::MusicDisk || r.kind == issue::Kind::Graphics;
            sets += set;
            if (r.party.empty()) continue;
            setsEntered += set;
            shared += r.shared;
            ++entries[{g.name, r.party, issue::competitionName(r)}];
        }
    for (const auto& [key, n] : entries)
        EXPECT_EQ(n > 1, key == std::make_tuple(std::string("Mainframe Moths"), std::string("Lakeview 2009"),
                                                std::string("demo")))
            << std::get<0>(key) << " at " << std::get<1>(key);
    EXPECT_LT(setsEntered * 5, sets);
    EXPECT_GE(shared, 2);
    EXPECT_TRUE(contains(slotLines(12), "Lakeview 2009, where Mainframe Moths showed two demos"));
    // No count is a ceiling: the busiest group-years are rarer than the ones below them.
    const int top = groupYears.rbegin()->first;
    EXPECT_GE(top, 15);
    for (const auto& [count, n] : groupYears) {
        if (count >= 10) {
            EXPECT_LE(n, 15) << n << " group-years with exactly " << count << " releases";
        }
    }
}

}  // namespace

// issuegen new, run as an editor runs it: the next issue's folder made from
// this one, then read back with the build's own checks.
namespace {

void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A folder of its own for one test, removed at the end.
struct Scratch {
    std::string dir = ::testing::TempDir() + "qv_next_issue_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Scratch() { std::filesystem::remove_all(dir); std::filesystem::create_directories(dir); }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// "issuegen new ARGS": its exit status, with what it printed in err.
int issuegenNew(const std::string& args, std::string& err, const std::string& scratch) {
    const std::string errFile = scratch + "/stderr.txt";
    const int status = std::system((std::string("'") + QV_ISSUEGEN + "' new " + args + " 2>'" + errFile + "'").c_str());
    err = fileText(errFile);
    std::filesystem::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An issue folder as the build reads it, with the repository's music credits.
struct Folder {
    issue::ReleaseDb db;
    std::unique_ptr<issue::Issue> issue = std::make_unique<issue::Issue>();
    source::Problems problems;
    explicit Folder(const std::string& dir) {
        const std::string root = QV_SOURCE_DIR;
        issue::generateIssue({dir + "/slots", dir + "/db/releases.txt", dir + "/fixed.txt", root + "/assets/credits.txt"},
                             repositoryGlyphs(), db, *issue, problems);
    }
    std::vector<std::string> lines(int slot) const {
        std::vector<std::string> out;
        for (const auto& l : issue->slots[slot].lines) out.push_back(l.text);
        return out;
    }
};

// Release lines added at the end of a group's list.
void addReleases(std::string& db, const std::string& group, const std::string& lines) {
    const std::size_t at = db.find("\ngroup " + group + "\n");
    ASSERT_NE(at, std::string::npos) << group;
    const std::size_t next = db.find("\ngroup ", at + 1);
    db.insert(next == std::string::npos ? db.size() : next + 1, lines);
}

TEST_F(Charts, NextIssueIsIssue43AndCountsTheNewMonth) {
    Scratch scratch;
    const std::string dir = scratch.dir + "/43";
    std::string err;
    ASSERT_EQ(issuegenNew("'" + dir + "'", err, scratch.dir), 0) << err;
    {
        const Folder made(dir);
        ASSERT_TRUE(made.problems.empty()) << made.problems.text();
        // The program's own reading (quorveline --issue DIR) opens it too.
        const auto edition = std::make_unique<issue::Edition>();
        source::Problems problems;
        EXPECT_TRUE(issue::readEdition(issue::FolderSource(dir), *edition, problems)) << problems.text();
        EXPECT_EQ(made.issue->strings.readerTitle, "THE QUORVELINE CHARTS ISSUE 43");
        EXPECT_EQ(made.issue->strings.introLines[5], "issue number 43");
        EXPECT_EQ(made.issue->strings.introLines[7], "24-06-2010");
        // The HTML edition says its own day, not issue 42's.
        const std::string page = issue::emitHtml(*made.issue);
        EXPECT_NE(page.find("<p>Released on 24-06-2010. "), std::string::npos);
        EXPECT_EQ(page.find("24-05-2010"), std::string::npos);
        EXPECT_EQ(made.db.issueDate.key(), 20100624);
        EXPECT_EQ(made.db.previousIssue, 42);
        EXPECT_EQ(made.db.previousDate.key(), 20100524);
        // Nothing after issue 42's day yet: the chart says so.
        EXPECT_TRUE(chartRows(made.lines(1)).empty());
        EXPECT_TRUE(contains(made.lines(1), "No release dated 1 to 24 June 2010 has reached us yet"));
        EXPECT_TRUE(contains(made.lines(3), "No group has a release in June 2010 yet"));
        // Issue 42's charts recorded as it printed them.
        const issue::PrintedIssue* was = issue::printedCharts(made.db, 42);
        ASSERT_NE(was, nullptr);
        const auto may = ranking(db, 20100501, 20100524, 20);
        ASSERT_EQ(was->charts[0].size(), may.size());
        for (std::size_t i = 0; i < may.size(); ++i)
            EXPECT_EQ(std::tie(was->charts[0][i].name, was->charts[0][i].points, was->charts[0][i].count),
                      std::tie(may[i].name, may[i].points, may[i].count));
        EXPECT_EQ(was->charts[2].size(), db.groups.size());
        // The prose is a note of what belongs there, not issue 42's.
        EXPECT_FALSE(contains(made.lines(11), "forty-two"));
        EXPECT_TRUE(contains(made.lines(11), "The editorial goes here"));
    }

    // June's releases, a party with placings among them, ties on points
    // and on counts; a late May release after issue 42's day; and two May
    // releases from before it reported late, which must not reprint May.
    std::string text = fileText(dir + "/db/releases.txt");
    addReleases(text, "Azimuth", "2010-05-28 | intro | Late Tide\n");
    addReleases(text, "Hum", "2010-06-12 | intro | Mains Drone | Juniper Jam 2010 | 1\n");
    addReleases(text, "Kraken", "2010-06-20 | demo | Ink Cloud\n");
    addReleases(text, "Marrowline", "2010-06-05 | demo | Kaltfront\n");
    addReleases(text, "Parhelion", "2010-05-19 | demo | Ice Needle\n2010-05-20 | intro | Parry Arc\n"
                                   "2010-06-12 | intro | Halo Ring | Juniper Jam 2010 | 2\n");
    addReleases(text, "Sundog", "2010-06-02 | graphics | Parhelic Noon\n2010-06-24 | intro | Noon Flare\n");
    writeAll(dir + "/db/releases.txt", text);
    const Folder edited(dir);
    ASSERT_TRUE(edited.problems.empty()) << edited.problems.text();
    const auto june = ranking(edited.db, 20100601, 20100624, 20);
    const auto mayAsPrinted = ranking(db, 20100501, 20100524, 20);
    ASSERT_EQ(june.size(), 5u);
    EXPECT_EQ(june[0].name, "Hum");      // 8 + 8 for the win
    EXPECT_EQ(june[2].name, "Sundog");   // 12 from two, before 12 from one
    EXPECT_EQ(june[3].name, "Kraken");   // then by name
    const auto rows = chartRows(edited.lines(1));
    ASSERT_EQ(rows.size(), june.size());
    for (std::size_t i = 0; i < june.size(); ++i) {
        SCOPED_TRACE(june[i].name);
        EXPECT_EQ(rows[i].rank, static_cast<int>(i) + 1);
        EXPECT_EQ(std::tie(rows[i].name, rows[i].points, rows[i].count),
                  std::tie(june[i].name, june[i].points, june[i].count));
        const int was = rankOf(mayAsPrinted, june[i].name);
        EXPECT_EQ(rows[i].word, was == 0 ? "back" : was > rows[i].rank ? "up" : was < rows[i].rank ? "down" : "same");
    }
    // May stays as issue 42 printed it, though Parhelion now lead May 1 to 24.
    EXPECT_EQ(ranking(edited.db, 20100501, 20100524, 1)[0].name, "Parhelion");
    EXPECT_TRUE(contains(edited.lines(3), "May 2010 ........... Marrowline ..................  36 points,  3 releases"));
    // The late May release counts for the year.
    const auto year = chartRows(edited.lines(5));
    EXPECT_EQ(pointsOf(ranking(edited.db, 20100101, 20100624, 30), "Azimuth"),
              pointsOf(ranking(db, 20100101, 20100524, 30), "Azimuth") + 8);
    EXPECT_TRUE(std::any_of(year.begin(), year.end(), [&](const Printed& p) {
        return p.name == "Azimuth" && p.points == pointsOf(ranking(edited.db, 20100101, 20100624, 30), "Azimuth");
    }));

    // And 44 follows 43, with both issues recorded as printed.
    const std::string next = scratch.dir + "/44";
    ASSERT_EQ(issuegenNew("'" + next + "' --from '" + dir + "'", err, scratch.dir), 0) << err;
    const Folder made44(next);
    ASSERT_TRUE(made44.problems.empty()) << made44.problems.text();
    EXPECT_EQ(made44.issue->strings.readerTitle, "THE QUORVELINE CHARTS ISSUE 44");
    EXPECT_EQ(made44.db.issueDate.key(), 20100724);
    EXPECT_EQ(made44.db.previousIssue, 43);
    for (int number : {42, 43}) EXPECT_NE(issue::printedCharts(made44.db, number), nullptr) << number;
    const auto& june43 = issue::printedCharts(made44.db, 43)->charts[0];
    ASSERT_EQ(june43.size(), june.size());
    EXPECT_EQ(june43[0].name, "Hum");
    EXPECT_TRUE(contains(made44.lines(3), "June 2010 .......... Hum ........................."));
    EXPECT_TRUE(contains(made44.lines(3), "May 2010 ........... Marrowline ..................  36 points,  3 releases"));
    EXPECT_EQ(fileText(next + "/db/releases.txt").find("# This issue: its number"),
              fileText(next + "/db/releases.txt").rfind("# This issue: its number"));  // the note once
    // 42's yearly and all-time rows served 43's movement words and are gone.
    EXPECT_TRUE(issue::printedCharts(made44.db, 42)->charts[1].empty());
    EXPECT_FALSE(issue::printedCharts(made44.db, 43)->charts[1].empty());

    // Month after month, through September (the longest name, which the
    // Rules and the Credits are wrapped again for) and into a new year.
    std::string from = next;
    for (int number = 45; number <= 50; ++number) {
        SCOPED_TRACE(number);
        const std::string to = scratch.dir + "/" + std::to_string(number);
        ASSERT_EQ(issuegenNew("'" + to + "' --from '" + from + "'", err, scratch.dir), 0) << err;
        const Folder made(to);
        ASSERT_TRUE(made.problems.empty()) << made.problems.text();
        EXPECT_EQ(made.issue->strings.readerTitle, "THE QUORVELINE CHARTS ISSUE " + std::to_string(number));
        from = to;
    }
    const Folder january(from);
    EXPECT_EQ(january.db.issueDate.key(), 20110124);
    EXPECT_TRUE(contains(january.lines(5), "No release dated 1 January to 24 January 2011 has reached us yet"));
}

// Never over an editor's work: a folder with anything in it, or a file, is
// refused and stays as it was.
TEST(NextIssue, RefusesAFolderInUse) {
    Scratch scratch;
    const std::string used = scratch.dir + "/used", file = scratch.dir + "/file";
    std::filesystem::create_directories(used + "/slots");
    writeAll(used + "/slots/11-editorial.txt", "half an editorial\n");
    writeAll(file, "notes\n");
    std::string err;
    EXPECT_EQ(issuegenNew("'" + used + "'", err, scratch.dir), 1);
    EXPECT_NE(err.find(used + ": is not empty"), std::string::npos) << err;
    EXPECT_EQ(issuegenNew("'" + file + "'", err, scratch.dir), 1);
    EXPECT_NE(err.find(file + ": exists and is not a folder"), std::string::npos) << err;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(scratch.dir)) left.push_back(e.path().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{file, used, used + "/slots", used + "/slots/11-editorial.txt"}));
    EXPECT_EQ(fileText(used + "/slots/11-editorial.txt"), "half an editorial\n");
    EXPECT_EQ(fileText(file), "notes\n");
    // A broken issue is not moved on: nothing is written.
    EXPECT_EQ(issuegenNew("'" + scratch.dir + "/new' --from '" + used + "'", err, scratch.dir), 1);
    EXPECT_FALSE(std::filesystem::exists(scratch.dir + "/new"));
    EXPECT_EQ(issuegenNew("", err, scratch.dir), 2);
}

// A printed past issue's rows are read with the same care as the releases.
TEST(NextIssue, PrintedChartRowsAreChecked) {
    const std::string head = "issue 43 2010-06-24\nstart 2010-01-01\n";
    const std::string tail = "group Alder\n2010-05-03 | intro | One\n";
    std::string twentyOne;
    for (int k = 1; k <= 21; ++k) twentyOne += "monthly | G" + std::to_string(k) + " | 8 | 1\n";
    const struct {
        std::string db, message;
    } cases[] = {
        {head + "past 42 2010-05-24\nmonthly | Alder | 8 | 1\n" + tail,
         "db:4: a printed chart row belongs under a \"past NUMBER DATE printed\" line"},
        {head + "past 42 2010-05-24 printed\nmonthly | Alder | eight | 1\n" + tail,
         "db:4: a printed chart row is monthly | GROUP | POINTS | RELEASES"},
        {head + "past 42 2010-05-24 printed\nalltime | Alder | 8 | 1\nalltime | Alder | 8 | 1\n" + tail,
         "db:5: \"Alder\" is already in this chart at line 4"},
        {head + "past 42 2010-05-24 printed\n" + twentyOne + tail, "db:24: the monthly chart prints at most 20 rows"},
        {head + "past 41 2010-04-24\n" + tail,
         "db: missing the previous issue: a line \"past 42 YYYY-MM-DD\" (or \"previous 42 YYYY-MM-DD\")"},
    };
    for (const auto& c : cases) {
        issue::ReleaseDb rdb;
        source::Problems problems;
        EXPECT_FALSE(issue::parseReleaseDb("db", c.db, rdb, problems)) << c.db;
        EXPECT_NE(problems.text().find(c.message), std::string::npos) << problems.text();
    }
}

}  // namespace
