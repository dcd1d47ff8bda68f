// The issue at run time: the compiled-in content tables and the menu marks.
//
// The compiled-in issue: four article tables of line x slot cells, the menu
// labels and flags, the reader title, the ticker texts and the intro texts.
// Every cell is a view into constant data; unfilled cells are empty.
#pragma once

#include <string_view>

#include "issue/slots.h"

namespace issue {

constexpr int kMaxLine = 5000;

struct IssueContent {
    std::string_view articleText[kMaxLine + 1][kMaxSlot + 1];
    std::string_view articleColours[kMaxLine + 1][kMaxSlot + 1];
    std::string_view articleFaces[kMaxLine + 1][kMaxSlot + 1];
    std::string_view articleBands[kMaxLine + 1][kMaxSlot + 1];

    std::string_view menuLabel[kMaxSlot + 1];
    int menuEnabled[kMaxSlot + 1] = {};
    int articleShown[kMaxSlot + 2] = {};  // entries 1..21
    std::string_view readerTitle;
    std::string_view tickerText[6];       // entries 1..5
    std::string_view introLines[10];      // entries 1..9
    std::string_view introScroller;
};

// --- Start-up ---------------------------------------------------------------
// The tables and strings below, then the editorial loaded.
void prepare();
// Dimension and fill the four article tables.
void fillArticleTables();
// The ticker, intro and scroller strings, the reader title, the menu labels
// with their enabled flags and the initial articleShown marks.
void setupIssueStrings();

// --- Asked by others --------------------------------------------------------
// Read freely; articleShown is written only through the two calls below.
extern IssueContent content;
void markShown(int slot);   // slot 1..21 carries the mark of the article on show
void clearShownMarks();     // no slot carries it

}  // namespace issue
