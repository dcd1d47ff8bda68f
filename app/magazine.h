// The whole program run, start-up to shutdown, on the installed platform.
#pragma once

constexpr const char* kWindowTitle = "CODED BY FENWRIGHT :-)";

// Returns the process exit status: 0 after Escape or QUIT, -1 when the
// display cannot be opened.
int runMagazine();
