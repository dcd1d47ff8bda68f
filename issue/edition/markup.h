// The slot source markup: turns one human-editable slot file into the
// encoded article lines (text, 80 colour codes, 80 face digits, band code).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "issue/slots.h"
#include "source/source.h"

namespace issue {

constexpr int kSlotCount = issue::kMaxSlot;
constexpr int kColumns = 80;
// An article of more lines than this scrolls; one of at most this many is
// shown whole.
constexpr int kViewRows = 32;

struct ArticleLine {
    std::string text;     // code page 437 bytes
    std::string colours;  // 80 colour codes
    std::string faces;    // 80 face digits
    std::string band;     // one band code
};

// The standard line: the given text, colours "1" x 80, faces "1" x 80, band "0".
ArticleLine standardLine(std::string text = {}, std::string band = "0");


// Checks one encoded line against the table model: text of at most 80
// characters that the font can draw, exactly 80 colour codes and face digits
// from their alphabets, and a band code 0..8. False with the first problem
// at where.
bool validateLine(const ArticleLine& line, const source::Where& where, source::Problems& problems);

// The lines after the marker's index: an article is shown whole (at most
// 32 lines), fills the view exactly (33), or scrolls (more). Each slot keeps
// its class; its exact count is where its source puts the marker.
enum class LengthClass { Whole, Page, Scrolls };
constexpr int kMaxMarkerLine = 4999;  // the last line index that can hold the marker
LengthClass lengthClass(int slot);
bool fitsLengthClass(LengthClass c, int lines);
std::string lengthClassText(LengthClass c);  // "at most 32 lines", ...

// Inline markup of one line of code page 437 text: {C} colour, {} style
// colour, {f1}/{f2} face, {f} style face, {{ a literal brace. Produces the
// visible text and the colour and face of each of its characters; false
// with the problem at where.
bool parseInline(std::string_view line, char styleColour, char styleFace, std::string& text, std::string& colours,
                 std::string& faces, const source::Where& where, source::Problems& problems);

// Computed content (%chart, %groupstats, %gotm, %goty): appends the lines for
// directive name with its argument text, or returns false with the problem
// at where.
using Expander = std::function<bool(std::string_view name, std::string_view args, std::vector<ArticleLine>& out,
                                    const source::Where& where, source::Problems& problems)>;

// Whether a slot may use computed directives.
bool isComputedSlot(int slot);

struct SlotArticle {
    int slot = 0;
    std::string file;
    std::vector<ArticleLine> lines;  // lines 0..E, the <END> marker last
    std::vector<int> origin;         // source line each article line came from
};

// Parses one slot file. Appends every problem found to diags (with the file
// and source line) and returns true only when there were none.
bool parseSlotSource(const std::string& file, std::string_view text, int slot, const Expander& computed,
                     SlotArticle& out, source::Problems& problems);

}  // namespace issue
