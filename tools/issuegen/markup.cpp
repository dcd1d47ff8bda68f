/*
 * Turns the source text of one slot into finished article lines, each with its text, a colour and
 * a face for every column, and a band. parseSlotSource converts a source line to CP437 and then
 * either places it as text, through placed and parseInline, or carries out a % directive; chart
 * and statistics rows come from the caller's Expander. Problems are collected with their source
 * line instead of ending the parse, so one run can report several. The style set by %style and a
 * pending %pad carry over from line to line. When %end was seen and nothing failed, the whole
 * article is checked once more, because computed rows and padding must meet the same rules as
 * typed text.
 */
#include "tools/issuegen/markup.h"

#include <cstdlib>

#include "issue/colour_code.h"
#include "tools/issuegen/blockfont.h"
#include "tools/source/cp437.h"
#include "tools/issuegen/text.h"

namespace issuegen {

namespace {

using enum LengthClass;
// Indexed by slot number, with entry 0 as a filler because slots start at 1. Slot 1 is the one
// Page, slots 2, 7 and 16 to 20 are Whole, and the others scroll. lengthClass checks the range
// before it reads here.
constexpr LengthClass kClass[kSlotCount + 1] = {Whole, Page, Whole,  Scrolls, Scrolls, Scrolls, Scrolls,
                                                Whole, Scrolls, Scrolls, Scrolls, Scrolls, Scrolls, Scrolls,
                                                Scrolls, Scrolls, Whole, Whole, Whole, Whole, Whole};

// The most empty lines one %blank gives.
constexpr int kMaxBlankLines = 5000;

// A heading's bands: blue behind its letters, red on the empty lines that
// frame it.
const char* const kHeadingBand = "4";
// Both the %heading directive and isFramedHeading read these two bands, so a change here keeps the
// drawing and the check in step.
const char* const kHeadingFrameBand = "2";

// Writes value only on success: a failed count leaves the caller's variable as it was. Both bounds
// are included.
bool parseCount(std::string_view s, int lo, int hi, int& value) {
    int v = 0;
    if (!parseDecimal(s, 6, v) || v < lo || v > hi) return false;
    value = v;
    return true;
}

// Builds a line from inline-parsed text placed after `indent` spaces.
bool placed(std::string_view markup, int align, char colour, char face, ArticleLine& line,
            std::string& error) {
    // parseInline writes into locals, and line is filled only after both checks pass, so a failed
    // call leaves it untouched.
    std::string text, colours, faces;
    if (!parseInline(markup, colour, face, text, colours, faces, error)) return false;
    if (text.size() > static_cast<std::size_t>(kColumns)) {
        error = "line is " + std::to_string(text.size()) + " characters long after markup (at most 80)";
        return false;
    }
    // Align 0 keeps the text at the left, 1 centres it, 2 sets it right. The halving rounds down:
    // 75 characters leave 5 free columns, 2 go to the left and 3 to the right.
    int indent = 0;
    const int free = kColumns - static_cast<int>(text.size());
    if (align == 1) indent = free / 2;
    if (align == 2) indent = free;
    // An empty text stays truly empty. With align 2 it would otherwise become 80 spaces, and the
    // checks that ask for text.empty() would no longer see an empty line.
    if (text.empty()) indent = 0;
    line.text = std::string(indent, ' ') + text;
    line.colours = std::string(indent, colour) + colours;
    line.faces = std::string(indent, face) + faces;
    // The columns right of the text take the style's colour and face, not the last inline code's,
    // so an unclosed {M} colours the text after it but not the rest of the row.
    line.colours.resize(kColumns, colour);
    line.faces.resize(kColumns, face);
    line.band = "0";
    return true;
}

// Counts a line of nothing but spaces as blank too, which text.empty() alone does not.
bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A line in the heading's style: text in pale green, thin face, every column.
bool looksLikeHeading(const ArticleLine& l) {
    // Blank lines are left out because an empty line written under %style S 2 has the same colours
    // and faces but shows no letters.
    return !isBlank(l.text) && l.colours == std::string(kColumns, 'S') && l.faces == std::string(kColumns, '2');
}

// Whether line i of lines is a heading as the issue draws them: the blue
// band behind its letters, an empty line with the red band above and below.
bool isFramedHeading(const std::vector<ArticleLine>& lines, std::size_t i) {
    // The bound on k covers a heading on the last line, where i + 1 would run past the end; i > 0
    // does the same for the first line.
    auto frame = [&](std::size_t k) { return k < lines.size() && lines[k].text.empty() && lines[k].band == kHeadingFrameBand; };
    return lines[i].band == kHeadingBand && i > 0 && frame(i - 1) && frame(i + 1);
}

}  // namespace

// The plain line behind %blank, %rule, %pad and the marker. Colours and faces span all columns
// although the text keeps its own length; validateLine insists on that.
ArticleLine standardLine(std::string text, std::string band) {
    ArticleLine l;
    l.text = std::move(text);
    l.colours.assign(kColumns, '1');
    l.faces.assign(kColumns, '1');
    l.band = std::move(band);
    return l;
}

// A slot outside the table answers Whole, so the call is harmless for any number; parseSlotSource
// turns such slots away before it gets this far.
LengthClass lengthClass(int slot) { return slot >= 1 && slot <= kSlotCount ? kClass[slot] : Whole; }

// The count leaves out the <END> marker. The classes do not overlap: one line more than the view
// holds fits Page alone, and Scrolls starts one line after that.
bool fitsLengthClass(LengthClass c, int lines) {
    switch (c) {
        case Whole: return lines <= kViewRows;
        case Page: return lines == kViewRows + 1;
        case Scrolls: return lines > kViewRows + 1;
    }
    return false;
}

// Words the limits of fitsLengthClass for the messages, so the two switches must change together.
std::string lengthClassText(LengthClass c) {
    switch (c) {
        case Whole: return "at most " + std::to_string(kViewRows) + " lines";
        case Page: return "exactly " + std::to_string(kViewRows + 1) + " lines";
        case Scrolls: return "more than " + std::to_string(kViewRows + 1) + " lines";
    }
    return {};
}

// The slots where %chart, %groupstats, %gotm and %goty are accepted. The refusal message in
// parseSlotSource spells out the same numbers and has to follow any change.
bool isComputedSlot(int slot) {
    return slot == 1 || slot == 3 || slot == 4 || slot == 5 || slot == 7 || slot == 8;
}

// Stops at the first fault and describes it in error. The size checks on colours and faces come
// before the column loop, which indexes both strings up to kColumns.
bool validateLine(const ArticleLine& line, std::string& error) {
    if (line.text.size() > static_cast<std::size_t>(kColumns)) {
        error = "text is " + std::to_string(line.text.size()) + " characters long (at most 80)";
        return false;
    }
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        // The cast matters where char is signed: a CP437 letter above 127 would be negative there
        // and be refused as a code below 32.
        const auto b = static_cast<unsigned char>(line.text[i]);
        if (b < 32 || b == 255) {
            error = "text character " + std::to_string(i + 1) + " (code " + std::to_string(b) +
                    ") has no glyph";
            return false;
        }
    }
    if (line.colours.size() != static_cast<std::size_t>(kColumns)) {
        error = "colour string is " + std::to_string(line.colours.size()) +
                " characters long after expansion (must be 80)";
        return false;
    }
    if (line.faces.size() != static_cast<std::size_t>(kColumns)) {
        error = "face string is " + std::to_string(line.faces.size()) +
                " characters long after expansion (must be 80)";
        return false;
    }
    for (int k = 0; k < kColumns; ++k) {
        if (!issue::isColourCode(line.colours[k])) {
            error = std::string("colour code '") + line.colours[k] + "' in column " +
                    std::to_string(k + 1) + " is not one of 1-9, A-V";
            return false;
        }
        if (line.faces[k] != '1' && line.faces[k] != '2') {
            error = std::string("face digit '") + line.faces[k] + "' in column " +
                    std::to_string(k + 1) + " is not 1 or 2";
            return false;
        }
    }
    if (line.band.size() != 1 || line.band[0] < '0' || line.band[0] > '8') {
        error = "band code \"" + line.band + "\" is not one of 0-8";
        return false;
    }
    return true;
}

// The three outputs grow by one entry for each visible character, so they keep equal lengths. With
// style colour 1, "a{M}b{}c" gives the text "abc" and the colours "1M1". On an error they hold
// what was read up to the bad code.
bool parseInline(std::string_view line, char styleColour, char styleFace, std::string& text,
                 std::string& colours, std::string& faces, std::string& error) {
    text.clear();
    colours.clear();
    faces.clear();
    char colour = styleColour;
    char face = styleFace;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '{') {
            text += c;
            colours += colour;
            faces += face;
            continue;
        }
        // The doubled brace is tested before the search for a closing one; otherwise "{{" would be
        // read as the start of a code.
        if (i + 1 < line.size() && line[i + 1] == '{') {
            text += '{';
            colours += colour;
            faces += face;
            ++i;
            continue;
        }
        const std::size_t close = line.find('}', i + 1);
        if (close == std::string_view::npos) {
            error = "unclosed '{' at character " + std::to_string(i + 1) + " (write {{ for a literal brace)";
            return false;
        }
        const std::string_view code = line.substr(i + 1, close - i - 1);
        // An empty code restores the colour alone. A face set by {f2} stays until {f} or another
        // face code, or until the line ends.
        if (code.empty()) {
            colour = styleColour;
        } else if (code.size() == 1 && issue::isColourCode(code[0])) {
            colour = code[0];
        } else if (code == "f") {
            face = styleFace;
        } else if (code == "f1" || code == "f2") {
            face = code[1];
        } else {
            error = "unknown inline code {" + std::string(code) +
                    "} (colours are 1-9 and A-V, faces f1 and f2)";
            return false;
        }
        i = close;
    }
    return true;
}

bool parseSlotSource(const std::string& file, std::string_view source, int slot,
                     const Expander& computed, SlotArticle& out, Diagnostics& diags) {
    out = SlotArticle{};
    out.slot = slot;
    out.file = file;
    // diags may already hold the problems of other sources, so success is judged by whether the
    // list grew during this call.
    const std::size_t before = diags.size();
    auto fail = [&](int lineNo, std::string message) { diags.push_back({file, lineNo, std::move(message)}); };

    if (slot < 1 || slot > kSlotCount) {
        fail(0, "slot " + std::to_string(slot) + " is not one of 1 to 20");
        return false;
    }

    char styleColour = '1';
    char styleFace = '1';
    int endLine = 0;       // source line of %end, 0 while none
    int padLine = 0;       // source line of a pending %pad
    int padTo = 0;         // the line count it asks for
    int lineNo = 0;
    std::size_t pos = 0;
    // Gives every article line added since the last call the source line it came from. One
    // directive can add many lines, and they all share its number, which is where the late checks
    // point the editor.
    auto noteOrigin = [&](int from) {
        while (out.origin.size() < out.lines.size()) out.origin.push_back(from);
    };
    std::string_view raw;
    for (;;) {
        // Runs at the top of the loop, before lineNo moves on, so the lines made by the previous
        // source line are recorded even when its branch left through continue.
        noteOrigin(lineNo);
        if (!nextLine(source, pos, raw)) break;
        ++lineNo;

        std::string line, error;
        if (!source::utf8ToCp437(raw, line, error)) {
            fail(lineNo, error);
            continue;
        }
        // Source comments are dropped before the %end and %pad rules are applied, so they may
        // stand after %end or between %pad and %end. They are still converted first, so a
        // character without a CP437 code is reported in a comment too.
        if (line.rfind("%#", 0) == 0) continue;

        if (endLine != 0) {
            if (line == "%end")
                fail(lineNo, "second <END> marker (%end already at line " + std::to_string(endLine) + ")");
            else if (!line.empty())
                fail(lineNo, "content after %end");
            continue;
        }
        // Even an empty line between %pad and %end is refused, since it would add to the count
        // being padded. Clearing padLine reports the mistake once instead of on each following
        // line.
        if (padLine != 0 && line != "%end") {
            fail(lineNo, "%pad must come just before %end");
            padLine = 0;
        }

        std::vector<ArticleLine>& lines = out.lines;
        // A line starting with %% is text with one literal percent sign: "%%50" is shown as "%50".
        if (line.empty() || line[0] != '%' || line.rfind("%%", 0) == 0) {
            std::string_view textPart = line;
            if (line.rfind("%%", 0) == 0) textPart.remove_prefix(1);
            if (textPart.rfind("<END>", 0) == 0) {
                fail(lineNo, "a text line may not start with <END>; the marker is written by %end");
                continue;
            }
            ArticleLine l;
            if (!placed(textPart, 0, styleColour, styleFace, l, error)) {
                fail(lineNo, error);
                continue;
            }
            lines.push_back(std::move(l));
            continue;
        }

        const std::size_t sp = line.find(' ');
        // For "%chart monthly" the space is at index 6, so the name is the 5 characters "chart"
        // and the arguments are "monthly". The arguments are a view into line and end with this
        // pass of the loop.
        const std::string name = line.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
        const std::string_view args =
            sp == std::string::npos ? std::string_view{} : std::string_view(line).substr(sp + 1);

        if (name == "end") {
            if (!trim(args).empty()) fail(lineNo, "%end takes no argument");
            endLine = lineNo;
            // Padding happens here and not at %pad, so that the length check below sees the padded
            // count.
            if (padLine != 0) {
                while (static_cast<int>(lines.size()) < padTo) lines.push_back(standardLine());
                padLine = 0;
            }
            // The marker is not in the list yet, so its index equals the article's line count:
            // after %pad 33 it is 33. A line that failed earlier added nothing, so a length
            // message can be the result of another error.
            const int at = static_cast<int>(lines.size());
            const LengthClass c = lengthClass(slot);
            if (at > kMaxMarkerLine)
                fail(lineNo, "<END> marker at line index " + std::to_string(at) + ", past the last line the tables hold (" +
                                 std::to_string(kMaxMarkerLine) + ")");
            else if (!fitsLengthClass(c, at))
                fail(lineNo, "<END> marker at line index " + std::to_string(at) + ", but slot " + std::to_string(slot) +
                                 " has " + lengthClassText(c) + " (actual " + std::to_string(at) + ")");
            lines.push_back(standardLine("<END>"));
        } else if (name == "pad") {
            if (!parseCount(args, 1, kMaxMarkerLine, padTo)) {
                fail(lineNo, "%pad needs the article's line count, 1 to " + std::to_string(kMaxMarkerLine));
                continue;
            }
            if (static_cast<int>(lines.size()) > padTo)
                fail(lineNo, "%pad " + std::to_string(padTo) + ": the article already has " +
                                 std::to_string(lines.size()) + " lines");
            padLine = lineNo;
        } else if (name == "style") {
            // Exactly three characters pass after trimming, such as "M 2". The style then holds
            // for text, %center and %right until the next %style; an empty %style goes back to 1
            // and 1.
            const std::string_view a = trim(args);
            if (a.empty()) {
                styleColour = '1';
                styleFace = '1';
            } else if (a.size() == 3 && issue::isColourCode(a[0]) && a[1] == ' ' && (a[2] == '1' || a[2] == '2')) {
                styleColour = a[0];
                styleFace = a[2];
            } else {
                fail(lineNo, "%style needs a colour code (1-9, A-V) and a face (1 or 2), e.g. %style M 2");
            }
        } else if (name == "heading") {
            std::string text, colours, faces;
            const std::string_view a = trim(args);
            if (a.empty()) {
                fail(lineNo, "%heading needs a text");
                continue;
            }
            // Inline codes are checked and taken out, but their colours and faces are not used:
            // the heading is painted S and 2 over all columns below, which is what
            // looksLikeHeading compares with.
            if (!parseInline(a, 'S', '2', text, colours, faces, error)) {
                fail(lineNo, error);
                continue;
            }
            if (text.size() > static_cast<std::size_t>(kColumns)) {
                fail(lineNo, "heading is " + std::to_string(text.size()) + " characters long (at most 80)");
                continue;
            }
            ArticleLine h;
            // "AT THE TOP" has 10 characters, so it gets 35 spaces in front.
            const int indent = (kColumns - static_cast<int>(text.size())) / 2;
            h.text = std::string(indent, ' ') + text;
            h.colours.assign(kColumns, 'S');
            h.faces.assign(kColumns, '2');
            // The rule runs behind the thin letters (the band is drawn first),
            // the empty lines above and below carry the frame.
            h.band = kHeadingBand;
            // A heading takes three article lines, which counts towards the slot's length. Both
            // frame lines need an empty text, or isFramedHeading would not accept the heading.
            lines.push_back(standardLine({}, kHeadingFrameBand));
            lines.push_back(std::move(h));
            lines.push_back(standardLine({}, kHeadingFrameBand));
        } else if (name == "rule") {
            int n = 0;
            if (!parseCount(args, 1, 8, n)) {
                fail(lineNo, "%rule needs a band code 1 to 8");
                continue;
            }
            lines.push_back(standardLine({}, std::to_string(n)));
        } else if (name == "blank") {
            int n = 0;
            if (!parseCount(args, 1, kMaxBlankLines, n)) {
                fail(lineNo, "%blank needs a count of 1 to " + std::to_string(kMaxBlankLines));
                continue;
            }
            for (int k = 0; k < n; ++k) lines.push_back(standardLine());
        } else if (name == "center" || name == "right") {
            ArticleLine l;
            // The arguments go in untrimmed, so extra spaces after the directive's own one count
            // as text and shift the result.
            if (!placed(args, name == "center" ? 1 : 2, styleColour, styleFace, l, error)) {
                fail(lineNo, error);
                continue;
            }
            lines.push_back(std::move(l));
        } else if (name == "title") {
            const std::string_view a = trim(args);
            if (a.empty()) {
                fail(lineNo, "%title needs a text");
                continue;
            }
            if (!renderTitle(a, lines, error)) fail(lineNo, error);
        } else if (name == "chart" || name == "groupstats" || name == "gotm" || name == "goty") {
            if (!isComputedSlot(slot)) {
                fail(lineNo, "%" + name + " is computed content, used only in slots 1, 3, 4, 5, 7 and 8");
                continue;
            }
            if (!computed) {
                fail(lineNo, "%" + name + ": no release database loaded");
                continue;
            }
            // The rows are gathered apart from the article and moved over only on success, so a
            // failed directive leaves no half of a chart behind.
            std::vector<ArticleLine> made;
            if (!computed(name, trim(args), made, error)) {
                fail(lineNo, "%" + name + ": " + error);
                continue;
            }
            for (auto& l : made) lines.push_back(std::move(l));
        } else {
            fail(lineNo, "unknown directive %" + name);
        }
    }

    noteOrigin(lineNo);
    if (padLine != 0) fail(padLine, "%pad must come just before %end");
    if (endLine == 0)
        fail(lineNo, "missing <END> marker: end the file with %end (slot " + std::to_string(slot) + " has " +
                         lengthClassText(lengthClass(slot)) + ")");

    // Every line that reaches the tables must fit the model.
    if (diags.size() == before) {
        // A clean parse means %end was met, so the last entry is the marker, and origin has one
        // entry for each line.
        for (std::size_t i = 0; i < out.lines.size(); ++i) {
            std::string error;
            if (!validateLine(out.lines[i], error))
                fail(out.origin[i], "article line " + std::to_string(i) + ": " + error);
        }
        // Headings look one way throughout the issue; text in their style
        // without their bands reads as a heading drawn wrong.
        for (std::size_t i = 0; i < out.lines.size(); ++i)
            if (looksLikeHeading(out.lines[i]) && !isFramedHeading(out.lines, i))
                fail(out.origin[i], "article line " + std::to_string(i) +
                                        " is in the heading style (colour S, face 2) without a heading's bands: "
                                        "write it with %heading");
        // The bound i + 1 keeps the marker out of the check. Spaces are not enough here: the text
        // must be empty.
        for (int i = 0; i < 2 && i + 1 < static_cast<int>(out.lines.size()); ++i)
            if (!out.lines[i].text.empty())
                fail(out.origin[i], "article line " + std::to_string(i) + " must be empty (the view clips the first two lines)");
        // A scrolling article ends with its last line one row below the clip
        // (the arrow keys leave the view 12 pixels down), so that line must be empty.
        const int last = static_cast<int>(out.lines.size()) - 2;
        // With 40 article lines and the marker there are 41 entries, and last is 39, the line just
        // before the marker. Here a line of spaces passes as empty.
        if (last >= kViewRows && !isBlank(out.lines[last].text))
            fail(out.origin[last], "article line " + std::to_string(last) +
                                       " is the last line of an article longer than 32 lines and is never fully "
                                       "visible at the end of a scroll: leave it empty");
    }
    return diags.size() == before;
}

}  // namespace issuegen
