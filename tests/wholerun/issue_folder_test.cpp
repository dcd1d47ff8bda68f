// The program with --issue DIR, start to exit on the headless platform: a
// copy of issue/ gives exactly the frames and samples of the compiled-in
// issue; an edited paragraph of the editorial changes exactly the rows of
// its lines; a broken folder ends the run before it starts, with every
// problem and status 2. Each run in a child process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/magazine.h"
#include "tests/issue/support.h"
#include "display/headless.h"
#include "issue/editions.h"
#include "reader/layout.h"

namespace fs = std::filesystem;

namespace {

const std::string kRoot = QV_SOURCE_DIR;
constexpr int kEditorialFrame = 700;  // the reader open on the editorial, at its top

struct Recording {
    int status = -1;
    std::vector<std::vector<std::uint32_t>> frames;  // the kept ones, in order
    std::uint64_t samples = 0, sampleHash = 0;
};

// Leaves the intro at frame 200, then reads the editorial, the credits
// page and the monthly chart, and ends at frame 860; keeps the frames keep.
Recording record(const std::string& issueDir, const std::vector<int>& keep) {
    char path[] = "/tmp/qv-issue-run-XXXXXX";
    const int fd = ::mkstemp(path);
    ::close(fd);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!issueDir.empty() && app::startWithIssueFolder("test", issueDir) != 0) ::_exit(2);
        display::HeadlessPlatform h;
        display::setPlatform(&h);
        h.frameLimit = 2000;
        h.captureAudio = true;
        std::uint64_t samples = 0, hash = 1469598103934665603ull;
        h.audioSink = [&](const std::int16_t* s, std::size_t n) {
            samples += n;
            for (std::size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<std::uint16_t>(s[i])) * 1099511628211ull;
        };
        std::FILE* out = std::fopen(path, "wb");
        h.onFrame = [&](int frame, const std::uint32_t* pixels) {
            for (int k : keep)
                if (k == frame) std::fwrite(pixels, 4, 800 * 600, out);
        };
        h.press(200, display::Key::Escape);
        h.click(720, 250, 77);  // Credits For The Charts
        h.click(780, 80, 74);   // CHARTS
        h.click(800, 250, 65);  // Monthly Chart
        h.press(860, display::Key::Escape);
        const int status = app::runMagazine();
        h.finishAudio();
        std::fwrite(&samples, sizeof samples, 1, out);
        std::fwrite(&hash, sizeof hash, 1, out);
        ::_exit(std::fclose(out) == 0 ? status : 9);
    }
    Recording r;
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    std::ifstream in(path, std::ios::binary);
    for (std::size_t k = 0; r.status == 0 && k < keep.size(); ++k) {
        r.frames.emplace_back(800 * 600);
        in.read(reinterpret_cast<char*>(r.frames.back().data()), 800 * 600 * 4);
    }
    in.read(reinterpret_cast<char*>(&r.samples), sizeof r.samples);
    in.read(reinterpret_cast<char*>(&r.sampleHash), sizeof r.sampleHash);
    ::unlink(path);
    return r;
}

// A copy of the repository's issue folder, removed at the end.
struct IssueCopy {
    std::string dir;
    IssueCopy() {
        char pattern[] = "/tmp/qv-issue-copy-XXXXXX";
        dir = ::mkdtemp(pattern);
        fs::copy(kRoot + "/issue", dir, fs::copy_options::recursive);
    }
    ~IssueCopy() { fs::remove_all(dir); }
};

TEST(IssueFolder, ACopyOfTheIssueGivesTheFramesAndSamplesOfTheCompiledInOne) {
    const IssueCopy copy;
    const std::vector<int> keep = {60, 150, kEditorialFrame, 760, 840};
    const Recording compiled = record("", keep), folder = record(copy.dir, keep);
    ASSERT_EQ(compiled.status, 0);
    ASSERT_EQ(folder.status, 0);
    for (std::size_t k = 0; k < keep.size(); ++k) EXPECT_TRUE(compiled.frames[k] == folder.frames[k]) << "frame " << keep[k];
    for (std::size_t k = 1; k < keep.size(); ++k)
        EXPECT_FALSE(compiled.frames[k] == compiled.frames[k - 1]) << "frames " << keep[k - 1] << " and " << keep[k];
    EXPECT_GT(compiled.samples, 0u);
    EXPECT_EQ(compiled.samples, folder.samples);
    EXPECT_EQ(compiled.sampleHash, folder.sampleHash);
}

TEST(IssueFolder, AnEditedParagraphChangesExactlyTheRowsOfItsLines) {
    const IssueCopy copy;
    // The editorial's first paragraph, its lines as long as they were.
    const std::string file = copy.dir + "/slots/11-editorial.txt";
    std::string text = fileText(file);
    for (const char* w : {"forty-two", "A good few", "the answer to", "much smaller", "big one"}) {
        const std::size_t p = text.find(w);
        ASSERT_NE(p, std::string::npos) << w;
        for (std::size_t i = p; i < p + std::strlen(w); ++i) text[i] = static_cast<char>(std::toupper(text[i]));
    }
    std::ofstream(file, std::ios::binary) << text;

    // The article lines that differ, from the two editions.
    issue::Edition before, after;
    source::Problems problems;
    ASSERT_TRUE(issue::readEdition(issue::FolderSource(kRoot + "/issue"), before, problems)) << problems.text();
    ASSERT_TRUE(issue::readEdition(issue::FolderSource(copy.dir), after, problems)) << problems.text();
    std::vector<int> changed;
    for (std::size_t i = 0; i < after.tables.lines.size(); ++i) {
        const auto& a = after.tables.lines[i];
        const auto& b = before.tables.lines[i];
        if (after.tables.pool.compare(a.text.offset, a.text.length, before.tables.pool, b.text.offset, b.text.length) != 0)
            changed.push_back(a.slot == 11 ? a.line : -1);  // another slot's line counts as -1: a failure below
    }
    ASSERT_EQ(changed.size(), 5u);

    const Recording compiled = record("", {kEditorialFrame}), edited = record(copy.dir, {kEditorialFrame});
    ASSERT_EQ(compiled.status, 0);
    ASSERT_EQ(edited.status, 0);
    const reader::ViewerLayout& v = reader::screenLayout.viewer;
    auto lineOfRow = [&](int y) { return y >= v.origin ? (y - v.origin) / v.lineHeight : -1; };
    std::vector<bool> lineDiffers(changed.size());
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (compiled.frames[0][static_cast<std::size_t>(y * 800 + x)] == edited.frames[0][static_cast<std::size_t>(y * 800 + x)])
                continue;
            const int line = lineOfRow(y);
            const auto it = std::find(changed.begin(), changed.end(), line);
            ASSERT_NE(it, changed.end()) << "pixel " << x << ", " << y << " (article line " << line << ") changed";
            lineDiffers[static_cast<std::size_t>(it - changed.begin())] = true;
        }
    for (std::size_t k = 0; k < changed.size(); ++k) EXPECT_TRUE(lineDiffers[k]) << "article line " << changed[k];
}

TEST(IssueFolder, ABrokenFolderEndsTheRunWithEveryProblemAndStatus2) {
    const IssueCopy copy;
    std::ofstream(copy.dir + "/slots/11-editorial.txt", std::ios::app) << "{#}a colour that is none\n";
    std::ofstream(copy.dir + "/db/releases.txt", std::ios::app) << "2010-05-40 | demo | Late\n";
    EXPECT_EXIT(std::exit(app::startWithIssueFolder("quorveline", copy.dir)), ::testing::ExitedWithCode(2),
                "quorveline: " + copy.dir + "/db/releases.txt:[0-9]+: .*\n(.*\n)*quorveline: " + copy.dir +
                    "/slots/11-editorial.txt:[0-9]+: .*\n(.*\n)*quorveline: [0-9]+ problem\\(s\\) in the issue folder");
}

}  // namespace
