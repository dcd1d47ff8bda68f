/*
 * Reads a text database of issues, groups and releases, checks that its entries agree with each
 * other, and answers questions about the dates, points and names in it. parseReleaseDb passes each
 * entry to a DbReader, where a line can depend on those before it: members and releases go to the
 * latest group, chart rows to the printed issue just above them. The checks on the whole database
 * come in stages, each run when no problem has been noted so far, because they rely on complete
 * and dated data. Shared places are marked last, on a database that passed them all.
 */
#include "issue/edition/releasedb.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>

#include "source/cp437.h"
#include "issue/edition/text.h"

namespace issue {

namespace {

// Writes into d as it reads, so a refused date can leave d changed: "2010-02-30" stores all three
// numbers and then fails on the day. Callers must go by the result.
bool parseDate(std::string_view s, Date& d) {
    s = trim(s);
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    auto num = [&](std::size_t at, std::size_t n, int& v) {
        v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day)) return false;
    // The month is tested first because daysInMonth uses it as an array index.
    if (d.month < 1 || d.month > 12 || d.day < 1) return false;
    return d.day <= daysInMonth(d.year, d.month);
}

bool parseInt(std::string_view s, int& v) { return parseDecimal(s, 6, v); }

// These are the words of the database, with musicdisk as one word where kindName prints "music
// disk". When no word matches, k is left alone.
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

// Gives one part more than there are separators, empty parts included: "a||b" gives "a", "" and
// "b". The line readers test the number of parts, so empty ones must not be dropped. The parts are
// views and last no longer than the text behind s.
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

// In the order weekday counts them, Monday being 0.
const char* const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Changes A to Z alone. Letters above code 127 keep their case, so titles that differ in the case
// of those have different keys.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A version word of a tool title: "1.0", "2.1b", "v3".
bool isVersion(std::string_view w) {
    if (!w.empty() && (w[0] == 'v' || w[0] == 'V')) w.remove_prefix(1);
    if (w.empty() || w[0] < '0' || w[0] > '9') return false;
    // "v2.1b" has lost its v above and loses its b here. The first character is known to be a
    // digit, so the word cannot become empty, and a closing dot as in "3." is refused below.
    if (w.back() >= 'a' && w.back() <= 'z') w.remove_suffix(1);
    for (char c : w)
        if ((c < '0' || c > '9') && c != '.') return false;
    return w.back() != '.';
}

// The name of a tool without its version: "Tracksmith 2.1" -> "tracksmith".
std::string toolName(std::string_view title) {
    // Just the last word can be a version, and a title of one word is kept whole, even when it
    // looks like one.
    const std::size_t sp = title.rfind(' ');
    if (sp != std::string_view::npos && isVersion(title.substr(sp + 1))) title = trim(title.substr(0, sp));
    return lower(title);
}

// The value of a roman numeral of I to XXX, 0 when w is none.
int romanValue(std::string_view w) {
    static const char* const numerals[] = {"i",   "ii",   "iii",  "iv",  "v",   "vi",   "vii",   "viii",
                                           "ix",  "x",    "xi",   "xii", "xiii", "xiv", "xv",    "xvi",
                                           "xvii", "xviii", "xix", "xx"};
    // The numerals are in lower case, so w must be too; sameTitleKey lowers the title before it
    // asks.
    for (int k = 0; k < 20; ++k)
        if (w == numerals[k]) return k + 1;
    return 0;
}

// A title as compared for duplicates: lower case, a closing roman numeral
// read as its number, a closing 1 dropped ("Sandstorm II" = "Sandstorm 2",
// "Sandstorm I" = "Sandstorm").
std::string sameTitleKey(std::string_view title) {
    std::string t = lower(title);
    const std::size_t sp = t.rfind(' ');
    // A title of one word is its own key, so "II" alone does not turn into a number.
    if (sp == std::string::npos) return t;
    std::string last = t.substr(sp + 1);
    if (const int v = romanValue(last)) last = std::to_string(v);
    return last == "1" ? t.substr(0, sp) : t.substr(0, sp + 1) + last;
}

using Fail = std::function<void(int, std::string)>;

// Every entry of a party falls on one weekend, Friday to Sunday.
void checkPartyWeekends(const ReleaseDb& db, const Fail& fail) {
    struct First {
        const Release* release;
        int friday;
    };
    // The first entry with a usable day sets the party's weekend, in the order of the groups and
    // their releases. The key is the party's name, so a party held in two years needs two names.
    std::map<std::string, First> parties;
    for (const Group& g : db.groups)
        for (const Release& r : g.releases) {
            if (r.party.empty()) continue;
            const int wd = weekday(r.date);
            // Friday to Sunday are 4 to 6. An entry on another day is reported and passed over, so
            // it cannot set the weekend the others are measured by.
            if (wd < 4) {
                fail(r.sourceLine, r.party + " entry dated " + isoDate(r.date) + ", a " + kWeekdays[wd] +
                                       ": a party runs from Friday to Sunday");
                continue;
            }
            // Each day of a weekend leads back to the same Friday: a Sunday is 6 and steps back
            // two days. Day numbers keep this right across the end of a month or year.
            const int friday = dayNumber(r.date) - (wd - 4);
            const auto [it, fresh] = parties.try_emplace(r.party, First{&r, friday});
            if (!fresh && it->second.friday != friday)
                fail(r.sourceLine, r.party + " entry dated " + isoDate(r.date) + ", another weekend than its entry at line " +
                                       std::to_string(it->second.release->sourceLine) + " (" +
                                       isoDate(it->second.release->date) + "): a party has one weekend");
        }
}

// A competition is one kind at one party, or one named competition ("wild"). Its places lie within its number
// of entries, and where results were published (any entry placed) the
// podium is complete: 1st, 2nd and 3rd, as far as there are entries, a
// shared place standing in for the places it covers (1, 2, 2 has no 3rd).
void checkCompetitions(const ReleaseDb& db, const Fail& fail) {
    struct Competition {
        std::vector<const Release*> entries;
    };
    // Keyed by party and competition name, so unnamed entries of one kind at one party compete
    // with each other.
    std::map<std::pair<std::string, std::string>, Competition> competitions;
    for (const Group& g : db.groups)
        for (const Release& r : g.releases)
            if (!r.party.empty()) competitions[{r.party, competitionName(r)}].entries.push_back(&r);
    for (const auto& [key, c] : competitions) {
        const std::string name = key.second + " competition of " + key.first;
        const int n = static_cast<int>(c.entries.size());
        std::vector<int> places;
        const Release* first = c.entries.front();
        for (const Release* r : c.entries) {
            // The problem of an incomplete podium is placed at the competition's earliest line,
            // whichever group that entry belongs to.
            if (r->sourceLine < first->sourceLine) first = r;
            if (r->placing == 0) continue;
            places.push_back(r->placing);
            // The limit counts the entries without a placing too, so n is the size of the field as
            // listed.
            if (r->placing > n)
                fail(r->sourceLine, "placed " + ordinal(r->placing) + " in the " + name + ", which has " +
                                        std::to_string(n) + (n == 1 ? " entry" : " entries"));
        }
        if (places.empty()) continue;
        // With two entries the podium ends at second place, and with one at first.
        for (int p = 1; p <= std::min(3, n); ++p) {
            // Counts the places better than p. For 1, 2, 2 third place has 3 above it and is
            // covered; for 1 and 3 among three entries second place has just 1 above it and is
            // reported.
            const int above = static_cast<int>(std::count_if(places.begin(), places.end(), [&](int q) { return q < p; }));
            const bool held = std::find(places.begin(), places.end(), p) != places.end();
            if (!held && above < p) {
                fail(first->sourceLine, "the " + name + " has results but no " + ordinal(p) +
                                            " place: give the whole podium or no placings at all");
                break;
            }
        }
    }
}

// A tool and all its versions belong to one group.
void checkToolOwners(const ReleaseDb& db, const Fail& fail) {
    struct Owner {
        const Group* group;
        const Release* release;
    };
    std::map<std::string, Owner> owners;
    for (const Group& g : db.groups)
        for (const Release& r : g.releases) {
            if (r.kind != Kind::Tool) continue;
            // The first version met sets the owner. Groups are compared by address, which holds
            // because db does not change during the check.
            const auto [it, fresh] = owners.try_emplace(toolName(r.title), Owner{&g, &r});
            if (!fresh && it->second.group != &g)
                fail(r.sourceLine, "the tool \"" + r.title + "\" is " + it->second.group->name + "'s (\"" +
                                       it->second.release->title + "\", line " +
                                       std::to_string(it->second.release->sourceLine) +
                                       "): a tool and its versions have one owner");
        }
}

// No release twice: not within a group under two spellings, not under two
// groups on the same day.
void checkDuplicates(const ReleaseDb& db, const Fail& fail) {
    std::map<std::string, const Release*> sameDay;
    for (const Group& g : db.groups) {
        std::map<std::string, const Release*> titles;
        for (const Release& r : g.releases) {
            // Within a group the date plays no part, so the same title in two different years is
            // still a repeat.
            const std::string key = sameTitleKey(r.title);
            const auto [it, fresh] = titles.try_emplace(key, &r);
            if (!fresh) {
                fail(r.sourceLine, "\"" + r.title + "\" repeats \"" + it->second->title + "\" of " + g.name + " (line " +
                                       std::to_string(it->second->sourceLine) + ")");
                // Passed over so that one repeat is not reported a second time by the test for the
                // same day.
                continue;
            }
            // The | parts title from date without confusion, since release lines are split at it
            // and no title can hold one.
            const auto [day, freshDay] = sameDay.try_emplace(key + "|" + isoDate(r.date), &r);
            if (!freshDay)
                fail(r.sourceLine, "\"" + r.title + "\" of " + isoDate(r.date) + " is listed at line " +
                                       std::to_string(day->second->sourceLine) +
                                       " already: a release belongs to one group");
        }
    }
}

// The words of a title, lower case, without the punctuation around them.
std::vector<std::string> titleWords(std::string_view title) {
    // Bytes above 127 count as letters, so an accented letter at the edge of a word is not cut off
    // as punctuation. Capitals are missing because lower has run before the test.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c & 0x80); };
    std::vector<std::string> words;
    for (std::string_view w : split(title, ' ')) {
        std::string l = lower(w);
        while (!l.empty() && !letter(l.back())) l.pop_back();
        while (!l.empty() && !letter(l.front())) l.erase(l.begin());
        if (!l.empty()) words.push_back(l);
    }
    return words;
}

bool isNumber(std::string_view w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

// A plural made by adding "s" to a word that already ends in s, x, z or sh:
// "Equinoxs", "Lynxs", "Lenss", "Wirelesss", "Choruss". Words that really end
// in a double s keep a vowel before it ("Glass", "Moss"), and the "-uss" ones
// are short ("Fuss", "Truss") or German after an l or n ("Schluss", "Genuss");
// the broken ones are Latin words in -us of two syllables or more.
bool isBrokenPlural(const std::string& w) {
    const std::size_t n = w.size();
    if (n < 4 || w.back() != 's') return false;
    auto endsWith = [&](const char* tail) {
        const std::size_t k = std::char_traits<char>::length(tail);
        return n >= k && w.compare(n - k, k, tail) == 0;
    };
    // Endings that are enough by themselves: "lynxs" stops here, and so does "wirelesss".
    if (endsWith("xs") || endsWith("zs") || endsWith("shs") || endsWith("sss")) return true;
    if (!endsWith("ss")) return false;
    const char before = w[n - 3];
    if (before >= 'a' && before <= 'z' && !isVowel(before)) return true;  // "lenss"
    // "Choruss" goes on, with u before the double s, seven letters and an r before the u. "Truss"
    // is too short, and "schluss" has an l before the u.
    if (before != 'u' || n < 6 || std::string_view("rtcmdpvg").find(w[n - 4]) == std::string_view::npos) return false;
    int syllables = 0;  // vowel groups before the -us
    // Looks at the letters before the last four, so "choruss" gives c, h, o with one vowel group,
    // which is enough. Neighbouring vowels count as one group.
    for (std::size_t i = 0; i + 4 < n; ++i)
        if (isVowel(w[i]) && (i == 0 || !isVowel(w[i - 1]))) ++syllables;
    return syllables >= 1;
}

// Titles that no release list of a scene holds: one named after a group
// ("Kiln" by anybody, "Kiln 2"), a sequel number after a number
// ("Dragonfly 7 2"), a broken plural.
void checkTitles(const ReleaseDb& db, const Fail& fail) {
    std::map<std::string, const Group*> groupNames;
    // Of two groups whose names differ in case alone, the first is kept and named in the message.
    for (const Group& g : db.groups) groupNames.emplace(lower(g.name), &g);
    for (const Group& g : db.groups)
        for (const Release& r : g.releases) {
            std::string key = sameTitleKey(r.title);
            const std::size_t sp = key.rfind(' ');
            // "Kiln II" is already "kiln 2" here, so cutting the number catches it along with
            // "Kiln 2" and plain "Kiln".
            if (sp != std::string::npos && isNumber(std::string_view(key).substr(sp + 1))) key.resize(sp);
            if (const auto it = groupNames.find(key); it != groupNames.end())
                fail(r.sourceLine, "\"" + r.title + "\" is named after the group " + it->second->name +
                                       " (line " + std::to_string(it->second->sourceLine) +
                                       "): a release list would read it as the group");
            const auto words = titleWords(r.title);
            // Three words are needed, so a title of nothing but two numbers passes. Roman numerals
            // are not read as numbers here, so "Dragonfly 7 II" passes too.
            if (words.size() >= 3 && isNumber(words[words.size() - 1]) && isNumber(words[words.size() - 2]))
                fail(r.sourceLine, "\"" + r.title + "\" ends in two numbers: a sequel of a numbered title takes "
                                                      "the next number or a roman numeral");
            for (const std::string& w : words)
                if (isBrokenPlural(w))
                    fail(r.sourceLine, "\"" + r.title + "\": \"" + w +
                                           "\" is not a plural (a word ending in s, x, z or sh takes -es)");
        }
}

// How many months month (y, m) lies before the month of date d.
int monthsBefore(const Date& d, int y, int m) { return (d.year - y) * 12 + (d.month - m); }

// A placing that two or more entries of one competition hold is shared.
void markSharedPlaces(ReleaseDb& db) {
    // Counted in full before the first release is marked, because an entry can share its place
    // with one of a later group.
    std::map<std::tuple<std::string, std::string, int>, int> held;
    for (const Group& g : db.groups)
        for (const Release& r : g.releases)
            if (!r.party.empty() && r.placing > 0) ++held[{r.party, competitionName(r), r.placing}];
    for (Group& g : db.groups)
        for (Release& r : g.releases)
            r.shared = !r.party.empty() && r.placing > 0 && held[{r.party, competitionName(r), r.placing}] > 1;
}

}  // namespace

// The second test in each line keeps 11, 12 and 13 at "th", also in 111, while 21 gets "st".
std::string ordinal(int p) {
    const char* suffix = "th";
    if (p % 10 == 1 && p % 100 != 11) suffix = "st";
    if (p % 10 == 2 && p % 100 != 12) suffix = "nd";
    if (p % 10 == 3 && p % 100 != 13) suffix = "rd";
    return std::to_string(p) + suffix;
}

// Years are counted from March, which puts the leap day at their end. 1970-01-01 falls in year
// 1969: era 4, year 369 of it, day 306, so 584388 + 135080 - 719468 = 0.
int dayNumber(const Date& d) {
    // Days from civil: the proleptic Gregorian calendar, 1970-01-01 = 0.
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    // Division cuts towards zero, so years below 0 are shifted first to round down to their era.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int weekday(const Date& d) {
    const int n = dayNumber(d);  // 1970-01-01 was a Thursday
    // The remainder is negative before 1970, which the 7 makes up for, and the 3 puts day 0 on
    // Thursday. For 1969-12-31, n is -1 and the result 2, a Wednesday.
    return ((n % 7) + 7 + 3) % 7;
}

// The month must be 1 to 12, as it is used as an index without a test; entry 0 is a filler.
int daysInMonth(int year, int month) {
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month];
}

Date nextMonthDay(const Date& d) {
    Date next{d.month == 12 ? d.year + 1 : d.year, d.month % 12 + 1, d.day};
    // Cuts the day to the length of the new month: 31 January 2010 gives 28 February 2010.
    next.day = std::min(next.day, daysInMonth(next.year, next.month));
    return next;
}

std::string isoDate(const Date& d) {
    char buf[16];
    // The remainders hold the fields of a parsed date to their widths, so ten characters and the
    // closing null fit the buffer.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
    return buf;
}

std::string dmyDate(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day % 100, d.month % 100, d.year % 10000);
    return buf;
}

// Relies on one issue a month. If issue 42 is of May 2010, March 2010 lies two months back, so
// issue 40 is looked up among the past ones. When it is not listed, date stays as it was.
bool printedDate(const ReleaseDb& db, int y, int m, Date& date) {
    const int back = monthsBefore(db.issueDate, y, m);
    const int number = db.issue - back;
    if (back == 0) date = db.issueDate;
    else if (number == db.previousIssue) date = db.previousDate;
    else {
        const auto it = std::find_if(db.past.begin(), db.past.end(),
                                     [&](const PrintedIssue& p) { return p.number == number; });
        if (it == db.past.end()) return false;
        date = it->date;
    }
    return true;
}

// An issue listed without printed charts gives nullptr just as an unknown number does. The pointer
// leads into db.past, so it holds until that list changes.
const PrintedIssue* printedCharts(const ReleaseDb& db, int number) {
    for (const PrintedIssue& p : db.past)
        if (p.number == number) return p.printed ? &p : nullptr;
    return nullptr;
}

int basePoints(Kind kind) {
    switch (kind) {
        case Kind::Demo: return 12;
        case Kind::Intro: return 8;
        case Kind::MusicDisk: return 6;
        case Kind::Graphics: return 4;
        case Kind::Diskmag: return 4;
        case Kind::Tool: return 3;
    }
    return 0;
}

// The name that checkCompetitions and markSharedPlaces group entries by, so both see the same
// competitions.
std::string competitionName(const Release& r) { return r.competition.empty() ? kindName(r.kind) : r.competition; }

// A placing of 0 means unplaced and earns nothing, like fourth place and below.
int placingBonus(int placing) { return placing == 1 ? 8 : placing == 2 ? 5 : placing == 3 ? 3 : 0; }

// A demo that wins at a party gets 12 + 8 = 20 points, and one released without a party gets 12.
int releasePoints(const Release& r) { return basePoints(r.kind) + (r.party.empty() ? 0 : placingBonus(r.placing)); }

const char* kindName(Kind kind) {
    // Indexed by the value of the Kind, so the words must follow the order of its enumerators,
    // here and in kindPlural.
    static const char* const names[] = {"demo", "intro", "music disk", "graphics", "diskmag", "tool"};
    return names[static_cast<int>(kind)];
}

const char* kindPlural(Kind kind) {
    static const char* const names[] = {"demos", "intros", "music disks", "graphics", "diskmags", "tools"};
    return names[static_cast<int>(kind)];
}

const char* monthName(int month) {
    static const char* const names[] = {"",        "January",  "February", "March",  "April",
                                        "May",     "June",     "July",     "August", "September",
                                        "October", "November", "December"};
    // A month out of range gives an empty text instead of a read past the array.
    return month >= 1 && month <= 12 ? names[month] : "";
}

namespace {

// The database read line by line: each kind of line is a step of its own;
// every problem is noted and the reading goes on.
class DbReader {
public:
    // The file name, database and problem list are kept as references and must outlive the reader.
    DbReader(const std::string& file, ReleaseDb& db, source::Problems& problems)
        : file_(file), db_(db), problems_(problems) {}

    void line(int lineNo, std::string_view l) {
        lineNo_ = lineNo;
        // Chart rows are tested first because they hold a | as well and would otherwise be taken
        // for releases. They return before printing_ is reset, so several can follow each other,
        // while a line of another sort ends the run.
        for (int k = 0; k < kPrintedCharts; ++k)
            if (l.rfind(std::string(kPrintedChartNames[k]) + " |", 0) == 0) return printedRow(k, l);
        printing_ = -1;
        if (l.rfind("issue ", 0) == 0 || l.rfind("previous ", 0) == 0) issueLine(l);
        else if (l.rfind("past ", 0) == 0) pastLine(l);
        else if (l.rfind("start ", 0) == 0) startLine(l);
        else if (l.rfind("group ", 0) == 0) groupLine(l);
        else if (l.rfind("members ", 0) == 0 || l.rfind("former ", 0) == 0) membersLine(l);
        else if (l.find('|') != std::string_view::npos) releaseLine(l);
        else fail("unrecognised line (expected issue, previous, past, start, group, members or a release)");
    }

private:
    void fail(std::string message) { problems_.add({file_, lineNo_}, std::move(message)); }

    // "issue NUMBER DATE" or "previous NUMBER DATE"
    void issueLine(std::string_view l) {
        const auto words = split(l, ' ');
        int number = 0;
        Date d;
        // The words are split at single spaces, so a doubled space gives an empty extra word and
        // the line is refused.
        if (words.size() != 3 || !parseInt(words[1], number) || !parseDate(words[2], d))
            return fail("expected \"" + std::string(words[0]) + " NUMBER YYYY-MM-DD\"");
        if (words[0] == "issue") db_.issue = number, db_.issueDate = d;
        else db_.previousIssue = number, db_.previousDate = d;
    }

    // "past NUMBER DATE [printed]"
    void pastLine(std::string_view l) {
        const auto words = split(l, ' ');
        PrintedIssue p;
        p.sourceLine = lineNo_;
        // Four words are accepted when the last is "printed"; otherwise printed stays false and
        // the count of words fails the line.
        p.printed = words.size() == 4 && words[3] == "printed";
        if ((words.size() != 3 && !p.printed) || !parseInt(words[1], p.number) || p.number < 1 ||
            !parseDate(words[2], p.date))
            return fail("expected \"past NUMBER YYYY-MM-DD\" or \"past NUMBER YYYY-MM-DD printed\"");
        // A second date for an issue is reported but still added, so that chart rows under it have
        // a place to go.
        for (const PrintedIssue& other : db_.past)
            if (other.number == p.number)
                fail("issue " + std::to_string(p.number) + " already dated at line " + std::to_string(other.sourceLine));
        // Taken before the entry is added, when the size is the index it will get. An index stays
        // right when the list grows and moves, as a pointer would not.
        if (p.printed) printing_ = static_cast<int>(db_.past.size());
        db_.past.push_back(p);
    }

    // "monthly | NAME | POINTS | COUNT" (or yearly, alltime) under a printed past line
    void printedRow(int chart, std::string_view l) {
        if (printing_ < 0) return fail("a printed chart row belongs under a \"past NUMBER DATE printed\" line");
        const auto f = split(l, '|');
        PrintedRow row;
        row.sourceLine = lineNo_;
        if (f.size() != 4 || !parseInt(f[2], row.points) || row.points < 1 || row.points > 99999 ||
            !parseInt(f[3], row.count) || row.count < 1 || row.count > 9999)
            return fail("a printed chart row is " + std::string(kPrintedChartNames[chart]) + " | GROUP | POINTS | RELEASES");
        row.name = std::string(f[1]);
        if (row.name.empty() || row.name.size() > kMaxGroupName)
            return fail("group name must be 1 to " + std::to_string(kMaxGroupName) + " characters");
        auto& rows = db_.past[static_cast<std::size_t>(printing_)].charts[chart];
        for (const PrintedRow& other : rows)
            if (other.name == row.name)
                return fail("\"" + row.name + "\" is already in this chart at line " + std::to_string(other.sourceLine));
        // A most of 0 stands for a chart without a limit. The test comes before the row is added,
        // so the list can reach the limit but not pass it.
        if (kPrintedChartMost[chart] != 0 && rows.size() == kPrintedChartMost[chart])
            return fail("the " + std::string(kPrintedChartNames[chart]) + " chart prints at most " +
                        std::to_string(kPrintedChartMost[chart]) + " rows");
        rows.push_back(std::move(row));
    }

    void startLine(std::string_view l) {
        // The date goes straight into the database. One refused for its day has stored its year
        // already, so the message about a missing start line does not come on top.
        if (!parseDate(l.substr(6), db_.start)) fail("expected \"start YYYY-MM-DD\"");
    }

    void groupLine(std::string_view l) {
        Group g;
        g.name = std::string(trim(l.substr(6)));
        g.sourceLine = lineNo_;
        if (g.name.empty() || g.name.size() > kMaxGroupName)
            return fail("group name must be 1 to " + std::to_string(kMaxGroupName) + " characters");
        // A repeated name is reported but the group is still added, so the lines under it do not
        // fall to the group before.
        for (const Group& other : db_.groups)
            if (other.name == g.name)
                fail("group \"" + g.name + "\" already defined at line " + std::to_string(other.sourceLine));
        db_.groups.push_back(std::move(g));
    }

    // "members A, B" or "former C, D"
    void membersLine(std::string_view l) {
        // The first letter is enough, since line sends just "members " and "former " here. The 8
        // and 7 below are the lengths of those words with their space.
        const bool current = l[0] == 'm';
        if (db_.groups.empty()) return fail(std::string(current ? "members" : "former members") + " before the first group");
        Group& g = db_.groups.back();
        for (auto m : split(l.substr(current ? 8 : 7), ',')) {
            // Lets a closing or doubled comma pass without a problem.
            if (m.empty()) continue;
            if (m.size() > kMaxHandle) {
                fail("handle \"" + std::string(m) + "\" is longer than " + std::to_string(kMaxHandle) + " characters");
                continue;
            }
            // Both lists are searched, so nobody can be a current and a former member of one group
            // at once.
            const bool twice = std::find(g.members.begin(), g.members.end(), m) != g.members.end() ||
                               std::find(g.former.begin(), g.former.end(), m) != g.former.end();
            if (twice) fail("\"" + std::string(m) + "\" is listed twice for " + g.name);
            else (current ? g.members : g.former).emplace_back(m);
        }
    }

    // "DATE | KIND | TITLE [| PARTY [| PLACING [| COMPETITION]]]"
    void releaseLine(std::string_view l) {
        if (db_.groups.empty()) return fail("release before the first group");
        const auto f = split(l, '|');
        Release r;
        r.sourceLine = lineNo_;
        if (f.size() < 3 || f.size() > 6) return fail("a release is DATE | KIND | TITLE [| PARTY [| PLACING [| COMPETITION]]]");
        if (!parseDate(f[0], r.date)) return fail("bad date \"" + std::string(f[0]) + "\" (YYYY-MM-DD)");
        if (!parseKind(f[1], r.kind))
            return fail("unknown release kind \"" + std::string(f[1]) + "\" (demo, intro, musicdisk, graphics, diskmag, tool)");
        r.title = std::string(f[2]);
        if (r.title.empty() || r.title.size() > kMaxTitle)
            return fail("release title must be 1 to " + std::to_string(kMaxTitle) + " characters");
        if (f.size() >= 4) {
            r.party = std::string(f[3]);
            if (r.party.empty() || r.party.size() > kMaxParty)
                return fail("party name must be 1 to " + std::to_string(kMaxParty) + " characters");
        }
        // An empty placing is accepted when a competition follows it: "PARTY | | wild" leaves the
        // placing at 0. With five fields an empty one is refused.
        const bool unplaced = f.size() == 6 && f[4].empty();
        if (f.size() >= 5 && !unplaced && (!parseInt(f[4], r.placing) || r.placing < 1 || r.placing > 99))
            return fail("placing must be a number 1 to 99");
        if (f.size() == 6 && !competition(f[5], r)) return;
        // Added after the last test, so a refused line leaves no half-filled release in the group.
        db_.groups.back().releases.push_back(std::move(r));
    }

    // A named competition: lower-case words, not the kind's own unless it is
    // another kind's.
    bool competition(std::string_view name, Release& r) {
        r.competition = std::string(name);
        Kind named;
        // The second half accepts "music disk", which parseKind does not know. The variable named
        // has a value just when kindWord is true, so it must not be read otherwise.
        const bool kindWord = parseKind(r.competition, named) ||
                              (r.competition == kindName(Kind::MusicDisk) && (named = Kind::MusicDisk, true));
        // At least one letter is needed, so "4k" passes while "64" and an empty name do not.
        const bool word = std::all_of(r.competition.begin(), r.competition.end(), [](char c) {
                              return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
                          }) && std::any_of(r.competition.begin(), r.competition.end(),
                                            [](char c) { return c >= 'a' && c <= 'z'; });
        if (!word || r.competition.size() > kMaxCompetition) {
            fail("competition name must be 1 to " + std::to_string(kMaxCompetition) +
                 " lower-case letters and digits (\"wild\", \"4k\")");
            return false;
        }
        if (kindWord && named != r.kind) {
            fail("a " + std::string(kindName(r.kind)) + " in the " + r.competition +
                 " competition: name the competition only when it is not the kind's own");
            return false;
        }
        // The kind's own word is dropped, so a demo entered under "demo" and one with no
        // competition given fall into the same one.
        if (kindWord) r.competition.clear();
        return true;
    }

    const std::string& file_;
    ReleaseDb& db_;
    source::Problems& problems_;
    int lineNo_ = 0;
    int printing_ = -1;  // the printed past issue whose rows may follow, as an index of db_.past
};

// The issue lines present, the issues' dates in order, every release within
// the charts' range.
void checkDates(const ReleaseDb& db, const Fail& fail) {
    if (db.previousDate.key() >= db.issueDate.key()) fail(0, "the previous issue must be older than this one");
    // Each issue is released within its own month, one month after the one
    // before it.
    for (const PrintedIssue& p : db.past) {
        // If issue 42 is of May 2010, issue 36 lies 6 months back: month 5 - 6 = -1 is lifted to
        // 11 and the year falls to 2009, so November 2009 is expected.
        const int back = db.issue - p.number;
        int y = db.issueDate.year, m = db.issueDate.month - back;
        while (m < 1) m += 12, --y;
        // The previous issue may have a past line too, if the dates agree. parseReleaseDb takes it
        // from there when no previous line is given.
        if (p.number == db.previousIssue && p.date.key() == db.previousDate.key()) continue;
        if (p.number >= db.previousIssue)
            fail(p.sourceLine, "a past issue is older than the previous one, " + std::to_string(db.previousIssue));
        else if (p.date.year != y || p.date.month != m)
            fail(p.sourceLine, "issue " + std::to_string(p.number) + " carries the chart of " + monthName(m) + " " +
                                   std::to_string(y) + " and is released in that month");
    }
    for (const Group& g : db.groups) {
        if (g.releases.empty()) fail(g.sourceLine, "group \"" + g.name + "\" has no releases");
        // Both ends belong to the range, so a release on the start date or on the issue's own date
        // is accepted.
        for (const Release& r : g.releases)
            if (r.date.key() < db.start.key() || r.date.key() > db.issueDate.key())
                fail(r.sourceLine, "release dated outside the charts' range (start to this issue's date)");
    }
}

}  // namespace

// The database is emptied first, and on failure it keeps whatever was read, so callers must go by
// the result.
bool parseReleaseDb(const std::string& file, std::string_view text, ReleaseDb& db, source::Problems& problems) {
    db = ReleaseDb{};
    const std::size_t before = problems.size();
    const Fail fail = [&](int line, std::string message) { problems.add({file, line}, std::move(message)); };
    DbReader reader(file, db, problems);
    forEachEntry(file, text, problems, [&](int lineNo, std::string_view l) { reader.line(lineNo, l); });
    if (db.issue == 0) fail(0, "missing \"issue NUMBER DATE\" line");
    // A number of 0 stands for a line not given. Without the issue's own number there is nothing
    // to count back from, so that case is left to the message above.
    if (db.previousIssue == 0 && db.issue > 0) {
        // No previous line: the past line of the issue before this one.
        for (const PrintedIssue& p : db.past)
            if (p.number == db.issue - 1) db.previousIssue = p.number, db.previousDate = p.date;
        if (db.previousIssue == 0)
            fail(0, "missing the previous issue: a line \"past " + std::to_string(db.issue - 1) +
                        " YYYY-MM-DD\" (or \"previous " + std::to_string(db.issue - 1) + " YYYY-MM-DD\")");
    }
    if (db.start.year == 0) fail(0, "missing \"start DATE\" line");
    // Without the issue, previous and start lines these comparisons would run against empty dates
    // and report every release or past issue for the wrong reason.
    if (problems.size() == before) checkDates(db, fail);
    if (problems.size() == before) {
        // What a real scene's list cannot hold, in the order of the lines.
        checkPartyWeekends(db, fail);
        checkCompetitions(db, fail);
        checkToolOwners(db, fail);
        checkDuplicates(db, fail);
        checkTitles(db, fail);
        // Sorts just the problems added by this parse. The sort is stable, so several problems of
        // one line keep the order of the checks.
        std::stable_sort(problems.begin() + static_cast<std::ptrdiff_t>(before), problems.end(),
                         [](const source::Problem& a, const source::Problem& b) { return a.line < b.line; });
    }
    if (problems.size() == before) markSharedPlaces(db);
    return problems.size() == before;
}

}  // namespace issue
