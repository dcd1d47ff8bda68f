// The program flow: the whole run, start-up to shutdown, on the installed
// platform, and its steps for harnesses that drive the reader themselves.
#pragma once

#include <string>

#include "core/screen.h"
#include "source/source.h"

namespace app {

constexpr const char* kWindowTitle = "CODED BY FENWRIGHT :-)";

// What a run leaves out.
struct RunOptions {
    bool intro = true;  // false: straight to the reader
};

// Returns the process exit status: 0 after Escape or QUIT, -1 when the
// display cannot be opened.
int runMagazine(const RunOptions& options = {});

// --- An issue folder in place of the compiled-in issue ---------------------
// Reads, checks and builds the issue folder dir (issue/editions.h) and shows
// it instead of the issue on show: before runMagazine, or between frames.
// All of its memory is taken here; the edition it replaces is freed. False
// with every problem ("file:line: reason") in problems, the issue on show
// left as it was.
bool showIssueFolder(const std::string& dir, source::Problems& problems);
// The same at start-up for a command line's --issue DIR: 0, or 2 after
// every problem printed on standard error as "tool: file:line: reason".
int startWithIssueFolder(const char* tool, const std::string& dir);

// --- The editors' preview (--issue DIR --watch) ----------------------------
// On the installed platform, before runMagazine: watches the folder, then
// shows it; a broken one shows an empty page with its problems in the
// reader's box (and on standard error as "tool: file:line: reason").
void startPreview(const char* tool, const std::string& dir);
// Between reader frames: once a change in the folder has settled, reads it
// again; a good issue replaces the one on show, the reader's view kept (the
// article, its page, the marks, the skin, the menu, the song) and the box
// gone; a broken one leaves the page as it is and lists its problems.
void showChanges();
// A command line's --issue DIR, with --watch or without, on the installed
// platform before runMagazine: watched, startPreview (0); unwatched,
// startWithIssueFolder's status.
int openIssueFolder(const char* tool, const std::string& dir, bool watch);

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
