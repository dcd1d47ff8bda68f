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

bool readerFrame() {
    Platform& p = platform();
    if (p.keyState(Key::Escape) == kKeyFreshPress || app.exitRequested != 0) return false;
    app.frameStart = clockSeconds();
    scrollByArrowKeys();
    scrollByWheel();
    handleSkinKeysAndButtons();
    handleMenuClicks();
    redrawReader();
    if (viewer.lineCount > 32) {
        drawScrollGrip();
        handleScrollDrag();
    } else {
        viewer.lineOffset = 5;
    }
    drawPointer(reader.mouseX, reader.mouseY);
    p.presentFrame(screen.pixels);
    pollMouse();
    sleepMs(1);
    app.readerTime += (clockSeconds() - app.frameStart) * 250.0;
    return true;
}

void shutDown() {
    stopSong();
    freeSong();
    platform().closeWindow();
}

int runMagazine() {
    startUp();
    if (!platform().openWindow(kWindowTitle, kScreenWidth, kScreenHeight)) return -1;
    platform().hideSystemPointer();
    dimensionStars();

    runIntro();
    enterReader();
    while (readerFrame()) {
    }
    shutDown();
    return 0;
}
