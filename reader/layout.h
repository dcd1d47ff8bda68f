// Where things sit on the reader's screen: the article viewer's geometry
// and, per skin, the buttons, the scrollbar, the clip rows, the ticker row,
// the wipe extent, the bar shift and the tints.
#pragma once

#include <cstdint>

#include "assets/skin_layout.h"
#include "reader/reader.h"

namespace reader {

// The article viewer: 33 lines a page of 12 pixels each; line i of the page
// sits at row origin + lineOffset + 12 i, drawn only within rows top..bottom.
struct ViewerLayout {
    int top, bottom, lineHeight, pageLines, origin;
    int textLeft, columnWidth;  // x of column j (1..80) is textLeft + columnWidth j
    int bandLeft, bandWidth;
};
constexpr ViewerLayout kViewer{193, 569, 12, 33, 175, 23, 9, 20, 750};

// The wipe blackens columns left + i and right - i from row top down.
struct WipeLayout {
    int left, right, top, step, extent;
};
constexpr WipeLayout kWipe{20, 767, 192, 10, 747};

using ::ScrollbarLayout;
using ::SkinLayout;
using ::Tint;

// The buttons lit when the reader starts: ARTICLES and MUSIC 1.
constexpr int kButtonLitAtStart[11] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Skin 1 ("Grunge") or 2 ("Carbon"); any other number reads as skin 1.
const SkinLayout& skinLayout(int skin);
// The skin on show as 1 or 2.
int shownSkin();

}  // namespace reader
