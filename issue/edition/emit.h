// Output of the generator: the constant data compiled into the program and
// the issue as one self-contained HTML page.
#pragma once

#include <string>
#include <vector>

#include "issue/edition/fixedtext.h"
#include "issue/edition/markup.h"

namespace issue {

struct Issue {
    SlotArticle slots[kSlotCount + 1];  // 1..20
    FixedStrings strings;
    std::string credits;  // the music credits' source as read, for the compiled-in issue
    std::string date;     // the release date as printed, "24-05-2010"
};

// C++ source defining the tables declared in issue/issue_data.h.
std::string emitCpp(const Issue& issue);

// Where the HTML edition is read.
struct HtmlOptions {
    // Served beside the magazine's web page (index.html, favicon.png): every
    // article links back to it. The copy installed on the desktop has none.
    bool besidePage = false;
};

// The whole issue as HTML: a table of contents in menu order, every article
// with its colours, faces and bands. On a phone its prose flows to the
// screen's width; charts, tables and block letters stay 80-column blocks
// that scroll sideways.
std::string emitHtml(const Issue& issue, const HtmlOptions& options = {});

}  // namespace issue
