/*
 * Builds the next issue's folder from a finished one, holding every file in memory until the whole
 * has passed the build's own checks. makeNextIssue first checks the old issue, then moves its
 * database on a month with nextDatabase and fills the slots from the templates, from musicPage or
 * from the old articles. The new database has to be parsed before the copied articles are
 * rewrapped, because their line widths depend on the new issue's keys. Only after checkNextIssue
 * accepts the result are folders made and files written, and a failure there removes the folders
 * again.
 */
#include "tools/issuegen/new_issue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "issue/edition/charts.h"
#include "issue/edition/file_source.h"
#include "issue/edition/generate.h"
#include "issue/edition/issuekeys.h"
#include "issue/edition/text.h"
#include "source/cp437.h"
#include "tools/artgen/intro_font.h"
#include "tools/source/source.h"

namespace issuegen {

using namespace issue;

namespace fs = std::filesystem;

namespace {

// What each prose article is for, in the magazine's markup: the editor
// writes over it. Slots 16 and 18 share the interview.
const char* const kProse[kSlotCount + 1] = {
    nullptr,
    nullptr,  // 1: the monthly chart, computed
    R"(

%heading THE MONTH: {issue.month:caps} {issue.year}
%style 3 1
This page is the month in words, at most thirty lines: the parties of
{issue.month} and who won them, the group of the month and how it got there,
the runner-up, the surprise, the first release of a new group. Every figure
you quote is on the Monthly Chart, worked out from db/releases.txt: add the
releases there first, and the chart, the group of the month and the stats
follow.
%style
%rule 8
%center {3}The full table is the Monthly Chart; the winners' page is Group Of The Month.
%end
)",
    nullptr,  // 3: group of the month, computed
    nullptr,  // 4: group release stats, computed
    nullptr,  // 5: yearly stats, computed
    R"(

%heading THE YEAR SO FAR: {issue.year}
%style 3 1
The Yearly Stats in words: who leads {issue.year} after the releases up to
{issue.day} {issue.month}, who climbed since issue {previous.number}, who fell, and what the
parties still to come can change. Quote the figures of the Yearly Stats.
%style

%heading AT THE TOP
%style 3 1
The leaders and their points, and how they got them.
%style

%heading THE CLIMBERS
%style 3 1
The groups that moved up, and the releases that moved them.
%style

%heading STILL TO COME
%style 3 1
The parties of the rest of the year, and who is expected there.
%style
%# This page scrolls: it needs more than 33 lines and ends on an empty one.
%# The empty lines below keep it so until the text does; remove them then.
%blank 10
%rule 8
%center {3}The full table is the Yearly Stats; every year's leader is Group Of The Year.

%end
)",
    nullptr,  // 7: group of the year, computed
    nullptr,  // 8: alltime stats, computed
    R"(

%heading THE ALLTIME STATS IN WORDS
%center {3}Every release since the charts began, up to {issue.day} {issue.month} {issue.year}
%style 3 1
The Alltime Stats move slowly: say what moved all the same, who is new in
the list, and who passed whom since issue {previous.number}.
%style

%heading AT THE TOP
%style 3 1
The leaders of all time, their points, their best years.
%style

%heading FURTHER DOWN
%style 3 1
The groups that climbed, came back or went quiet.
%style

%heading THE LONG VIEW
%style 3 1
What the scene looks like since the charts began: the parties, the kinds,
the years.
%style
%# This page scrolls: it needs more than 33 lines and ends on an empty one.
%# The empty lines below keep it so until the text does; remove them then.
%blank 10
%rule 8
%center {3}The full table is the Alltime Stats; every release is in Group Release Stats.

%end
)",
    nullptr,  // 10: help, carried over
    R"(

%heading THIS ISSUE'S EDITORIAL
%center {D}Issue {issue.number} {3}-{D} {issue.month} {issue.year} {3}-{D} released {issue.date}
%rule 8

{M}Hello and welcome{} to issue {issue.number} of THE QUORVELINE CHARTS.
%style 3 1
The editorial goes here: a greeting, what is new in the magazine, the month
in brief with a pointer to the charts, what the letters page argues about,
and a word for the parties to come.
%style

%heading THE MONTH IN BRIEF
%style 3 1
Two or three lines on the month, pointing to the Monthly Chart.
%style

%heading IN THIS ISSUE
%style 3 1
What the reader will find behind the menu this time.
%style

%heading SEE YOU
%style 3 1
The next issue, the next party, and how to write to us.
%style

%# This page scrolls: it needs more than 33 lines and ends on an empty one.
%# The empty lines below keep it so until the text does; remove them then.
%blank 10
%right {D}The editor{}, for THE QUORVELINE CHARTS staff

%end
)",
    nullptr,  // 12: rules, carried over
    nullptr,  // 13: credits, carried over
    R"(

%heading LETTERS TO THE EDITOR
%center {3}From the mailbox and the board
%rule 8

{D}A reader writes:{}
%style 3 1
Each letter goes here under its writer's name, as it was sent (spelling
included), with the editor's answer below it.
%style

{D}The editor answers:{}
%style 3 1
One answer a letter, short; a correction to the charts goes into the
database, and the answer says so.
%style

{D}Another reader writes:{}
%style 3 1
Leave a line empty between the letters.
%style

{D}The editor answers:{}
%style 3 1
Letters that wait for a later issue are not lost, only queued.
%style

%# This page scrolls: it needs more than 33 lines and ends on an empty one.
%# The empty lines below keep it so until the text does; remove them then.
%blank 10
%rule 8
%center {3}Write to us: the letters thread of The Lantern Room, or the editor.

%end
)",
    nullptr,  // 15: music, written from the credits
    R"(

%heading INTERVIEW WITH YOU?
Got something to say about your group, your last release or the scene? Send
a few lines to the editor at The Lantern Room: the next interview is yours.
%end
)",
    R"(

%center {D}Article here
%center {3}This page is kept free for an article of a later issue.
%center {3}Want it to be yours? See "Interview with you?" in the menu.
%end
)",
    nullptr,  // 18: repeats 16
    nullptr,  // 19: stays empty, carried over
    nullptr,  // 20: as 17
};

// The computed articles, written afresh every month: their headings name
// the issue's days through the issue keys, the rows come from the database.
const char* const kComputed[kSlotCount + 1] = {
    nullptr,
    R"(

%heading THE MONTHLY CHART - {issue.month:caps} {issue.year}
%center {3}Every release dated 1 to {issue.day} {issue.month} {issue.year}, scored by the chart rules
%rule 8
{P}  #  GROUP                             POINTS       RELEASES           MOVE
%chart monthly
%rule 8
%center {7}up{3} better than {previous.month}  {4}down{3} worse  {P}same{3} no change  {M}back{3} not in its top 20
%center {3}Points: demo 12, intro 8, music disk 6, graphics or diskmag 4, tool 3
%center {3}Party placings add 8, 5 or 3. The Rules button has the whole story.
%pad 33
%end
)",
    nullptr,
    R"(

%title GROUP OF THE MONTH
%center {3}{issue.month} {issue.year}, from the Monthly Chart of this issue
%rule 8
%blank 1
%gotm winner
%blank 1
%style 3 1
%center Their releases this month:
%style
%gotm releases
%blank 1
%gotm runnerup
%gotm runnerupreleases
%heading PAST WINNERS
%gotm past 24
%heading HOW IT IS DECIDED
Group Of The Month is number one of the Monthly Chart: no jury, no vote.
The past winners stand as their own issues printed them, with what had
reached us by each release day. Ties go as the Rules say.

%end
)",
    R"(

%heading GROUP RELEASE STATS
%center {3}The twenty biggest groups of the Alltime Stats and everything they released
%rule 8
Every release in the database counts, newest first. The columns are the date,
the kind of release (with the competition where it was not the kind's own: a
4k or 64k intro, a wild entry), its title, the party it was entered at, its
placing in the competition and the points it scored. The lines under each
name sum it up: the group's members and former members, its place in the
Alltime Stats and in this year's chart, the kinds it released, its party
wins, and how busy it was in each year since the charts began.

{P}date       {G}kind       {1}title                        {S}party                {D}pos. {1}pts
%center {3}pos. is the placing in its competition; 1st to 3rd add 8, 5 and 3 points.
%center {3}"=2nd" is a shared place.

%groupstats 20
%center {3}The full list of groups is in the Alltime Stats.
%center {3}Missing a release? Write in before the next issue and we add it to the database.

%end
)",
    R"(

%heading THE YEARLY STATS - {issue.year} SO FAR
%center {3}Every release dated 1 January to {issue.day} {issue.month} {issue.year}
%rule 8
{P}  #  GROUP                             POINTS       RELEASES           MOVE
%chart yearly
%rule 8
%center {7}up{3} better than in issue {previous.number}   {4}down{3} worse   {P}same{3} no change
%center {M}back{3} not in the top 30 that issue {previous.number} printed
%style 3 1
A few lines on the year so far go here: who leads, who is level on points,
what the parties still to come can change.
%style
%pad 47
%end
)",
    nullptr,
    R"(

%title GROUP OF THE YEAR
%blank 1
%center {3}The number one of every yearly chart since the charts began
%blank 1
%goty
%blank 1
%center {3}{issue.year} is not over: the {M}so far{3} line is the leader of the Yearly Stats.
%center {3}Group Of The Year is decided by the final chart of the year in January.
%end
)",
    R"(

%heading THE ALLTIME STATS
%center {3}Every release since the charts began, up to {issue.day} {issue.month} {issue.year}
%center {3}Every group with at least one release is listed
%rule 8
{P}  #  GROUP                             POINTS       RELEASES           MOVE
%chart alltime
%rule 8
%center {7}up{3} better than in issue {previous.number}   {4}down{3} worse   {P}same{3} no change
%center {M}back{3} a group that was not in issue {previous.number}'s all-time list
If your group is missing or a release is filed under the wrong name, write
to us before the next issue: corrections go into the database, and the
database is what the charts are computed from. Groups that merged or split
keep their releases under the names they were released under.

%end
)",
};

// nextDatabase looks for this exact text at the end of what it has copied, to avoid writing the
// note twice. If the wording changes, a database that carries the old wording gets the new note as
// well.
constexpr const char* kIssueLineNote =
    "# This issue: its number and its release day. Change the day here when the\n"
    "# issue comes out on another one: the title, the intro, the Rules, the\n"
    "# Credits and every chart follow this line.\n";

// The music page: the songs of the credits, each title and composer on a
// line of its own, as the checks across slots want them.
std::string musicPage(const source::KeyValues& credits) {
    // The two leading newlines give the two empty lines an article must open with, as the view
    // clips its first two rows. The templates above start the same way.
    std::string page = "\n\n%heading THIS ISSUE'S MUSIC\n"
                       "%center {3}Four module songs for the reader, twelve SID tunes for the intro\n%rule 8\n\n"
                       "%style 3 1\nA few words on each song go here: who made it, how, and why it fits\n"
                       "the month. The ticker under the menu names the song that is playing.\n%style\n";
    // Doubles each opening brace so that a song name cannot start an inline code: "a{b" becomes
    // "a{{b". Moving on by 2 steps over both braces; a smaller step would find the inserted pair
    // again and not come to an end.
    auto escaped = [](std::string s) {
        for (std::size_t i = 0; (i = s.find('{', i)) != std::string::npos; i += 2) s.insert(i, "{");
        return s;
    };
    // The credits number their songs from song1 to song4. A missing title or composer only drops
    // its line; the heading and the space for the story stay.
    for (int n = 1; n <= 4; ++n) {
        const source::Entry* title = credits.find("song" + std::to_string(n) + ".title");
        const source::Entry* composer = credits.find("song" + std::to_string(n) + ".composer");
        page += "\n%heading MUSIC " + std::to_string(n) + "\n";
        if (title) page += "  {D}" + escaped(title->value) + "{}\n";
        if (composer) page += "  by {1}" + escaped(composer->value) + "{}\n";
        page += "%style 3 1\n  The song's story goes here.\n%style\n";
    }
    // With every title and composer present the page has 40 lines: 10 before the songs, 7 for each
    // song and 2 here. That is above the 33 a scrolling page must exceed, and the last line is
    // empty, as such a page needs. Shortening the text has to keep both true.
    return page + "%rule 8\n\n%end\n";
}

// The database moved on a month: the new issue line (with its note), the
// issue it was made from as a printed past issue with its three charts, a
// previous line turned into the past line it now is, older printed issues
// down to their monthly charts; the rest as written.
std::string nextDatabase(std::string_view text, const ReleaseDb& db) {
    // Built from the old database before any line is copied, because these rows must hold the
    // charts as the old issue showed them. The past line comes first and the rows under it belong
    // to it.
    std::string printed = "# Issue " + std::to_string(db.issue) +
                          " as printed: its day and its charts, which later corrections to\n"
                          "# the releases do not reprint (the yearly and all-time rows are kept\n"
                          "# for the movement words of the issue after it only).\n"
                          "past " + std::to_string(db.issue) + " " + isoDate(db.issueDate) + " printed\n";
    // k serves both as the ChartKind and as the index of the chart's name, so the two must list
    // the charts in the same order. Group names are held in CP437 and go back to UTF-8, the
    // encoding of the source files.
    for (int k = 0; k < kPrintedCharts; ++k)
        for (const ChartRow& row : issueChart(db, static_cast<ChartKind>(k)))
            printed += std::string(kPrintedChartNames[k]) + " | " + source::cp437ToUtf8(row.group->name) + " | " +
                       std::to_string(row.points) + " | " + std::to_string(row.count) + "\n";
    std::string out;
    std::size_t pos = 0;
    std::string_view line;
    while (nextLine(text, pos, line)) {
        // The trimmed view only serves to recognise a line; lines that are kept are copied from
        // the untrimmed one, so comments and spacing survive.
        const std::string_view l = trim(line);
        if (l.rfind("issue ", 0) == 0) {
            // The size test comes first because the subtraction would wrap around while out is
            // still shorter than the note. If the old file had the note above its issue line, it
            // has just been copied and is not added again.
            if (out.size() < std::string_view(kIssueLineNote).size() ||
                out.compare(out.size() - std::string_view(kIssueLineNote).size(), std::string::npos, kIssueLineNote) != 0)
                out += kIssueLineNote;
            // From issue 12 this writes an "issue 13" line followed by the "past 12" block. The
            // block goes straight to the output and so escapes the filter below, which drops
            // yearly and alltime rows found in the old text.
            out += "issue " + std::to_string(db.issue + 1) + " " + isoDate(nextMonthDay(db.issueDate)) + "\n\n" + printed;
            continue;
        }
        // An older issue's yearly and all-time rows: nothing reads them now.
        if (l.rfind("yearly |", 0) == 0 || l.rfind("alltime |", 0) == 0) continue;
        if (l.rfind("previous ", 0) == 0) {
            // The 9 characters cut off are the word "previous" and its space; the issue's number
            // and whatever follows it are kept.
            out += "\npast " + std::string(trim(l.substr(9))) + "\n";
            continue;
        }
        out += std::string(line) + "\n";
    }
    return out;
}

// The width of one source line as the reader shows it, with the issue keys
// filled in and the markup taken out; -1 when it does not read.
int shownWidth(const std::string& line, const Credits& keys) {
    // The keys must be filled in before parseInline runs, since a key such as {issue.month} is in
    // braces too and is not an inline code. Measuring the CP437 text counts one byte for each
    // column, where UTF-8 would count an accented letter twice.
    std::string cp437, text, colours, faces;
    source::Problems ignored;
    // Problems found here are dropped on purpose: this is only a measurement, and checkNextIssue
    // reads the same line again and reports them. The result of -1 is below every limit, so such a
    // line does not count as too wide.
    if (!source::utf8ToCp437(fillIssueKeys(line, keys), cp437, {}, ignored) ||
        !parseInline(cp437, '1', '1', text, colours, faces, {}, ignored))
        return -1;
    return static_cast<int>(text.size());
}

// The words of a text line, a run of markup kept whole ("{D}Quiet Engine{}"
// is one piece), so that no colour is split over two lines.
std::vector<std::string> pieces(std::string_view line) {
    std::vector<std::string> out;
    // Starts closed for each source line, matching parseInline, where a colour does not reach past
    // the end of its line.
    bool open = false;
    for (const std::string& w : source::words(line)) {
        // For "by {D}Quiet Engine{} now" the word "{D}Quiet" opens a run, "Engine{}" is joined to
        // it and closes it, and "now" stands alone, which makes three pieces. The words of a run
        // are joined by one space.
        if (open) out.back() += " " + w;
        else out.push_back(w);
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (w[i] != '{') continue;
            // A doubled brace is a literal one and neither opens nor closes a run, so both
            // characters are skipped.
            if (i + 1 < w.size() && w[i + 1] == '{') { ++i; continue; }
            const std::size_t close = w.find('}', i);
            if (close == std::string::npos) break;
            const std::string code = w.substr(i + 1, close - i - 1);
            // An empty code closes the run and a code of one character opens it. Longer codes, the
            // issue keys among them, leave the state as it is, so a plain {issue.month} does not
            // tie the following words to it.
            if (code.empty()) open = false;
            else if (code.size() == 1) open = true;
            i = close;
        }
    }
    return out;
}

// An article carried over whose text no longer fits once the new issue's
// keys are in ("September" where "May" was): each paragraph with a line too
// wide is wrapped again at its indentation, two columns to spare for a day
// of two digits. Everything else stays as written.
std::string rewrapForKeys(std::string_view text, const Credits& keys) {
    // The lines are collected first because a paragraph has to be measured to its end before any
    // of it is written.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    std::string_view l;
    while (nextLine(text, pos, l)) lines.emplace_back(l);
    std::string out;
    for (std::size_t i = 0; i < lines.size();) {
        // Directives, %# comments and lines starting with %% all begin with a percent sign, so
        // they end a paragraph and are copied unchanged, as empty lines are.
        const auto prose = [&](std::size_t k) { return !lines[k].empty() && lines[k][0] != '%'; };
        if (!prose(i)) {
            out += lines[i++] + "\n";
            continue;
        }
        // A change of indentation starts a new paragraph, so an indented block is not merged into
        // the text around it.
        const std::size_t indent = lines[i].find_first_not_of(' ');
        std::size_t end = i + 1;
        while (end < lines.size() && prose(end) && lines[end].find_first_not_of(' ') == indent) ++end;
        // One line over 80 columns is enough to rewrap the paragraph. If every line fits, even at
        // exactly 80, all of them are copied and the editor's line breaks stay.
        bool wide = false;
        for (std::size_t k = i; k < end; ++k) wide |= shownWidth(lines[k], keys) > kColumns;
        if (!wide) {
            for (; i < end; ++i) out += lines[i] + "\n";
            continue;
        }
        // From here the paragraph is rebuilt piece by piece, so its old line breaks are lost. A
        // line whose size equals the indentation holds no piece yet; both tests below rely on
        // that.
        std::string line(indent, ' ');
        for (std::size_t k = i; k < end; ++k)
            for (const std::string& w : pieces(lines[k])) {
                const std::string longer = line + (line.size() > indent ? " " : "") + w;
                // A line closes when the next piece would take it past 78 columns. The first piece
                // is placed whatever its width: one that is too long on its own gets a line to
                // itself, and no line of bare indentation is written before it.
                if (line.size() > indent && shownWidth(longer, keys) > kColumns - 2) {
                    out += line + "\n";
                    line = std::string(indent, ' ') + w;
                } else {
                    line = longer;
                }
            }
        // Writes the last line, which the loop leaves unfinished because it only writes a line
        // when a further piece does not fit.
        out += line + "\n";
        i = end;
    }
    return out;
}

// The new folder's files by their path inside it.
using Files = std::map<std::string, std::string>;

// The next issue checked as the build checks it, before anything is written.
bool checkNextIssue(const Files& files, const std::string& to, const IntroGlyphs& glyphs,
                    const FallbackCredits& fallback, source::Problems& problems) {
    // The source carries the target folder's name, so problems are reported under the paths the
    // files would have there although nothing is on disk.
    MemorySource next(to);
    for (const auto& [path, body] : files) next.add(path, body);
    // Declared before the issue and so destroyed after it, since the charts point into the
    // database. Both serve the check alone and are dropped when it returns.
    ReleaseDb db;
    auto issue = std::make_unique<Issue>();
    return generateIssue(next, SourceNames{}, glyphs, &fallback, db, *issue, problems);
}

// Whether a folder may take the new issue: absent, or an empty folder.
bool freshFolder(const std::string& to, source::Problems& problems) {
    std::error_code ec;
    // Asks about the path itself and does not follow a link, so a symbolic link is refused as not
    // being a folder, even when it leads to an empty one.
    const fs::file_status st = fs::symlink_status(to, ec);
    if (!fs::exists(st)) return true;
    if (!fs::is_directory(st))
        return problems.add({to, 0}, "exists and is not a folder; issuegen new writes into a new or empty folder");
    // On an error is_empty answers false, so a folder that cannot be listed ends up here as well;
    // ec then decides which of the two messages is given.
    if (!fs::is_empty(to, ec) || ec)
        return problems.add({to, 0}, ec ? "cannot list (" + ec.message() + ")"
                                        : "is not empty; issuegen new writes only into a new or empty folder, "
                                          "and never over an editor's work");
    return true;
}

}  // namespace

bool makeNextIssue(const NewIssuePaths& paths, source::Problems& problems) {
    // The caller's list may already hold problems, so the test before writing compares with this
    // count and not with zero.
    const std::size_t before = problems.size();
    IntroGlyphs glyphs;
    std::string fallbackText;
    if (!artgen::readIntroGlyphs(paths.introFont, glyphs, problems) ||
        !source::readText(paths.credits, fallbackText, problems))
        return false;
    const FallbackCredits fallback{fallbackText, paths.credits};
    const FolderSource from(paths.from);
    ReleaseDb db;
    auto issue = std::make_unique<Issue>();
    // Both folders are looked at before any real work, so a target that is already in use is
    // reported without first building the old issue.
    if (!freshFolder(paths.to, problems) || !from.checkRoot(problems)) return false;
    // The old issue must be clean because its parts are used below: its charts become the printed
    // rows, its slot file names are taken over and its credits supply the songs.
    if (!generateIssue(from, SourceNames{}, glyphs, &fallback, db, *issue, problems)) {
        problems.add({paths.from, 0}, "the issue does not pass its checks; the next one is made from a clean issue");
        return false;
    }

    // Everything the new folder holds, by its path inside it.
    Files files;
    std::string text;
    // The database is read again as text, since nextDatabase carries its lines over as written,
    // while db supplies the issue number, the day and the charts.
    if (!from.readText("db/releases.txt", text, problems)) return false;
    files["db/releases.txt"] = nextDatabase(text, db);
    for (const std::string name : {"fixed.txt", "db/history.md", "credits.txt"}) {
        // fixed.txt skips this test, so when it is missing the read below fails and the run ends
        // with a problem.
        if (name != "fixed.txt" && !from.exists(name)) continue;  // the notes and the credits are optional
        if (!from.readText(name, files[name], problems)) return false;
    }
    source::KeyValues songs;
    // The songs are taken from the credits the checked issue carries, so the music page names what
    // that issue was built with.
    if (!source::parseKeyValues(fallback.name, issue->credits, source::Separator::Equals, songs, problems)) return false;
    for (int s = 1; s <= kSlotCount; ++s) {
        // The file name comes from the old issue, so a slot keeps its name in the new folder.
        const std::string name = "slots/" + fs::path(issue->slots[s].file).filename().string();
        // A computed article goes before a prose one. Slot 18 takes the text of 16, which it has
        // to repeat, and slot 20 that of 17. What has no template is slot 15, written from the
        // songs, and slots 10, 12, 13 and 19, copied from the old issue.
        const char* fresh = kComputed[s] ? kComputed[s] : kProse[s == 18 ? 16 : s == 20 ? 17 : s];
        if (fresh) files[name] = fresh;
        else if (s == 15) files[name] = musicPage(songs);
        else if (!from.readText(name, files[name], problems)) return false;
    }
    // The articles carried over, wrapped again where the new issue's keys
    // make a line too wide.
    ReleaseDb next;
    // Parsed from the new text because the rewrapping needs the new issue's month, day and number,
    // which the old database cannot give.
    if (!parseReleaseDb(paths.to + "/db/releases.txt", files["db/releases.txt"], next, problems)) {
        problems.add({paths.to, 0}, "the next issue's database does not pass its checks (a fault of issuegen new)");
        return false;
    }
    // Picks the slots that were copied above, 10, 12, 13 and 19, by the same choice of template.
    // The two conditions must change together, or a template would be rewrapped or a copied
    // article missed.
    for (int s = 1; s <= kSlotCount; ++s)
        if (!kComputed[s] && !kProse[s == 18 ? 16 : s == 20 ? 17 : s] && s != 15) {
            std::string& body = files["slots/" + fs::path(issue->slots[s].file).filename().string()];
            body = rewrapForKeys(body, issueKeys(next));
        }
    // Covers the templates, the music page and the rewrapped articles together with the new
    // database. Returning here leaves the disk untouched, as no folder has been made yet.
    if (!checkNextIssue(files, paths.to, glyphs, fallback, problems)) {
        problems.add({paths.to, 0}, "the next issue made from " + paths.from +
                                        " does not pass its checks, nothing written (the lines named are as they would "
                                        "be in the new folder; an article carried over is mended in " + paths.from + ")");
        return false;
    }

    // The folders first, then every file at once; on a failure nothing
    // stays, the folders made for it included.
    std::vector<fs::path> made;
    std::error_code ec;
    // The target comes first because create_directory makes a single level: slots and db need it
    // in place, and its own parent folder has to exist already.
    for (const fs::path& dir : {fs::path(paths.to), fs::path(paths.to) / "slots", fs::path(paths.to) / "db"}) {
        // A folder that was there before is not put into made, so an empty target supplied by the
        // user is still there after a failure.
        if (fs::exists(dir, ec)) continue;
        if (!fs::create_directory(dir, ec)) {
            problems.add({dir.string(), 0}, "cannot make the folder (" + ec.message() + ")");
            break;
        }
        made.push_back(dir);
    }
    // A folder that could not be made has added a problem, so the count differs from before and no
    // file is written.
    bool landed = problems.size() == before;
    if (landed) {
        std::vector<std::pair<std::string, std::string>> outputs;
        // The map's paths are relative to the new folder; the target is put in front only here,
        // after the checks have used the short form.
        for (const auto& [path, body] : files) outputs.emplace_back(paths.to + "/" + path, body);
        landed = source::writeFiles(outputs, problems);
    }
    // Undone in reverse, because remove takes a folder only when it is empty: slots and db have to
    // go before the folder that holds them. Errors go into ec and are not reported, as the failure
    // itself already is.
    if (!landed)
        for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
    return landed;
}

}  // namespace issuegen
