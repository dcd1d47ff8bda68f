#include "app/magazine.h"

#include "app/screen.h"
#include "app/services.h"
#include "assets/assets.h"
#include "display/platform.h"
#include "intro/intro.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "reader/reader.h"

void startUp() {
    fillArticleTables();
    loadArticle(11);
    setupIssueStrings();
    prepareSkinPictures();
    buildFont();
    buildCursorColours();
    dimensionButtonState();
    fillBarRowColours();
    resetWheelCounts();
    readButtonTable();
    initBars();
    for (int k = 1; k <= 4; ++k) app.moduleSize[k] = moduleImages[k].size;
}

void enterReader() {
    selectSong(1);
    clearScreen(screen);
    buildSkinBackgrounds();
}

void shutDown() {
    stopSong();
    freeSong();
    display::platform().closeWindow();
}

int runMagazine(const RunOptions& options) {
    startUp();
    if (!display::platform().openWindow(kWindowTitle, kScreenWidth, kScreenHeight)) return -1;
    display::platform().hideSystemPointer();
    dimensionStars();

    if (options.intro) runIntro();
    enterReader();
    while (readerFrame()) {
    }
    shutDown();
    return 0;
}
