// The chart pages in the compiled-in tables agree with the release
// database: every rank, figure and movement word is recomputed here from
// the database with the scoring rules and compared with what the issue prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "issue/content.h"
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
    // Past months: the leader of each of them.
    const char* months[] = {"", "January", "February", "March", "April", "May", "June", "July",
                            "August", "September", "October", "November", "December"};
    int checked = 0;
    for (int y = 2009; y <= 2010; ++y)
        for (int m = 1; m <= 12; ++m) {
            const std::string label = std::string(months[m]) + " " + std::to_string(y) + " ";
            for (const auto& l : lines) {
                if (l.rfind("  " + label, 0) != 0) continue;
                const auto top = ranking(db, y * 10000 + m * 100 + 1, y * 10000 + m * 100 + 31, 1);
                ASSERT_FALSE(top.empty());
                EXPECT_NE(l.find(" " + top[0].name + " "), std::string::npos) << l;
                EXPECT_NE(l.find(" " + std::to_string(top[0].points) + " points"), std::string::npos) << l;
                ++checked;
            }
        }
    EXPECT_GE(checked, 12);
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
