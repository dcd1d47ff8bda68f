// The whole program run, start-up to shutdown, on the installed platform.
#pragma once

constexpr const char* kWindowTitle = "CODED BY FENWRIGHT :-)";

// What a run leaves out.
struct RunOptions {
    bool intro = true;  // false: straight to the reader
};

// Returns the process exit status: 0 after Escape or QUIT, -1 when the
// display cannot be opened.
int runMagazine(const RunOptions& options = {});

// The steps of a run, for harnesses that drive the reader themselves.
// Start-up: content, font, skins, pointer, buttons, bars, module sizes.
void startUp();
// The hand-over from the intro: song 1, a clear screen, the skin backgrounds.
void enterReader();
// Music stopped and freed, window closed.
void shutDown();
