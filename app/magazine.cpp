#include "app/magazine.h"

#include <cstdio>
#include <memory>

#include "core/screen.h"
#include "core/services.h"
#include "display/platform.h"
#include "intro/intro.h"
#include "issue/content.h"
#include "issue/editions.h"
#include "music/music.h"
#include "reader/reader.h"

namespace app {

namespace {
// The buffer every frame of the run is drawn into and presented from.
core::ScreenBuffer screen;
// The issue folder on show, when there is one.
std::unique_ptr<issue::Edition> folderEdition;
}  // namespace

bool showIssueFolder(const std::string& dir, source::Problems& problems) {
    auto fresh = std::make_unique<issue::Edition>();
    if (!issue::readEdition(issue::FolderSource(dir), *fresh, problems)) return false;
    issue::showEdition(fresh.get());
    folderEdition = std::move(fresh);  // nothing points into the one it replaces
    return true;
}

int startWithIssueFolder(const char* tool, const std::string& dir) {
    source::Problems problems;
    if (showIssueFolder(dir, problems)) return 0;
    source::report(tool, problems);
    std::fprintf(stderr, "%s: %zu problem(s) in the issue folder %s\n", tool, problems.size(), dir.c_str());
    return 2;
}

void startUp() {
    issue::prepare();
    reader::prepare();
    music::prepare();
}

void enterReader(core::ScreenBuffer& target) {
    music::selectSong(1);
    core::clearScreen(target);
    reader::buildSkinBackgrounds();
    // The reader moves by the frame. Presses made in the intro and its
    // closing fades were the intro's: none of them acts in the reader.
    display::Platform& p = display::platform();
    p.setFrameLoop(display::FrameLoop::Reader);
    p.forgetPresses();
    reader::beginReading(display::readInput(p, {}));
}

void shutDown() {
    music::stopSong();
    music::freeSong();
    display::platform().closeWindow();
}

int runMagazine(const RunOptions& options) {
    startUp();
    if (!display::platform().openWindow(kWindowTitle, core::kScreenWidth, core::kScreenHeight)) return -1;
    display::platform().hideSystemPointer();

    display::platform().setFrameLoop(display::FrameLoop::Intro);
    if (options.intro) intro::run(screen);
    // A close request in the intro ends the run there.
    if (!core::exitRequested()) {
        enterReader(screen);
        while (reader::frame(screen)) showChanges();
    }
    shutDown();
    return 0;
}

}  // namespace app
