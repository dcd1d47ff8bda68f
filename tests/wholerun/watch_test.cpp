// The editors' preview through the whole program on the headless platform
// (--issue DIR --watch, no intro): files of a copy of the issue edited under
// the running reader, the way editors save (a new file renamed over the
// old); what is seen at the frame boundaries after each save, on the
// virtual clock. Each run in a child process, since program state is
// process-wide; the child's exit status names the first failed check.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/magazine.h"
#include "core/services.h"
#include "display/headless.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/reader.h"
#include "source/source.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEditorial = "slots/11-editorial.txt";
// A change seen within half a second: 30 frames at 60 a second.
constexpr int kFramesToShow = 30;

// A copy of the issue's sources in a folder of the test's own.
struct IssueCopy {
    fs::path dir;
    std::string editorial;  // as the repository has it
    IssueCopy() {
        char name[] = "/tmp/qv-preview-XXXXXX";
        dir = fs::path(mkdtemp(name)) / "issue";
        fs::copy(fs::path(QV_SOURCE_DIR) / "issue", dir, fs::copy_options::recursive);
        source::Problems problems;
        source::readFile(dir / kEditorial, source::kMaxSourceBytes, editorial, problems);
    }
    ~IssueCopy() {
        std::error_code ec;
        fs::remove_all(dir.parent_path(), ec);
    }
    // As an editor saves: the new text beside the old, renamed over it.
    void save(const std::string& path, const std::string& text) const {
        const fs::path temp = dir / (path + ".new~");
        std::ofstream(temp, std::ios::binary | std::ios::trunc) << text;
        fs::rename(temp, dir / path);
    }
    std::string editorialWith(const std::string& from, const std::string& to) const {
        std::string text = editorial;
        const std::size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
};

// Whether the viewer's grids hold text anywhere in the article.
bool viewerHolds(const char* text) {
    const std::size_t n = std::strlen(text);
    for (int r = 0; r < issue::viewer.lineCount && r < issue::kMaxLine; ++r) {
        const char* row = reinterpret_cast<const char*>(issue::viewer.glyphGrid[r]) + 1;
        if (std::string_view(row, 80).find(std::string_view(text, n)) != std::string_view::npos) return true;
    }
    return false;
}

// Steps run in order once the reader shows: each waits for its condition
// (at most `within` frames after the previous step), then acts. The child's
// exit status is 10 + the step that timed out, or a check's own code.
struct Step {
    std::function<bool()> ready;
    std::function<void(int frame)> act;
    int within = kFramesToShow;
};

display::HeadlessPlatform& headless() { return static_cast<display::HeadlessPlatform&>(display::platform()); }

int runSteps(const IssueCopy& copy, std::vector<Step> steps) {
    display::HeadlessPlatform h;
    h.frameLimit = 20000;
    display::setPlatform(&h);
    std::size_t next = 0;
    int since = 0;
    int failed = 0;
    h.onFrame = [&](int frame, const std::uint32_t*) {
        if (failed != 0 || next >= steps.size() || reader::state.time <= 0) return;
        if (steps[next].ready()) {
            steps[next++].act(frame);
            since = frame;
        } else if (since != 0 && frame - since > steps[next].within) {
            failed = 10 + static_cast<int>(next);
            h.press(frame + 1, display::Key::Escape);
        } else if (since == 0) {
            since = frame;
        }
    };
    h.onFrameLimit = [] { std::exit(3); };
    app::RunOptions options;
    options.intro = false;
    app::startPreview("preview test", copy.dir.string());
    const int status = app::runMagazine(options);
    if (failed != 0) return failed;
    if (next < steps.size()) return 9;
    return status;
}

// A check inside a step: ends the child with its code when it fails.
void expect(bool ok, int code) {
    if (!ok) {
        std::fprintf(stderr, "check %d failed\n", code);
        std::exit(code);
    }
}

// The reader's state the edits must keep: the editorial scrolled 12 lines
// down, skin Carbon, the Charts menu, song 3.
bool viewKept() {
    return issue::viewer.slot == issue::slotNumber(issue::Slot::Editorial) && issue::viewer.topLine == 12 &&
           reader::state.currentSkin == reader::Skin::Carbon && reader::state.currentTab == reader::Tab::Charts &&
           reader::state.tickerSong == 3 && issue::content.articleShown[11] == 1;
}

int editBreakAndFix() {
    const IssueCopy copy;
    std::vector<Step> steps = {
        // The reader shows the folder's issue: scroll, skin, menu, song.
        {[] { return viewerHolds("Hello and welcome"); },
         [](int f) {
             display::HeadlessPlatform& h = headless();
             h.wheel(f + 1, -3);
             h.press(f + 1, display::Key::F2);
             h.click(f + 3, 63, 82);    // CHARTS, skin Carbon
             h.click(f + 5, 691, 141);  // MUSIC 3
         }},
        {viewKept, [&](int) { copy.save(kEditorial, copy.editorialWith("Hello and welcome", "Greetings and welcome")); }},
        // The new text, the view as it was.
        {[] { return viewerHolds("Greetings and welcome"); },
         [&](int) {
             expect(viewKept(), 20);
             expect(!reader::problemsShown(), 21);
             copy.save(kEditorial, copy.editorialWith("Hello and welcome", "Greetings and welcome") + "%titel X\n");
         }},
        // A broken source: the box, over the last good issue.
        {reader::problemsShown,
         [&](int) {
             expect(viewerHolds("Greetings and welcome") && viewKept(), 30);
             const std::string_view row = reader::problemRow(0);
             expect(row.find("11-editorial.txt:") != std::string_view::npos, 31);
             copy.save(kEditorial, copy.editorialWith("Hello and welcome", "Greetings and welcome"));
         }},
        // Fixed: the box gone, the view as it was.
        {[] { return !reader::problemsShown(); },
         [](int f) {
             expect(viewKept() && viewerHolds("Greetings and welcome"), 40);
             headless().press(f + 1, display::Key::Escape);
         }},
    };
    return runSteps(copy, std::move(steps));
}

TEST(Preview, AnEditShowsTheBrokenFileTheBoxAndTheFixRemovesIt) {
    EXPECT_EXIT(std::exit(editBreakAndFix()), ::testing::ExitedWithCode(0), "");
}

// Whether the page shows nothing: no glyph on any of its lines.
bool pageEmpty() {
    for (int r = 0; r < 40; ++r)
        for (int c = 1; c <= 80; ++c)
            if (issue::viewer.glyphGrid[r][c] != 0) return false;
    return true;
}

int brokenAtStart() {
    const IssueCopy copy;
    copy.save(kEditorial, copy.editorial + "%titel X\n");
    std::vector<Step> steps = {
        // The box over an empty page, waiting.
        {reader::problemsShown,
         [&](int) {
             expect(pageEmpty(), 20);
             copy.save(kEditorial, copy.editorial);
         }},
        // Fixed: the editorial, as at a start.
        {[] { return !reader::problemsShown() && viewerHolds("Hello and welcome"); },
         [](int f) {
             expect(issue::viewer.topLine == 0 && issue::content.articleShown[11] == 1, 30);
             headless().press(f + 1, display::Key::Escape);
         }},
    };
    return runSteps(copy, std::move(steps));
}

TEST(Preview, AFolderBrokenAtStartShowsTheBoxOverAnEmptyPageUntilFixed) {
    EXPECT_EXIT(std::exit(brokenAtStart()), ::testing::ExitedWithCode(0), "");
}

// What an editor may do to the folder; each is undone by putting the issue
// back, after which the preview shows it again, the box gone.
struct Abuse {
    const char* what;
    std::function<void(const IssueCopy&)> act;
    bool box;  // the box shows (else the preview goes on as it was)
};

int fd = -1;  // the file half written in place

int abuse() {
    const IssueCopy copy;
    const fs::path editorial = copy.dir / kEditorial;
    const Abuse abuses[] = {
        {"the folder deleted", [](const IssueCopy& c) { fs::remove_all(c.dir); }, true},
        {"a file in the folder's place",
         [](const IssueCopy& c) {
             fs::remove_all(c.dir);
             std::ofstream(c.dir) << "x";
         },
         true},
        {"a FIFO in the editorial's place",
         [&](const IssueCopy&) {
             fs::remove(editorial);
             mkfifo(editorial.c_str(), 0644);
         },
         true},
        {"a binary file",
         [](const IssueCopy& c) {
             std::string bytes(65536, '\0');
             for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             c.save(kEditorial, bytes);
         },
         true},
        {"a 1 GiB file", [&](const IssueCopy&) { fs::resize_file(editorial, std::uintmax_t{1} << 30); }, true},
        {"no slots folder", [](const IssueCopy& c) { fs::remove_all(c.dir / "slots"); }, true},
    };
    std::vector<Step> steps;
    auto restore = [&] {
        std::error_code ec;
        fs::remove_all(copy.dir, ec);
        fs::copy(fs::path(QV_SOURCE_DIR) / "issue", copy.dir, fs::copy_options::recursive);
    };
    auto shownAgain = [] { return !reader::problemsShown() && viewerHolds("Hello and welcome"); };
    steps.push_back({[] { return viewerHolds("Hello and welcome"); }, [](int) {}});
    for (const Abuse& a : abuses) {
        steps.push_back({[] { return true; }, [&](int) { a.act(copy); }});
        steps.push_back({reader::problemsShown, [&](int) { restore(); }});
        steps.push_back({shownAgain, [](int) {}});
    }
    // Half a file written in place, the rest a few frames later.
    static std::string text;
    text = copy.editorial;
    static int wait = 0;
    steps.push_back({[] { return true; },
                     [&](int) {
                         fd = open(editorial.c_str(), O_WRONLY | O_TRUNC);
                         expect(fd >= 0 && write(fd, text.data(), text.size() / 2) > 0, 50);
                         wait = 0;
                     }});
    steps.push_back({[] { return ++wait > 10; },
                     [&](int) {
                         expect(write(fd, text.data() + text.size() / 2, text.size() - text.size() / 2) > 0, 51);
                         close(fd);
                     }});
    steps.push_back({shownAgain, [](int) {}});
    // A save every frame, broken and good in turn, the good one last.
    for (int i = 0; i < 16; ++i)
        steps.push_back({[] { return true; },
                         [&, i](int) {
                             copy.save(kEditorial, i % 2 == 0 ? copy.editorial + "%titel X\n"
                                                              : copy.editorialWith("Hello and welcome",
                                                                                   "Saved " + std::to_string(i) + " and welcome"));
                         }});
    steps.push_back({[] { return !reader::problemsShown() && viewerHolds("Saved 15 and welcome"); },
                     [](int f) { headless().press(f + 1, display::Key::Escape); }});
    return runSteps(copy, std::move(steps));
}

TEST(Preview, NothingTheEditorDoesStopsThePreview) {
    EXPECT_EXIT(std::exit(abuse()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
