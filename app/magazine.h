// The program flow: the whole run, start-up to shutdown, on the installed
// platform, and its steps for harnesses that drive the reader themselves.
#pragma once

#include "core/screen.h"

namespace app {

constexpr const char* kWindowTitle = "CODED BY FENWRIGHT :-)";

// What a run leaves out.
struct RunOptions {
    bool intro = true;  // false: straight to the reader
};

// Returns the process exit status: 0 after Escape or QUIT, -1 when the
// display cannot be opened.
int runMagazine(const RunOptions& options = {});

// --- The steps of a run ---------------------------------------------------
// Start-up of every subsystem: the issue (tables, strings, the editorial
// loaded), the reader (font, pointer, buttons, bars), the music (sizes).
void startUp();
// The hand-over from the intro: song 1, screen cleared, the skin
// backgrounds; the reader's frame pacing; the intro's presses forgotten.
void enterReader(core::ScreenBuffer& screen);
// Music stopped and freed, window closed.
void shutDown();

}  // namespace app
