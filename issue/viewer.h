// The viewer grids that one loaded article is decoded into, and the view
// position shared by the renderer and the scrolling.
#pragma once

#include <cstdint>
#include <string_view>

#include "issue/content.h"

namespace issue {

struct ViewerState {
    std::uint8_t glyphGrid[kMaxLine + 1][81] = {};   // character code, 0 = empty cell
    std::uint8_t colourGrid[kMaxLine + 1][81] = {};  // colour index 1..31
    std::uint8_t faceGrid[kMaxLine + 1][81] = {};    // face 0..9, only 1 and 2 draw
    std::string_view bandList[kMaxLine + 1];          // the line's band code
    int lineCount = 1;
    int slot = 0;       // the article loaded, 0 before the first
    int topLine = 0;
    int lineOffset = 0;
};

// Read freely; written by the loader and, for the view position, by the two
// calls below.
extern ViewerState viewer;

// --- Asked by others --------------------------------------------------------
// Decode article slot (1..20) into the grids and put the view at its top.
void loadArticle(int slot);
void setTopLine(int line);      // first article line in the viewer
void setLineOffset(int pixels); // pixel offset of the viewer's lines

}  // namespace issue
