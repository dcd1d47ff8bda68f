// The content tables: views into the generated constant data. Cells that
// no article line fills stay empty views (zero-initialised storage).
#include "issue/content.h"

#include "issue/issue_data.h"
#include "issue/viewer.h"

namespace issue {

IssueContent content;

namespace {

std::string_view view(const issue_data::Span& s) { return {issue_data::kPool + s.offset, s.length}; }

}  // namespace

void fillArticleTables() {
    using issue_data::kPool;
    for (int i = 0; i < issue_data::kLineRefCount; ++i) {
        const issue_data::LineRef& r = issue_data::kLines[i];
        content.articleText[r.line][r.slot] = view(r.text);
        content.articleColours[r.line][r.slot] = {kPool + r.colours, 80};
        content.articleFaces[r.line][r.slot] = {kPool + r.faces, 80};
        content.articleBands[r.line][r.slot] = {kPool + r.band, 1};
    }
}

void setupIssueStrings() {
    for (int k = 1; k <= 5; ++k) content.tickerText[k] = view(issue_data::kTickerText[k]);
    for (int k = 1; k <= 9; ++k) content.introLines[k] = view(issue_data::kIntroLines[k]);
    content.introScroller = view(issue_data::kIntroScroller);
    content.readerTitle = view(issue_data::kReaderTitle);
    for (int d = 1; d <= kMaxSlot; ++d) {
        content.menuLabel[d] = view(issue_data::kMenuLabel[d]);
        content.menuEnabled[d] = issue_data::kMenuEnabled[d];
    }
    for (int d = 0; d <= kMaxSlot + 1; ++d) content.articleShown[d] = 0;
    content.articleShown[slotNumber(Slot::Editorial)] = 1;
}

void prepare() {
    fillArticleTables();
    loadArticle(slotNumber(Slot::Editorial));
    setupIssueStrings();
}

void markShown(int slot) {
    if (slot >= 0 && slot <= kMaxSlot + 1) content.articleShown[slot] = 1;
}

void clearShownMarks() {
    for (int k = 1; k <= kMaxSlot + 1; ++k) content.articleShown[k] = 0;
}

}  // namespace issue
