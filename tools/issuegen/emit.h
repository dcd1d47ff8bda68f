// Output of the generator: the constant data compiled into the program and
// the issue as one self-contained HTML page.
#pragma once

#include <string>
#include <vector>

#include "tools/issuegen/fixedtext.h"
#include "tools/issuegen/markup.h"

namespace issuegen {

struct Issue {
    SlotArticle slots[kSlotCount + 1];  // 1..20
    FixedStrings strings;
};

// C++ source defining the tables declared in issue/issue_data.h.
std::string emitCpp(const Issue& issue);

// The whole issue as HTML: a table of contents in menu order, every article
// with its colours, faces and bands.
std::string emitHtml(const Issue& issue);

}  // namespace issuegen
