// The editors' preview: another edition of the issue shown in place of the
// one on show, the reader's view kept across it; and the box that lists the
// errors of an edition that could not be shown, over the text area.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "assets/assets.h"
#include "issue/viewer.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

using issue::viewer;

KeptView keepView() {
    KeptView kept;
    kept.topLine = viewer.topLine;
    kept.lineOffset = viewer.lineOffset;
    return kept;
}

void restoreView(const KeptView& kept) {
    // Where the article still reaches as far, the page stays where it was;
    // a shorter one shows its end.
    issue::setTopLine(std::clamp(kept.topLine, 0, lastTopLine()));
    issue::setLineOffset(kept.lineOffset);
    fitTickerToText();
}

// --- The problem box -----------------------------------------------------------

namespace {

constexpr int kMaxRows = 40;       // storage; the layout's box holds fewer
constexpr int kMaxColumns = 80;
constexpr int kPad = 9;            // between the edge and the text, left and right
constexpr int kCaptionTop = 6;     // rows from the box's top to the caption's
constexpr int kRuleRow = 21;       // the rule under the caption
constexpr int kFirstRowTop = 27;   // the first listed row's top
constexpr int kBottomPad = 6;
constexpr int kCaptionColour = 13, kTextColour = 1, kMoreColour = 22;  // yellow, white, orange
constexpr Tint kFill = {244, {18, 14, 22}};
constexpr std::uint32_t kEdge = 0xC83C30;

struct ProblemBox {
    int rows = 0;  // 0: no box
    std::array<char, kMaxColumns + 1> caption{};
    std::array<std::array<char, kMaxColumns + 1>, kMaxRows> row{};
    std::array<int, kMaxRows> colour{};
};
ProblemBox box;

const Rect& outline() { return screenLayout.problemBox; }
int columns() { return std::min(kMaxColumns, (outline().w + 1 - 2 * kPad) / kFontGlyphWidth); }
int rowsThatFit() { return std::clamp((outline().h + 1 - kFirstRowTop - kBottomPad) / kFontGlyphHeight, 1, kMaxRows); }

// A byte the box shows as it is, or '?'.
char shown(char c) { return c >= 32 && c <= 126 ? c : '?'; }

// Row r: the indent, then text, as much as fits.
void setRow(int r, std::string_view indent, std::string_view text, int colour) {
    auto& row = box.row[static_cast<std::size_t>(r)];
    const std::size_t width = static_cast<std::size_t>(columns());
    std::size_t n = 0;
    for (const std::string_view part : {indent, text})
        for (std::size_t i = 0; i < part.size() && n < width; ++i) row[n++] = shown(part[i]);
    row[n] = '\0';
    box.colour[static_cast<std::size_t>(r)] = colour;
}

// The rows a problem takes: as much as fits on the first, the rest on
// indented rows, broken after a space where one lies in a row's second half.
// At most kMaxRows.
constexpr std::string_view kIndent = "    ";
int wrap(std::string_view p, std::size_t width, std::array<std::string_view, kMaxRows>& pieces) {
    int n = 0;
    while (n < kMaxRows) {
        const std::size_t room = n == 0 ? width : width - kIndent.size();
        if (p.size() <= room) {
            pieces[static_cast<std::size_t>(n++)] = p;
            break;
        }
        std::size_t cut = p.rfind(' ', room - 1);
        cut = cut != std::string_view::npos && cut >= room / 2 ? cut + 1 : room;
        pieces[static_cast<std::size_t>(n++)] = p.substr(0, cut);
        p.remove_prefix(cut);
    }
    return n;
}

}  // namespace

void showProblems(const std::vector<std::string>& problems) {
    box = {};
    if (problems.empty()) return;
    std::snprintf(box.caption.data(), box.caption.size(), "%zu %s: fix and save, and the page shows the issue",
                  problems.size(), problems.size() == 1 ? "ERROR" : "ERRORS");
    const int fit = rowsThatFit();
    const std::size_t width = static_cast<std::size_t>(columns());
    // Every problem on the rows it needs, as many as fit whole, keeping the
    // last row for the count of the rest.
    int rows = 0;
    std::size_t listed = 0;
    std::array<std::string_view, kMaxRows> pieces;
    for (const std::string& p : problems) {
        const int needs = wrap(p, width, pieces);
        const bool last = listed + 1 == problems.size();
        if (rows + needs > (last ? fit : fit - 1)) break;
        for (int i = 0; i < needs; ++i)
            setRow(rows++, i == 0 ? "" : kIndent, pieces[static_cast<std::size_t>(i)], kTextColour);
        ++listed;
    }
    if (listed < problems.size()) {
        char line[kMaxColumns + 1];
        std::snprintf(line, sizeof line, "... and %zu more", problems.size() - listed);
        setRow(rows++, "", line, kMoreColour);
    }
    box.rows = rows;
}

bool problemsShown() { return box.rows > 0; }

int problemRows() { return box.rows; }
std::string_view problemRow(int r) {
    return r >= 0 && r < box.rows ? std::string_view(box.row[static_cast<std::size_t>(r)].data()) : std::string_view();
}

void drawProblemBox(ScreenBuffer& target) {
    if (box.rows == 0) return;
    const Rect& o = outline();
    const Rect r = {o.x, o.y, o.w, std::min(o.h, kFirstRowTop + kFontGlyphHeight * box.rows + kBottomPad - 1)};
    core::blendRect(target, r, kFill);
    core::fillSpan(target, r.x, r.y, r.w + 1, kEdge);
    core::fillSpan(target, r.x, r.y + r.h, r.w + 1, kEdge);
    for (int y = r.y; y <= r.y + r.h; ++y) target.at(r.x, y) = target.at(r.x + r.w, y) = kEdge;
    core::fillSpan(target, r.x + 4, r.y + kRuleRow, r.w - 7, kEdge);
    const int x = r.x + kPad;
    drawText(target, box.caption.data(), x, r.y + kCaptionTop, r, 1, kCaptionColour);
    for (int i = 0; i < box.rows; ++i)
        drawText(target, box.row[static_cast<std::size_t>(i)].data(), x, r.y + kFirstRowTop + kFontGlyphHeight * i, r, 2,
                 box.colour[static_cast<std::size_t>(i)]);
}

}  // namespace reader
