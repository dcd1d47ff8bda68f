// The release database: the scene's groups and their releases, the single
// source of every chart figure in the issue.
//
// Text format (one item a line, '#' starts a comment line):
//   issue 42 2010-05-24        this issue's number and release date
//   previous 41 2010-04-24     the previous issue, whose charts give the movements
//   start 2004-01-01           first day the charts count
//   past 40 2010-03-26         an earlier issue's release date (its charts'
//                              cut-off), one line per issue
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

// One issue as it was released: its number and its release date, the last
// day its charts counted.
struct PrintedIssue {
    int number = 0;
    Date date;
    int sourceLine = 0;
};

struct ReleaseDb {
    int issue = 0;
    Date issueDate;
    int previousIssue = 0;
    Date previousDate;
    Date start;
    std::vector<PrintedIssue> past;  // earlier issues before the previous one, as listed
    std::vector<Group> groups;
};

// The release date of the issue that printed the chart of month m of year y
// (this issue, the previous one or one of the past lines); false when the
// database does not know it.
bool printedDate(const ReleaseDb& db, int y, int m, Date& date);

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
