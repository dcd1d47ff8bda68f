// The folder watch under the ways editors save: in place, a new file renamed
// over the old, delete and create, in the folder and in a folder in it;
// files it does not care about; folders that go and come back; bursts.
// The clock is the test's own, so every case is exact.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "display/folder_watch.h"
#include "display/headless.h"
#include "display/script.h"

namespace {

namespace fs = std::filesystem;
using display::FolderWatch;

struct Folder {
    fs::path path;
    Folder() {
        char name[] = "/tmp/qv-watch-XXXXXX";
        path = mkdtemp(name);
        fs::create_directory(path / "slots");
        fs::create_directory(path / "db");
        write("fixed.txt", "a");
        write("slots/01-a.txt", "a");
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary | std::ios::trunc) << text;
    }
};

// The watch started on folder at time 0; the time moves as the test says.
struct Watched {
    FolderWatch watch;
    double now = 0;
    explicit Watched(const fs::path& path) {
        char error[128];
        EXPECT_TRUE(watch.start(path.c_str(), ".txt", error, sizeof error)) << error;
    }
    // The changes reported while the clock runs for seconds, asked every 1/60 s.
    int changesOver(double seconds) {
        int n = 0;
        for (const double end = now + seconds; now < end; now += 1.0 / 60.0) n += watch.changed(now) ? 1 : 0;
        return n;
    }
};

struct Case {
    const char* what;
    std::function<void(const Folder&)> edit;
    int changes;  // reported over the second after it
};

TEST(FolderWatch, EachSaveIsOneChangeAndOtherFilesNone) {
    const Case cases[] = {
        {"nothing", [](const Folder&) {}, 0},
        {"written in place", [](const Folder& f) { f.write("fixed.txt", "b"); }, 1},
        {"in a folder in it", [](const Folder& f) { f.write("slots/01-a.txt", "b"); }, 1},
        {"a new file renamed over the old",
         [](const Folder& f) {
             f.write("slots/.01-a.txt.tmp", "b");
             fs::rename(f.path / "slots/.01-a.txt.tmp", f.path / "slots/01-a.txt");
         },
         1},
        {"backup, delete, create (several events, one save)",
         [](const Folder& f) {
             fs::rename(f.path / "fixed.txt", f.path / "fixed.txt~");
             f.write("fixed.txt", "b");
             fs::remove(f.path / "fixed.txt~");
         },
         1},
        {"a new slot", [](const Folder& f) { f.write("slots/02-b.txt", "b"); }, 1},
        {"a slot deleted", [](const Folder& f) { fs::remove(f.path / "slots/01-a.txt"); }, 1},
        {"an editor's swap file and backup only",
         [](const Folder& f) {
             f.write("slots/.01-a.txt.swp", "x");
             f.write("fixed.txt~", "x");
             f.write("slots/4913", "x");
         },
         0},
        {"a folder in it replaced",
         [](const Folder& f) {
             fs::remove_all(f.path / "slots");
             fs::create_directory(f.path / "slots");
             f.write("slots/01-a.txt", "b");
         },
         1},
        {"a FIFO made in it", [](const Folder& f) { mkfifo((f.path / "slots/03-c.txt").c_str(), 0644); }, 1},
        {"chmod", [](const Folder& f) { fs::permissions(f.path / "fixed.txt", fs::perms::owner_write); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Folder f;
        Watched w(f.path);
        EXPECT_EQ(w.changesOver(0.2), 0);  // the start itself is no change
        c.edit(f);
        // Not before it has settled.
        EXPECT_FALSE(w.watch.changed(w.now + FolderWatch::kSettleSeconds / 2));
        EXPECT_EQ(w.changesOver(1.0), c.changes);
    }
}

TEST(FolderWatch, LaterFoldersAndTheFolderItselfGoingAndComingBack) {
    const Folder f;
    Watched w(f.path);
    // A folder made after the start is watched too.
    fs::create_directory(f.path / "extra");
    EXPECT_EQ(w.changesOver(0.5), 1);
    f.write("extra/x.txt", "1");
    EXPECT_EQ(w.changesOver(0.5), 1);
    // A folder moved away is no longer watched; the folder moved in is.
    fs::rename(f.path / "extra", f.path / ".gone");
    EXPECT_EQ(w.changesOver(0.5), 1);
    f.write(".gone/x.txt", "2");
    EXPECT_EQ(w.changesOver(0.5), 0);
    // The whole folder deleted, then made again: both are changes, and the
    // new one is watched, its folders included.
    const fs::path keep = f.path;
    fs::remove_all(keep);
    EXPECT_EQ(w.changesOver(0.5), 1);
    fs::create_directories(keep / "slots");
    EXPECT_EQ(w.changesOver(0.5), 1);
    std::ofstream(keep / "slots/01-a.txt") << "3";
    EXPECT_EQ(w.changesOver(0.5), 1);
    // Moved away and another put in its place.
    fs::rename(keep, keep.string() + "-old");
    EXPECT_EQ(w.changesOver(0.5), 1);
    std::ofstream(keep.string() + "-old/slots/01-a.txt") << "4";
    EXPECT_EQ(w.changesOver(0.5), 0);
    fs::create_directory(keep);
    EXPECT_EQ(w.changesOver(0.5), 1);
    fs::remove_all(keep.string() + "-old");
}

TEST(FolderWatch, AMissingFolderIsWatchedOnceItIsThere) {
    const Folder parent;
    const fs::path missing = parent.path / "issue";
    Watched w(missing);
    EXPECT_EQ(w.changesOver(0.5), 0);
    fs::create_directory(missing);
    EXPECT_EQ(w.changesOver(0.5), 1);
    std::ofstream(missing / "fixed.txt") << "1";
    EXPECT_EQ(w.changesOver(0.5), 1);
    // A file in its place is no folder: nothing until a folder is there.
    fs::remove_all(missing);
    EXPECT_EQ(w.changesOver(0.5), 1);
    std::ofstream(missing) << "not a folder";
    EXPECT_EQ(w.changesOver(0.5), 0);
}

TEST(FolderWatch, SavesOneAfterTheOtherAreReportedAtLeastEveryBurstBound) {
    const Folder f;
    Watched w(f.path);
    // A save every 20 ms for a second: never quiet for the settle time, so
    // only the bound on a burst reports them, about every quarter second.
    int changes = 0;
    for (int i = 0; i < 50; ++i) {
        f.write("fixed.txt", std::to_string(i));
        changes += w.watch.changed(w.now) ? 1 : 0;
        w.now += 0.02;
    }
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 4);
    EXPECT_EQ(w.changesOver(0.5), 1);  // the last ones, once quiet
    EXPECT_EQ(w.changesOver(0.5), 0);
}

TEST(FolderWatch, HeadlessReloadCommandAndWatchOnTheVirtualClock) {
    const Folder f;
    display::HeadlessPlatform p;
    char error[128];
    ASSERT_TRUE(p.watchFolder(f.path.c_str(), ".txt", error, sizeof error));
    display::InputScript script;
    std::string scriptError;
    ASSERT_TRUE(display::parseInputScript("at 3\nreload\n", p, script, scriptError)) << scriptError;
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    std::vector<std::uint32_t> frame(800 * 600, 0);
    std::vector<int> seen;
    for (int n = 1; n <= 20; ++n) {
        p.presentFrame(frame.data());
        if (n == 10) f.write("fixed.txt", "b");
        if (p.folderChanged()) seen.push_back(n);
    }
    // Each is reported at the first frame boundary 50 ms on (the clock's
    // sums of 1/60 fall a hair short at three frames): the reload given for
    // frame 3 (at its pump, the clock at 2/60), the save made after frame 10.
    EXPECT_EQ(seen, (std::vector<int>{6, 14}));
}

}  // namespace
