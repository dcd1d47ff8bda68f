// The release database: the scene's groups and their releases, the single
// source of every chart figure in the issue.
//
// Text format (one item a line, '#' starts a comment line):
//   issue 42 2010-05-24        this issue's number and release date
//   previous 41 2010-04-24     the previous issue, whose charts give the movements
//   start 2004-01-01           first day the charts count
//   past 40 2010-03-26         an earlier issue's release date (its charts'
//                              cut-off), one line per issue
//   past 42 2010-05-24 printed an earlier issue with its charts as printed,
//   monthly | NAME | 36 | 3      one row a line, in the order printed
//   yearly | NAME | 89 | 8       (the top 20, the top 30, every group):
//   alltime | NAME | 1093 | 80   the rows follow the past line
// The previous issue is the "previous" line, or else the past line of the
// issue before this one.
//   group NAME                 starts a group; its releases follow
//   members A, B, C            the group's members (optional; more lines add more)
//   former D, E                members who have left (optional, the same way)
//   DATE | KIND | TITLE [| PARTY [| PLACING [| COMPETITION]]]
// KIND is demo, intro, musicdisk, graphics, diskmag or tool. COMPETITION
// names a competition other than the kind's own ("wild", "4k"); with it the
// placing may be left empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "source/source.h"

namespace issue {

enum class Kind { Demo, Intro, MusicDisk, Graphics, Diskmag, Tool };
constexpr int kKindCount = 6;

struct Date {
    int year = 0, month = 0, day = 0;
    int key() const { return year * 10000 + month * 100 + day; }
};

struct Release {
    Date date;
    Kind kind = Kind::Demo;
    std::string title;  // code page 437
    std::string party;        // empty when not entered in a competition
    int placing = 0;          // 0 when not placed
    std::string competition;  // empty for the kind's own competition
    bool shared = false;      // another entry of its competition has the same placing
    int sourceLine = 0;
};

// The competition a party entry was in: its own name, or its kind's.
std::string competitionName(const Release& r);

struct Group {
    std::string name;  // code page 437
    std::vector<std::string> members;
    std::vector<std::string> former;
    std::vector<Release> releases;
    int sourceLine = 0;
};

// One row of a chart as an issue printed it.
struct PrintedRow {
    std::string name;  // the group's name as printed (code page 437)
    int points = 0;
    int count = 0;
    int sourceLine = 0;
};

// The three charts an issue prints, in the order of ChartKind.
constexpr int kPrintedCharts = 3;
constexpr const char* kPrintedChartNames[kPrintedCharts] = {"monthly", "yearly", "alltime"};
constexpr std::size_t kPrintedChartMost[kPrintedCharts] = {20, 30, 0};  // rows; 0 = no limit

// One issue as it was released: its number and its release date, the last
// day its charts counted. A printed issue also carries its charts as they
// were printed, which no later change to the releases reprints.
struct PrintedIssue {
    int number = 0;
    Date date;
    int sourceLine = 0;
    bool printed = false;
    std::vector<PrintedRow> charts[kPrintedCharts];
};

struct ReleaseDb {
    int issue = 0;
    Date issueDate;
    int previousIssue = 0;
    Date previousDate;
    Date start;
    std::vector<PrintedIssue> past;  // earlier issues as listed (the previous one too when it has a past line)
    std::vector<Group> groups;
};

// The release date of the issue that printed the chart of month m of year y
// (this issue, the previous one or one of the past lines); false when the
// database does not know it.
bool printedDate(const ReleaseDb& db, int y, int m, Date& date);

// The charts issue number printed, when its past line records them; null
// when they are to be worked out from the releases up to its date.
const PrintedIssue* printedCharts(const ReleaseDb& db, int number);

// The days of a month (1..12) of a year: 28 to 31.
int daysInMonth(int year, int month);

// The day a month after d: the same day of the next month, or its last day
// where that month is shorter.
Date nextMonthDay(const Date& d);

// A date as the database writes it, "2010-05-24", and as the issue prints
// it, "24-05-2010".
std::string isoDate(const Date& d);
std::string dmyDate(const Date& d);

// Day number of a date (days since 1970-01-01) and its weekday, 0 = Monday.
int dayNumber(const Date& d);
int weekday(const Date& d);

constexpr std::size_t kMaxGroupName = 24;
constexpr std::size_t kMaxTitle = 28;
constexpr std::size_t kMaxParty = 20;
constexpr std::size_t kMaxCompetition = 8;
constexpr std::size_t kMaxHandle = 24;

// Reads the database and checks it: the format and ranges first, then what
// a real scene's list cannot hold (a party entry off its Friday-to-Sunday
// weekend, a placing beyond its competition's entries, results without a
// full podium, a tool under two groups, a release twice, a release named
// after a group, a plural no writer would make). Every problem is one
// diagnostic with its line; false when there is any.
bool parseReleaseDb(const std::string& file, std::string_view text, ReleaseDb& db, source::Problems& diags);

// Scoring: base points per kind, placing bonus, points of one release.
int basePoints(Kind kind);
int placingBonus(int placing);
int releasePoints(const Release& release);
const char* kindName(Kind kind);        // "demo", "music disk", ...
const char* kindPlural(Kind kind);      // "demos", "music disks", ...

const char* monthName(int month);       // "January".."December"
std::string ordinal(int number);        // "1st", "2nd", "11th", ...

}  // namespace issue
