#include "app/magazine.h"

#include "app/screen.h"
#include "display/platform.h"
#include "intro/intro.h"
#include "issue/content.h"
#include "music/music.h"
#include "reader/reader.h"

namespace app {

void startUp() {
    issue::prepare();
    reader::prepare();
    music::prepare();
}

void enterReader() {
    music::selectSong(1);
    clearScreen(screen);
    reader::buildSkinBackgrounds();
}

void shutDown() {
    music::stopSong();
    music::freeSong();
    platform().closeWindow();
}

int runMagazine() {
    startUp();
    if (!platform().openWindow(kWindowTitle, kScreenWidth, kScreenHeight)) return -1;
    platform().hideSystemPointer();

    intro::run();
    enterReader();
    while (reader::frame()) {
    }
    shutDown();
    return 0;
}

}  // namespace app
