// The content tables: views into the issue on show, the generated constant
// data or an edition read at run time. Cells that no article line fills
// stay empty views (zero-initialised storage, cleared again when another
// edition is shown).
#include "issue/content.h"

#include "issue/editions.h"
#include "issue/issue_data.h"
#include "issue/viewer.h"

namespace issue {

// Turns offsets into the generated byte pool into string views held in one shared object, without
// copying text. Start-up fills the article tables first, because the loader reads them, then sets
// the menu, ticker and intro strings. Later the two mark functions change articleShown alone.
IssueContent content;

namespace {

const Edition* shown = nullptr;  // null: the compiled-in issue
bool tablesFilled = false;       // the tables hold the issue on show

issue_data::IssueTables tables() { return shown != nullptr ? shown->tables.view() : issue_data::compiledIn(); }

std::string_view view(const issue_data::IssueTables& t, const issue_data::Span& s) {
    return {t.pool + s.offset, s.length};
}

// The fixed strings and the menus, without the shown marks.
void fillStrings() {
    const issue_data::IssueTables t = tables();
    for (int k = 1; k <= 5; ++k) content.tickerText[k] = view(t, t.tickerText[k]);
    for (int k = 1; k <= 9; ++k) content.introLines[k] = view(t, t.introLines[k]);
    content.introScroller = view(t, t.introScroller);
    content.readerTitle = view(t, t.readerTitle);
    for (int d = 1; d <= kMaxSlot; ++d) {
        content.menuLabel[d] = view(t, t.menuLabel[d]);
        content.menuEnabled[d] = t.menuEnabled[d];
    }
}

}  // namespace

void fillArticleTables() {
    const issue_data::IssueTables t = tables();
    for (int i = 0; i < t.lineCount; ++i) {
        const issue_data::LineRef& r = t.lines[i];
        content.articleText[r.line][r.slot] = view(t, r.text);
        content.articleColours[r.line][r.slot] = {t.pool + r.colours, 80};
        content.articleFaces[r.line][r.slot] = {t.pool + r.faces, 80};
        content.articleBands[r.line][r.slot] = {t.pool + r.band, 1};
    }
    tablesFilled = true;
}

void setupIssueStrings() {
    fillStrings();
    for (int d = 0; d <= kMaxSlot + 1; ++d) content.articleShown[d] = 0;
    content.articleShown[slotNumber(Slot::Editorial)] = 1;
}

void prepare() {
    fillArticleTables();
    loadArticle(slotNumber(Slot::Editorial));
    setupIssueStrings();
}

void showEdition(const Edition* edition) {
    shown = edition;
    if (!tablesFilled) return;  // before start-up: prepare() fills from it
    for (auto* table : {&content.articleText, &content.articleColours, &content.articleFaces, &content.articleBands})
        for (auto& row : *table)
            for (std::string_view& cell : row) cell = {};
    fillArticleTables();
    fillStrings();
    // The article in the viewer, decoded again from the new tables (nothing
    // may keep pointing into an edition that is gone), at the same place.
    if (viewer.slot != 0) {
        const int top = viewer.topLine, offset = viewer.lineOffset;
        loadArticle(viewer.slot);
        viewer.topLine = top;
        viewer.lineOffset = offset;
    }
}

const Edition* shownEdition() { return shown; }

// Earlier marks stay until clearShownMarks runs; an out-of-range slot such as 22 changes nothing.
void markShown(int slot) {
    if (slot >= 0 && slot <= kMaxSlot + 1) content.articleShown[slot] = 1;
}

void clearShownMarks() {
    for (int k = 1; k <= kMaxSlot + 1; ++k) content.articleShown[k] = 0;
}

}  // namespace issue
