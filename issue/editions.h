// The editions the reader can show: the compiled-in issue, or an issue
// folder read at run time (the program's --issue DIR, its watch and web
// previews).
#pragma once

#include "issue/edition/edition.h"

namespace issue {

// The reader shows the compiled-in issue unless an edition is shown. For the
// program's --issue DIR (and its watch and web previews):
//   readEdition(files, edition, problems) reads, validates and builds the
//     issue from an issue folder with the program's own intro font glyphs
//     and, when the folder has no credits.txt, its compiled-in music
//     credits; all of the edition's memory is taken here, never in a frame.
//     False with every problem ("file:line: reason") in problems.
//   showEdition(&edition) makes it the issue on show, between frames (or
//     before start-up): the article tables, the fixed strings and the
//     article in the viewer are rewritten from it, the viewer's scroll
//     position and the menus' shown marks kept. showEdition(nullptr) goes
//     back to the compiled-in issue. An edition must outlive its showing.
bool readEdition(const FileSource& files, Edition& edition, source::Problems& problems);
void showEdition(const Edition* edition);
// The edition on show; null for the compiled-in issue.
const Edition* shownEdition();
// The codes the compiled-in intro font draws (the scroller's check).
const IntroGlyphs& introGlyphs();

}  // namespace issue
