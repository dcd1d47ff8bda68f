// The chart pages in the compiled-in tables agree with the release
// database: every rank, figure and movement word is recomputed here from
// the database with the scoring rules and compared with what the issue prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "issue/content.h"
#include "tools/issuegen/charts.h"
#include "tools/issuegen/releasedb.h"

using namespace issue;

namespace {

struct Score {
    std::string name;
    int points = 0;
    int count = 0;
};

int points(const issuegen::Release& r) {
    static const std::map<issuegen::Kind, int> base = {
        {issuegen::Kind::Demo, 12}, {issuegen::Kind::Intro, 8},   {issuegen::Kind::MusicDisk, 6},
        {issuegen::Kind::Graphics, 4}, {issuegen::Kind::Diskmag, 4}, {issuegen::Kind::Tool, 3}};
    int p = base.at(r.kind);
    if (!r.party.empty()) p += r.placing == 1 ? 8 : r.placing == 2 ? 5 : r.placing == 3 ? 3 : 0;
    return p;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<Score> ranking(const issuegen::ReleaseDb& db, int fromKey, int toKey, std::size_t limit) {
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

int rankOf(const std::vector<Score>& rows, const std::string& name) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return static_cast<int>(i) + 1;
    return 0;
}

struct Printed {
    int rank;
    std::string name;
    int points, count;
    std::string word;
    int line;
};

std::vector<Printed> printedChart(int slot) {
    static const std::regex row(R"(^ *(\d+)\. (.+?) \.+ +(\d+) \.+ +(\d+) \.+ (up|down|same|back)$)");
    std::vector<Printed> out;
    for (int l = 0; l < kMaxLine; ++l) {
        const std::string text(content.articleText[l][slot]);
        std::smatch m;
        if (std::regex_match(text, m, row))
            out.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4]), m[5], l});
    }
    return out;
}

class Charts : public ::testing::Test {
protected:
    static issuegen::ReleaseDb db;
    static void SetUpTestSuite() {
        fillArticleTables();
        std::ifstream in(std::string(QV_SOURCE_DIR) + "/issue/db/releases.txt", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        issuegen::Diagnostics diags;
        ASSERT_TRUE(issuegen::parseReleaseDb("releases.txt", ss.str(), db, diags));
    }
};
issuegen::ReleaseDb Charts::db;

struct ChartCase {
    const char* name;
    int slot;
    int from, to, previousFrom, previousTo;
    std::size_t limit;
};

TEST_F(Charts, PrintedChartsMatchTheDatabase) {
    const ChartCase cases[] = {
        {"monthly", 1, 20100501, 20100524, 20100401, 20100424, 20},  // April as issue 41 printed it
        {"yearly", 5, 20100101, 20100524, 20100101, 20100424, 30},
        {"alltime", 8, 20040101, 20100524, 20040101, 20100424, 0},
    };
    for (const ChartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto want = ranking(db, c.from, c.to, c.limit);
        const auto before = ranking(db, c.previousFrom, c.previousTo, c.limit);
        const auto printed = printedChart(c.slot);
        ASSERT_EQ(printed.size(), want.size());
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
            const int was = rankOf(before, want[i].name);
            const char* word = was == 0 ? "back" : was > p.rank ? "up" : was < p.rank ? "down" : "same";
            EXPECT_EQ(p.word, word);

            // Colours: rank white, its dot orange, leaders grey, movement by word.
            const std::string_view text = content.articleText[p.line][c.slot];
            const std::string_view colours = content.articleColours[p.line][c.slot];
            const std::size_t dot = text.find('.');
            EXPECT_EQ(colours[dot], 'M');
            EXPECT_EQ(colours[dot - 1], '1');
            const std::size_t leader = text.find("..", dot + 1);
            EXPECT_EQ(colours[leader], '3');
            const char wordColour = p.word == "up" ? '7' : p.word == "down" ? '4' : p.word == "same" ? 'P' : 'M';
            for (std::size_t k = text.size() - p.word.size(); k < text.size(); ++k) EXPECT_EQ(colours[k], wordColour);
        }
    }
}

std::vector<std::string> slotLines(int slot) {
    std::vector<std::string> out;
    for (int l = 0; l < kMaxLine && content.articleText[l][slot].substr(0, 5) != "<END>"; ++l)
        out.emplace_back(content.articleText[l][slot]);
    return out;
}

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
    auto issueDay = [&](int y, int m) {
        const int number = db.issue - ((2010 - y) * 12 + (5 - m));
        if (number == db.previousIssue) return db.previousDate.key();
        for (const auto& p : db.past)
            if (p.number == number) return p.date.key();
        return 0;
    };
    int checked = 0, latecomers = 0;
    for (int y = 2008; y <= 2010; ++y)
        for (int m = 1; m <= 12; ++m) {
            const std::string label = std::string(months[m]) + " " + std::to_string(y) + " ";
            for (const auto& l : lines) {
                if (l.rfind("  " + label, 0) != 0) continue;
                SCOPED_TRACE(label);
                const int cutOff = issueDay(y, m);
                ASSERT_GT(cutOff, y * 10000 + m * 100) << "no release date for the issue of " << label;
                ASSERT_LT(cutOff, y * 10000 + m * 100 + 32);
                const auto top = ranking(db, y * 10000 + m * 100 + 1, cutOff, 1);
                ASSERT_FALSE(top.empty());
                EXPECT_NE(l.find(" " + top[0].name + " "), std::string::npos) << l;
                EXPECT_NE(l.find(" " + std::to_string(top[0].points) + " points"), std::string::npos) << l;
                const auto whole = ranking(db, y * 10000 + m * 100 + 1, y * 10000 + m * 100 + 31, 1);
                latecomers += whole[0].name != top[0].name || whole[0].points != top[0].points;
                ++checked;
            }
        }
    EXPECT_EQ(checked, 24);
    // The database has months whose last days changed the lead after the
    // issue was out; the page keeps the printed winners.
    EXPECT_GE(latecomers, 1);
}

int pointsOf(const std::vector<Score>& rows, const std::string& name) {
    for (const Score& s : rows)
        if (s.name == name) return s.points;
    return -1;
}

// The figures the overviews state in words, each recomputed from the
// database: a page that says "52 points" says what the charts say.
TEST_F(Charts, ProseFiguresAgreeWithTheDatabase) {
    const auto may = ranking(db, 20100501, 20100524, 0);
    const auto year = ranking(db, 20100101, 20100524, 0);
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
    auto ofKind = [&](issuegen::Kind k, int from, int to) {
        return count(from, to, [k](const auto&, const auto& r) { return r.kind == k; });
    };
    int groups2010 = 0, moves[3] = {};  // up, down, same
    for (const auto& g : db.groups)
        groups2010 += std::any_of(g.releases.begin(), g.releases.end(), [](const auto& r) { return r.date.year == 2010; });
    for (std::size_t i = 0; i < alltime.size(); ++i) {
        const int was = rankOf(alltimeBefore, alltime[i].name), now = static_cast<int>(i) + 1;
        ++moves[was > now ? 0 : was < now ? 1 : 2];
    }
    int bestMonth = 0;
    for (const auto& g : db.groups)
        for (int y = 2004; y <= 2010; ++y)
            for (int m = 1; m <= 12; ++m)
                bestMonth = std::max(bestMonth, pointsOf(ranking(db, y * 10000 + m * 100 + 1, y * 10000 + m * 100 + 31, 0), g.name));
    const struct {
        int slot;
        const char* before;
        int value;
        const char* after;
    } claims[] = {
        {2, "", count(20100501, 20100524, [](const auto&, const auto& r) { return r.party == "Polar Circuit 2010"; }),
         " of May's "},
        {2, "of May's ", count(20100501, 20100524, all), " releases"},
        {2, "top the chart with ", may[0].points, " points"},
        {2, "Quiet Engine come second with ", pointsOf(may, "Quiet Engine"), ":"},
        {2, "Parhelion have ", pointsOf(may, "Parhelion"), " as well"},
        {2, "follow with ", pointsOf(may, "Tessellate"), " for"},
        {2, "are seventh with ", pointsOf(may, "Marrowline"), "."},
        {2, "intros (", 13, ")"},
        {2, "releases of May make ", pointsOf(may, "Tidepool"), " points"},
        {2, "have ", may[10].points, " points, ranks 11 to 19"},
        {6, "Three parties and ", count(20100101, 20100524, all), " releases"},
        {6, "24 May, from ", groups2010, ""},
        {6, "same as in issue 41, with ", pointsOf(year, "Hexenkessel"), " points from five"},
        {6, "make ", pointsOf(year, "Interlace"), " points from only three"},
        {6, "are third with ", year[2].points, ", also from three"},
        {6, "Daybreak Unit share ", pointsOf(year, "Daybreak Unit"), " points"},
        {6, "sixth with ", pointsOf(year, "Osmium"), " points"},
        {6, "drop to eighth: ", pointsOf(year, "Lodestone"), " points"},
        {6, "led with ", pointsOf(ranking(db, 20090101, 20090524, 0), "Mainframe Moths"), " points"},
        {6, "took 2009 with ", ranking(db, 20090101, 20091231, 1)[0].points, " points"},
        {6, "2010 so far: ", ofKind(issuegen::Kind::Intro, 20100101, 20100524), " of them"},
        {6, "against ", ofKind(issuegen::Kind::Demo, 20100101, 20100524), " demos"},
        {6, "demos, ", ofKind(issuegen::Kind::Graphics, 20100101, 20100524), " graphics"},
        {6, "collections, ", ofKind(issuegen::Kind::MusicDisk, 20100101, 20100524), " music"},
        {6, "rank 30 needs only ", year[29].points, " today"},
        {9, "", count(20040101, 20100524, all), " releases by "},
        {9, "releases by ", static_cast<int>(db.groups.size()), " groups"},
        {9, "same; ", moves[0], ""},
        {9, "up, ", moves[1], " down"},
        {9, "down, ", moves[2], " held their place"},
        {9, "lead with ", alltime[0].points, " points from "},
        {9, "points from ", alltime[0].count, " releases"},
        {9, "Quiet Engine have ", pointsOf(alltime, "Quiet Engine"), " from"},
        {9, "cut the gap from ", pointsOf(alltimeBefore, "Hexenkessel") - pointsOf(alltimeBefore, "Quiet Engine"), " to"},
        {9, "to ", alltime[0].points - alltime[1].points, ". The two"},
        {9, "are third with ", alltime[2].points, ","},
        {9, "fourth with ", alltime[3].points, " and"},
        {9, "fifth with ", alltime[4].points, ","},
        {9, "for sixth (", alltime[5].points, " points)"},
        {9, "66th: ", pointsOf(alltime, "Interlace"), " points"},
        {9, "April 2007, ", bestMonth, " points"},
        {9, "2006 and 2009, with ", count(20090101, 20091231, all), " releases each"},
        {9, "2010 has ", count(20100101, 20100524, all), " so far"},
        {9, "By kind: ", ofKind(issuegen::Kind::Intro, 0, 99999999), " intros"},
        {9, "intros, ", ofKind(issuegen::Kind::Graphics, 0, 99999999), " graphics collections"},
        {9, "collections, ", ofKind(issuegen::Kind::Demo, 0, 99999999), " demos"},
        {9, "demos, ", ofKind(issuegen::Kind::MusicDisk, 0, 99999999), " music"},
        {9, "disks, ", ofKind(issuegen::Kind::Diskmag, 0, 99999999), " diskmag issues"},
        {9, "and ", ofKind(issuegen::Kind::Tool, 0, 99999999), " tools."},
    };
    for (const auto& c : claims) {
        const std::string phrase = c.before + std::to_string(c.value) + c.after;
        EXPECT_TRUE(contains(slotLines(c.slot), phrase)) << "slot " << c.slot << " should say \"" << phrase << "\"";
    }
    // Slot 5: "four groups stand within twelve points of the leader, two of
    // them level on 40".
    int close = 0, level = 0;
    for (std::size_t i = 1; i < year.size(); ++i) {
        close += year[i].points >= year[0].points - 12;
        level += year[i].points == 40;
    }
    EXPECT_EQ(close, 4);
    EXPECT_EQ(level, 2);
    EXPECT_TRUE(contains(slotLines(5), "two of them level on 40"));
    // The ranks the prose names.
    EXPECT_EQ(may[1].name, "Quiet Engine");
    EXPECT_EQ(may[2].name, "Parhelion");
    EXPECT_EQ(rankOf(may, "Marrowline"), 7);
    EXPECT_NE(may[9].points, may[10].points);  // nine groups on the same points, ranks 11 to 19
    EXPECT_EQ(may[10].points, may[18].points);
    EXPECT_NE(may[18].points, may[19].points);
    EXPECT_EQ(rankOf(ranking(db, 20100401, 20100424, 20), "Interlace"), 4);
    EXPECT_EQ(rankOf(alltime, "Interlace"), 66);
    EXPECT_EQ(rankOf(alltimeBefore, "Interlace"), 78);
    EXPECT_EQ(year[0].name, "Hexenkessel");
    EXPECT_EQ(rankOf(year, "Osmium"), 6);
    EXPECT_EQ(rankOf(year, "Lodestone"), 8);
    EXPECT_EQ(alltime[0].name, "Hexenkessel");
    EXPECT_EQ(alltime[1].name, "Quiet Engine");
    EXPECT_EQ(rankOf(alltime, "Parhelion"), 6);
    EXPECT_EQ(rankOf(alltimeBefore, "Parhelion"), 7);
    EXPECT_EQ(rankOf(alltime, "Crumhorn"), 20);
    EXPECT_EQ(rankOf(alltimeBefore, "Crumhorn"), 22);
    // "took it back at the end of 2009 by eleven points"
    const auto end2009 = ranking(db, 20040101, 20091231, 2);
    EXPECT_EQ(end2009[0].name, "Hexenkessel");
    EXPECT_EQ(end2009[0].points - end2009[1].points, 11);
    // "31 podium places and 18 wins, both the most of any group"
    int mostPodiums = 0, mostWins = 0, enginePodiums = 0, engineWins = 0;
    for (const auto& g : db.groups) {
        int podiums = 0, wins = 0;
        for (const auto& r : g.releases)
            if (!r.party.empty() && r.placing >= 1 && r.placing <= 3) ++podiums, wins += r.placing == 1;
        if (g.name == "Quiet Engine") enginePodiums = podiums, engineWins = wins;
        else mostPodiums = std::max(mostPodiums, podiums), mostWins = std::max(mostWins, wins);
    }
    EXPECT_TRUE(contains(slotLines(9), "parties: " + std::to_string(enginePodiums) + " podium places and " +
                                           std::to_string(engineWins)));
    EXPECT_GT(enginePodiums, mostPodiums);
    EXPECT_GT(engineWins, mostWins);
    // "Busiest groups: Offbeat in 2006 and Sundog in 2004, 19 releases each";
    // "Most wins at one party: Quiet Engine, three at Tundra Jam 2009".
    std::map<std::pair<std::string, int>, int> groupYears;
    std::map<std::pair<std::string, std::string>, int> partyWins;
    for (const auto& g : db.groups)
        for (const auto& r : g.releases) {
            ++groupYears[{g.name, r.date.year}];
            if (!r.party.empty() && r.placing == 1) ++partyWins[{g.name, r.party}];
        }
    int busiest = 0, mostAtOneParty = 0;
    for (const auto& [key, n] : groupYears)
        if (key != std::pair<std::string, int>{"Offbeat", 2006} && key != std::pair<std::string, int>{"Sundog", 2004})
            busiest = std::max(busiest, n);
    for (const auto& [key, n] : partyWins)
        if (key.first != "Quiet Engine" || key.second != "Tundra Jam 2009") mostAtOneParty = std::max(mostAtOneParty, n);
    EXPECT_EQ((groupYears[{"Offbeat", 2006}]), 19);
    EXPECT_EQ((groupYears[{"Sundog", 2004}]), 19);
    EXPECT_LT(busiest, 19);
    EXPECT_EQ((partyWins[{"Quiet Engine", "Tundra Jam 2009"}]), 3);
    EXPECT_LT(mostAtOneParty, 3);
    // Busiest years: the two named tie for the most releases.
    EXPECT_EQ(count(20060101, 20061231, all), count(20090101, 20091231, all));
    for (int y = 2004; y <= 2009; ++y)
        EXPECT_LE(count(y * 10000 + 101, y * 10000 + 1231, all), count(20090101, 20091231, all)) << y;
    // "Intros rule 2010 so far": more intros than any other kind.
    for (auto k : {issuegen::Kind::Demo, issuegen::Kind::MusicDisk, issuegen::Kind::Graphics,
                   issuegen::Kind::Diskmag, issuegen::Kind::Tool})
        EXPECT_LT(ofKind(k, 20100101, 20100524), ofKind(issuegen::Kind::Intro, 20100101, 20100524));
}

TEST_F(Charts, GroupOfTheYearIsEachYearsLeader) {
    const auto lines = slotLines(7);
    for (int y = 2004; y <= 2010; ++y) {
        SCOPED_TRACE(y);
        const auto top = ranking(db, y * 10000 + 101, y == 2010 ? 20100524 : y * 10000 + 1231, 1);
        ASSERT_FALSE(top.empty());
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.rfind("  " + std::to_string(y) + " ", 0) == 0; });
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
        const Score& s = alltime[rank - 1];
        EXPECT_EQ(std::stoi(m[2]), s.points) << lines[i];
        EXPECT_EQ(std::stoi(m[3]), s.count) << lines[i];
        const int y = rankOf(year, s.name);
        if (y > 0) {
            EXPECT_NE(lines[i].find("2010 #" + std::to_string(y) + ": " + std::to_string(year[y - 1].points) + " points"),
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
    issuegen::ReleaseDb rdb;
    issuegen::Diagnostics diags;
    ASSERT_TRUE(issuegen::parseReleaseDb("db", db, rdb, diags)) << diags[0].text();
    const issuegen::Expander expand = issuegen::makeExpander(rdb);
    std::vector<issuegen::ArticleLine> out;
    std::string error;
    ASSERT_TRUE(expand("gotm", "past 2", out, error)) << error;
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
    EXPECT_FALSE(expand("gotm", "past 3", out, error));
    EXPECT_NE(error.find("no release date for the issue of February 2010 (a line \"past 39 YYYY-MM-DD\")"),
              std::string::npos)
        << error;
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
    issuegen::ReleaseDb rdb;
    issuegen::Diagnostics diags;
    ASSERT_TRUE(issuegen::parseReleaseDb("db", db, rdb, diags)) << diags[0].text();
    std::vector<issuegen::ArticleLine> out;
    std::string error;
    ASSERT_TRUE(issuegen::makeExpander(rdb)("groupstats", "1", out, error)) << error;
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
// that are not built from a few syllables, release counts without a wall.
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
