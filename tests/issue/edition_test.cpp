// An issue folder read at run time: the repository's issue/ builds exactly
// the compiled-in tables; an edited paragraph changes exactly its lines;
// showing an edition rewrites the content and the viewer; a broken folder
// gives every problem with its place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "issue/content.h"
#include "issue/editions.h"
#include "issue/issue_data.h"
#include "issue/viewer.h"
#include "tests/issue/support.h"

using namespace issue;
namespace fs = std::filesystem;

namespace {

const std::string kRoot = QV_SOURCE_DIR;

// The repository's issue folder held in memory, as a dropped folder is.
MemorySource repositoryIssue() {
    MemorySource files("dropped");
    for (const auto& e : fs::directory_iterator(kRoot + "/issue/slots"))
        files.add("slots/" + e.path().filename().string(), fileText(e.path().string()));
    files.add("db/releases.txt", fileText(kRoot + "/issue/db/releases.txt"));
    files.add("fixed.txt", fileText(kRoot + "/issue/fixed.txt"));
    return files;
}

std::string_view at(const issue_data::IssueTables& t, const issue_data::Span& s) { return {t.pool + s.offset, s.length}; }

// One article line as the reader takes it: text, colours, faces, band.
std::string lineOf(const issue_data::IssueTables& t, const issue_data::LineRef& r) {
    return std::string(at(t, r.text)) + "|" + std::string(t.pool + r.colours, 80) + "|" + std::string(t.pool + r.faces, 80) +
           "|" + std::string(t.pool + r.band, 1);
}

// Every fixed string and flag, one a line.
std::string fixedOf(const issue_data::IssueTables& t) {
    std::string out = std::string(at(t, t.readerTitle)) + "\n";
    for (int d = 1; d <= kMaxSlot; ++d) out += std::string(at(t, t.menuLabel[d])) + std::to_string(t.menuEnabled[d]) + "\n";
    for (int k = 1; k <= 5; ++k) out += std::string(at(t, t.tickerText[k])) + "\n";
    for (int k = 1; k <= 9; ++k) out += std::string(at(t, t.introLines[k])) + "\n";
    return out + std::string(at(t, t.introScroller));
}

Edition readOrFail(const FileSource& files) {
    Edition edition;
    source::Problems problems;
    EXPECT_TRUE(readEdition(files, edition, problems)) << problems.text();
    return edition;
}

TEST(Edition, TheRepositoryFolderBuildsTheCompiledInTables) {
    const Edition edition = readOrFail(FolderSource(kRoot + "/issue"));
    const issue_data::IssueTables built = edition.tables.view(), compiled = issue_data::compiledIn();
    // The same pool byte for byte, so the same offsets in every table.
    EXPECT_EQ(std::memcmp(built.pool, compiled.pool, edition.tables.pool.size() + 1), 0);
    ASSERT_EQ(built.lineCount, compiled.lineCount);
    for (int i = 0; i < built.lineCount; ++i)
        ASSERT_EQ(std::memcmp(&built.lines[i], &compiled.lines[i], sizeof(issue_data::LineRef)), 0) << "line ref " << i;
    EXPECT_EQ(fixedOf(built), fixedOf(compiled));
    // Without a credits.txt the folder takes the compiled-in music credits,
    // which are assets/credits.txt.
    EXPECT_EQ(std::string(issue_data::kCredits, issue_data::kCreditsLength),
              source::normaliseText(fileText(kRoot + "/assets/credits.txt")));
}

TEST(Edition, TheProgramsGlyphListIsTheFontSources) {
    for (int c = 0; c < 256; ++c) EXPECT_EQ(introGlyphs().drawn[c], repositoryGlyphs().drawn[c]) << "code " << c;
}

TEST(Edition, OneEditedParagraphChangesExactlyItsLines) {
    MemorySource files = repositoryIssue();
    const Edition before = readOrFail(files);
    // The editorial's first paragraph (source lines 7..11), each of its
    // lines changed and kept as long.
    std::string text = fileText(kRoot + "/issue/slots/11-editorial.txt");
    const char* const words[][2] = {{"forty-two", "FORTY-TWO"}, {"A good few", "A GOOD FEW"},
                                    {"the answer to", "THE ANSWER TO"}, {"much smaller", "MUCH SMALLER"},
                                    {"big one", "BIG ONE"}};
    for (const auto& w : words) {
        const std::size_t p = text.find(w[0]);
        ASSERT_NE(p, std::string::npos) << w[0];
        text.replace(p, std::strlen(w[0]), w[1]);
    }
    files.add("slots/11-editorial.txt", text);
    const Edition after = readOrFail(files);
    const auto b = before.tables.view(), a = after.tables.view();
    EXPECT_EQ(fixedOf(a), fixedOf(b));
    ASSERT_EQ(a.lineCount, b.lineCount);
    std::vector<int> changed;
    for (int i = 0; i < a.lineCount; ++i) {
        ASSERT_EQ(a.lines[i].slot, b.lines[i].slot);
        if (lineOf(a, a.lines[i]) == lineOf(b, b.lines[i])) continue;
        EXPECT_EQ(a.lines[i].slot, slotNumber(Slot::Editorial)) << "line " << a.lines[i].line;
        changed.push_back(a.lines[i].line);
    }
    // The paragraph's five lines, one after another, and nothing else.
    ASSERT_EQ(changed.size(), 5u);
    for (std::size_t k = 1; k < changed.size(); ++k) EXPECT_EQ(changed[k], changed[0] + static_cast<int>(k));
}

TEST(Edition, ShowingAnEditionRewritesTheContentAndTheViewer) {
    MemorySource files = repositoryIssue();
    std::string fixed = fileText(kRoot + "/issue/fixed.txt");
    const std::size_t p = fixed.find("title = ");
    fixed.replace(p, fixed.find('\n', p) - p, "title = \"THE QUORVELINE CHARTS ISSUE 43\"");
    files.add("fixed.txt", fixed);
    // A shorter editorial (it still scrolls): the one on show shrinks
    // under the viewer.
    std::string editorial = "\n%heading A SHORTER ONE\n";
    for (int k = 1; k <= 40; ++k) editorial += "Line " + std::to_string(k) + ".\n";
    files.add("slots/11-editorial.txt", editorial + "\n%end\n");
    const Edition edition = readOrFail(files);

    prepare();
    loadArticle(slotNumber(Slot::Editorial));
    const int compiledLines = viewer.lineCount;
    setTopLine(2);
    markShown(3);
    showEdition(&edition);
    EXPECT_EQ(shownEdition(), &edition);
    EXPECT_EQ(content.readerTitle, "THE QUORVELINE CHARTS ISSUE 43");
    EXPECT_LT(viewer.lineCount, compiledLines);
    EXPECT_EQ(viewer.slot, slotNumber(Slot::Editorial));
    EXPECT_EQ(viewer.topLine, 2) << "the scroll position is kept";
    EXPECT_EQ(content.articleShown[3], 1) << "the shown marks are kept";
    for (int line = viewer.lineCount + 1; line <= kMaxLine; ++line)
        ASSERT_TRUE(content.articleText[line][slotNumber(Slot::Editorial)].empty()) << "a stale cell at line " << line;
    // Every other slot as compiled in, and back to the compiled-in issue.
    loadArticle(4);
    const int statsLines = viewer.lineCount;
    showEdition(nullptr);
    EXPECT_EQ(viewer.lineCount, statsLines);
    EXPECT_EQ(content.readerTitle, "THE QUORVELINE CHARTS ISSUE 42");
    loadArticle(slotNumber(Slot::Editorial));
    EXPECT_EQ(viewer.lineCount, compiledLines);
}

// A scratch folder, removed at the end.
struct Scratch {
    std::string dir;
    Scratch() {
        char pattern[] = "/tmp/qv-edition-XXXXXX";
        dir = ::mkdtemp(pattern);
        fs::create_directory(dir + "/issue");
        fs::copy(kRoot + "/issue/slots", dir + "/issue/slots", fs::copy_options::recursive);
        fs::copy(kRoot + "/issue/db", dir + "/issue/db", fs::copy_options::recursive);
        fs::copy_file(kRoot + "/issue/fixed.txt", dir + "/issue/fixed.txt");
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string issue() const { return dir + "/issue"; }
    void write(const std::string& path, const std::string& text) const { std::ofstream(issue() + "/" + path) << text; }
};

// Every problem of a folder, one a line.
std::string problemsOf(const std::string& dir) {
    Edition edition;
    source::Problems problems;
    EXPECT_FALSE(readEdition(FolderSource(dir), edition, problems));
    return problems.text();
}

TEST(Edition, EveryProblemOfABrokenFolderWithItsPlace) {
    const Scratch s;
    std::string editorial = fileText(s.issue() + "/slots/11-editorial.txt");
    editorial.replace(editorial.find("{M}Hello"), 8, "{#}Hello");
    s.write("slots/11-editorial.txt", editorial);
    std::string fixed = fileText(s.issue() + "/fixed.txt");
    fixed.replace(fixed.find("menu 14 = "), 10, "menu 14 = 7 ");
    s.write("fixed.txt", fixed);
    s.write("credits.txt", "song1.title = Neon Tram Ride\nno equals sign here\n");
    std::ofstream(s.issue() + "/db/releases.txt", std::ios::app) << "2010-05-40 | demo | Late\n";
    const std::string all = problemsOf(s.issue());
    for (const std::string& where : {s.issue() + "/slots/11-editorial.txt:7: ", s.issue() + "/fixed.txt:",
                                     s.issue() + "/credits.txt:2: ", s.issue() + "/db/releases.txt:"})
        EXPECT_NE(all.find(where), std::string::npos) << where << "\nin:\n" << all;
    // The computed slots wait for the database: one line says so.
    EXPECT_EQ(all.find("no release database loaded"), std::string::npos) << all;
    EXPECT_NE(all.find(s.issue() + "/db/releases.txt: the charts and statistics (10 computed directives)"),
              std::string::npos)
        << all;
}

// A bad release line is that line's problem alone: the issue line was read,
// so the slots and fixed.txt still have {issue.month} and the rest.
TEST(Edition, OneBadReleaseLineIsOneProblem) {
    const Scratch s;
    std::ofstream(s.issue() + "/db/releases.txt", std::ios::app) << "2010-05-40 | demo | Late\n";
    Edition edition;
    source::Problems problems;
    EXPECT_FALSE(readEdition(FolderSource(s.issue()), edition, problems));
    const std::string all = problems.text();
    EXPECT_EQ(all.find("{issue."), std::string::npos) << all;
    EXPECT_EQ(all.find("unknown"), std::string::npos) << all;
    for (const source::Problem& p : problems) EXPECT_EQ(p.file, s.issue() + "/db/releases.txt") << all;
}

TEST(Edition, FoldersAndFilesThatCannotBeRead) {
    struct Case {
        const char* name;
        std::function<void(const Scratch&)> make;
        std::string where, message;  // where: the path below the scratch folder
    };
    const Case cases[] = {
        {"no such folder", [](const Scratch& s) { fs::remove_all(s.issue()); }, "/issue",
         "cannot read the issue folder (No such file or directory)"},
        {"a file for the folder", [](const Scratch& s) { fs::remove_all(s.issue()); std::ofstream(s.issue()) << "x"; },
         "/issue", "not a folder"},
        {"a FIFO for the database",
         [](const Scratch& s) {
             const std::string db = s.issue() + "/db/releases.txt";
             fs::remove(db);
             ASSERT_EQ(::mkfifo(db.c_str(), 0600), 0);
         },
         "/issue/db/releases.txt", "not a regular file (a FIFO)"},
        {"a database past 64 MiB",
         [](const Scratch& s) { fs::resize_file(s.issue() + "/db/releases.txt", (std::uintmax_t{64} << 20) + 1); },
         "/issue/db/releases.txt", "67108865 bytes, more than the 67108864 this input may have"},
        {"a folder for a slot",
         [](const Scratch& s) {
             fs::remove(s.issue() + "/slots/05-yearly-stats.txt");
             fs::create_directory(s.issue() + "/slots/05-yearly-stats.txt");
         },
         "/issue/slots/05-yearly-stats.txt", "not a regular file (a folder)"},
        {"a file for the slots folder", [](const Scratch& s) { fs::remove_all(s.issue() + "/slots"); s.write("slots", "x"); },
         "/issue/slots", "cannot list the folder (Not a directory)"},
        {"no fixed strings", [](const Scratch& s) { fs::remove(s.issue() + "/fixed.txt"); }, "/issue/fixed.txt",
         "cannot read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scratch s;
        c.make(s);
        const std::string all = problemsOf(s.issue());
        EXPECT_NE(all.find(s.dir + c.where + ": " + c.message), std::string::npos) << all;
    }
}

}  // namespace
