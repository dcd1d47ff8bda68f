#include "app/magazine.h"

#include "core/screen.h"
#include "core/services.h"
#include "display/platform.h"
#include "intro/intro.h"
#include "issue/content.h"
#include "music/music.h"
#include "reader/reader.h"

namespace app {

namespace {
// The buffer every frame of the run is drawn into and presented from.
core::ScreenBuffer screen;
}  // namespace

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
        while (reader::frame(screen)) {
        }
    }
    shutDown();
    return 0;
}

}  // namespace app
