/*
 * Reads a slot's source text into article lines, each with its own text, colours, faces and band,
 * and checks the result. parseSlotSource hands the converted source lines to a SlotReader, which
 * remembers the style, a pending %pad and the %end between calls and appends to the article.
 * Problems gather in one shared list while the reading goes on, so one run can report several. The
 * reader's finish must follow the last line, and checkArticle runs when the reading has added no
 * problem. The length classes say how many lines a slot's article may have before its marker.
 */
#include "issue/edition/markup.h"

#include <cstdlib>

#include "issue/colour_code.h"
#include "issue/edition/blockfont.h"
#include "source/cp437.h"
#include "issue/edition/text.h"

namespace issue {

namespace {

using enum LengthClass;
// Indexed by slot number, so entry 0 is a filler. A slot added to kSlotCount without an entry here
// would be zero-initialised and silently become Whole.
constexpr LengthClass kClass[kSlotCount + 1] = {Whole, Page, Whole,  Scrolls, Scrolls, Scrolls, Scrolls,
                                                Whole, Scrolls, Scrolls, Scrolls, Scrolls, Scrolls, Scrolls,
                                                Scrolls, Scrolls, Whole, Whole, Whole, Whole, Whole};

// The most empty lines one %blank gives.
constexpr int kMaxBlankLines = 5000;

// A heading's bands: blue behind its letters, red on the empty lines that
// frame it.
const char* const kHeadingBand = "4";
// The heading directive writes both bands and isFramedHeading looks for them, so the two must go
// on sharing these constants.
const char* const kHeadingFrameBand = "2";

// The value is written on success alone, so a refused %pad leaves padTo_ as it was.
bool parseCount(std::string_view s, int lo, int hi, int& value) {
    int v = 0;
    if (!parseDecimal(s, 6, v) || v < lo || v > hi) return false;
    value = v;
    return true;
}

// Builds a line from inline-parsed text, left-aligned (align 0), centred
// (1) or right-aligned (2).
bool placed(std::string_view markup, int align, char colour, char face, ArticleLine& line, const source::Where& where,
            source::Problems& problems) {
    std::string text, colours, faces;
    if (!parseInline(markup, colour, face, text, colours, faces, where, problems)) return false;
    // The width is measured once the inline codes are gone, and before free is worked out, which
    // keeps free from going negative.
    if (text.size() > static_cast<std::size_t>(kColumns))
        return problems.add(where, "line is " + std::to_string(text.size()) + " characters long after markup (at most 80)");
    int indent = 0;
    const int free = kColumns - static_cast<int>(text.size());
    // The odd space goes to the right: 77 characters leave 3 free, so the indent is 1 and 2
    // columns stay empty after the text.
    if (align == 1) indent = free / 2;
    if (align == 2) indent = free;
    // Without this a bare %right would give 80 spaces, which checkArticle refuses in the first two
    // lines because it wants their text empty.
    if (text.empty()) indent = 0;
    line.text = std::string(static_cast<std::size_t>(indent), ' ') + text;
    // The indent gets colours and faces too, so that entry k of each string belongs to column k.
    // The text itself is not padded on the right.
    line.colours = std::string(static_cast<std::size_t>(indent), colour) + colours;
    line.faces = std::string(static_cast<std::size_t>(indent), face) + faces;
    line.colours.resize(kColumns, colour);
    line.faces.resize(kColumns, face);
    line.band = "0";
    return true;
}

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A line in the heading's style: text in pale green, thin face, every column.
bool looksLikeHeading(const ArticleLine& l) {
    // One character in another colour or face makes the line ordinary text. A full match without
    // being a heading comes from a text line under %style S 2.
    return !isBlank(l.text) && l.colours == std::string(kColumns, 'S') && l.faces == std::string(kColumns, '2');
}

// Whether line i of lines is a heading as the issue draws them: the blue
// band behind its letters, an empty line with the red band above and below.
bool isFramedHeading(const std::vector<ArticleLine>& lines, std::size_t i) {
    // The bound on k lets i + 1 run past the last line and count as no frame.
    auto frame = [&](std::size_t k) { return k < lines.size() && lines[k].text.empty() && lines[k].band == kHeadingFrameBand; };
    return lines[i].band == kHeadingBand && i > 0 && frame(i - 1) && frame(i + 1);
}

}  // namespace

ArticleLine standardLine(std::string text, std::string band) {
    ArticleLine l;
    l.text = std::move(text);
    l.colours.assign(kColumns, '1');
    l.faces.assign(kColumns, '1');
    l.band = std::move(band);
    return l;
}

// A slot outside the table gets Whole instead of reading past the array.
LengthClass lengthClass(int slot) { return slot >= 1 && slot <= kSlotCount ? kClass[slot] : Whole; }

// The count is of the lines before the marker: up to 32 is Whole, 33 is Page, 34 and more is
// Scrolls, so a count fits exactly one class.
bool fitsLengthClass(LengthClass c, int lines) {
    switch (c) {
        case Whole: return lines <= kViewRows;
        case Page: return lines == kViewRows + 1;
        case Scrolls: return lines > kViewRows + 1;
    }
    return false;
}

std::string lengthClassText(LengthClass c) {
    switch (c) {
        case Whole: return "at most " + std::to_string(kViewRows) + " lines";
        case Page: return "exactly " + std::to_string(kViewRows + 1) + " lines";
        case Scrolls: return "more than " + std::to_string(kViewRows + 1) + " lines";
    }
    return {};
}

bool isComputedSlot(int slot) {
    return slot == 1 || slot == 3 || slot == 4 || slot == 5 || slot == 7 || slot == 8;
}

bool validateLine(const ArticleLine& line, const source::Where& where, source::Problems& problems) {
    auto fail = [&](const std::string& message) { return problems.add(where, message); };
    if (line.text.size() > static_cast<std::size_t>(kColumns))
        return fail("text is " + std::to_string(line.text.size()) + " characters long (at most 80)");
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        // A plain char may be signed, and then code 200 would be negative and fail the test for
        // codes below 32.
        const auto b = static_cast<unsigned char>(line.text[i]);
        if (b < 32 || b == 255)
            return fail("text character " + std::to_string(i + 1) + " (code " + std::to_string(b) + ") has no glyph");
    }
    // Both lengths are settled before the loop below reads column k of the two strings.
    if (line.colours.size() != static_cast<std::size_t>(kColumns))
        return fail("colour string is " + std::to_string(line.colours.size()) +
                    " characters long after expansion (must be 80)");
    if (line.faces.size() != static_cast<std::size_t>(kColumns))
        return fail("face string is " + std::to_string(line.faces.size()) +
                    " characters long after expansion (must be 80)");
    for (std::size_t k = 0; k < static_cast<std::size_t>(kColumns); ++k) {
        if (!issue::isColourCode(line.colours[k]))
            return fail(std::string("colour code '") + line.colours[k] + "' in column " + std::to_string(k + 1) +
                        " is not one of 1-9, A-V");
        if (line.faces[k] != '1' && line.faces[k] != '2')
            return fail(std::string("face digit '") + line.faces[k] + "' in column " + std::to_string(k + 1) +
                        " is not 1 or 2");
    }
    if (line.band.size() != 1 || line.band[0] < '0' || line.band[0] > '8')
        return fail("band code \"" + line.band + "\" is not one of 0-8");
    return true;
}

// Each visible character adds one entry to all three outputs, so they stay equally long. With
// style 1 and 1, "a{M}b{f2}c" gives text "abc", colours "1MM" and faces "112". On failure the
// outputs hold what came before the bad code.
bool parseInline(std::string_view line, char styleColour, char styleFace, std::string& text, std::string& colours,
                 std::string& faces, const source::Where& where, source::Problems& problems) {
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
        // Tested before the search for a closing brace, or "{{x}" would be read as a code named
        // "{x".
        if (i + 1 < line.size() && line[i + 1] == '{') {
            text += '{';
            colours += colour;
            faces += face;
            ++i;
            continue;
        }
        const std::size_t close = line.find('}', i + 1);
        if (close == std::string_view::npos)
            return problems.add(where, "unclosed '{' at character " + std::to_string(i + 1) +
                                           " (write {{ for a literal brace)");
        const std::string_view code = line.substr(i + 1, close - i - 1);
        if (code.empty()) {
            colour = styleColour;
        } else if (code.size() == 1 && issue::isColourCode(code[0])) {
            colour = code[0];
        } else if (code == "f") {
            face = styleFace;
        } else if (code == "f1" || code == "f2") {
            face = code[1];
        } else {
            return problems.add(where, "unknown inline code {" + std::string(code) +
                                           "} (colours are 1-9 and A-V, faces f1 and f2)");
        }
        // The loop's own step then moves past the brace. A closing brace with no opening one
        // before it is plain text.
        i = close;
    }
    return true;
}

namespace {

// One slot source read line by line into article lines: each directive is
// a step of its own; every problem is noted and the reading goes on.
class SlotReader {
public:
    // The reader keeps references, so the file name, expander, lines and problem list must outlive
    // it.
    SlotReader(const std::string& file, int slot, const Expander& computed, std::vector<ArticleLine>& lines,
               source::Problems& problems)
        : file_(file), slot_(slot), computed_(computed), lines_(lines), problems_(problems) {}

    // One source line, code page 437.
    void line(int lineNo, const std::string& line) {
        lineNo_ = lineNo;
        // Taken out first, so these lines may stand after %end, or between %pad and %end, without
        // counting as content.
        if (line.rfind("%#", 0) == 0) return;
        if (endLine_ != 0) {
            if (line == "%end") fail("second <END> marker (%end already at line " + std::to_string(endLine_) + ")");
            else if (!line.empty()) fail("content after %end");
            return;
        }
        // Even an empty line parts the pair. Clearing padLine_ reports the misplaced %pad once,
        // and the current line is then read as usual.
        if (padLine_ != 0 && line != "%end") {
            fail("%pad must come just before %end");
            padLine_ = 0;
        }
        // A % opens a directive unless it is doubled; textLine drops one of the two, so "%%rule"
        // prints "%rule".
        if (line.empty() || line[0] != '%' || line.rfind("%%", 0) == 0) return textLine(line);
        const std::size_t sp = line.find(' ');
        const std::string name = line.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
        // The arguments start after the first space and keep any further ones, which %center and
        // %right count as part of their text.
        const std::string_view args =
            sp == std::string::npos ? std::string_view{} : std::string_view(line).substr(sp + 1);
        directive(name, args);
    }

    // The source read: the marker and %pad in place, then the checks of the
    // whole article.
    void finish(int lastLine) {
        lineNo_ = lastLine;
        // Still pending here means that the source stopped after %pad, so the problem is placed at
        // the %pad line and not at the last one.
        if (padLine_ != 0) problems_.add({file_, padLine_}, "%pad must come just before %end");
        if (endLine_ == 0)
            fail("missing <END> marker: end the file with %end (slot " + std::to_string(slot_) + " has " +
                 lengthClassText(lengthClass(slot_)) + ")");
    }

private:
    void fail(std::string message) { problems_.add(here(), std::move(message)); }
    source::Where here() const { return {file_, lineNo_}; }

    void textLine(std::string_view text) {
        if (text.rfind("%%", 0) == 0) text.remove_prefix(1);
        // Such a line could be taken for the marker that end writes. The test comes after the
        // doubled % is reduced.
        if (text.rfind("<END>", 0) == 0) return fail("a text line may not start with <END>; the marker is written by %end");
        ArticleLine l;
        if (placed(text, 0, styleColour_, styleFace_, l, here(), problems_)) lines_.push_back(std::move(l));
    }

    // Some directives work later than they stand: %style changes the text lines after it and %pad
    // waits for %end. The others add their lines at once.
    void directive(const std::string& name, std::string_view args) {
        if (name == "end") end(args);
        else if (name == "pad") pad(args);
        else if (name == "style") style(trim(args));
        else if (name == "heading") heading(trim(args));
        else if (name == "rule") rule(args);
        else if (name == "blank") blank(args);
        else if (name == "center" || name == "right") aligned(args, name == "center" ? 1 : 2);
        else if (name == "title") title(trim(args));
        else if (name == "chart" || name == "groupstats" || name == "gotm" || name == "goty") computed(name, trim(args));
        else fail("unknown directive %" + name);
    }

    // %end: the marker, after the lines a pending %pad asks for.
    void end(std::string_view args) {
        if (!trim(args).empty()) fail("%end takes no argument");
        // Set even when an argument was wrong, so that finish does not report a missing marker as
        // well.
        endLine_ = lineNo_;
        if (padLine_ != 0) {
            while (static_cast<int>(lines_.size()) < padTo_) lines_.push_back(standardLine());
            padLine_ = 0;
        }
        // The marker's index equals the number of lines before it, so it can be tested as the line
        // count. A misplaced marker is still added, but its problem makes the parse fail.
        const int at = static_cast<int>(lines_.size());
        const LengthClass c = lengthClass(slot_);
        if (at > kMaxMarkerLine)
            fail("<END> marker at line index " + std::to_string(at) + ", past the last line the tables hold (" +
                 std::to_string(kMaxMarkerLine) + ")");
        else if (!fitsLengthClass(c, at))
            fail("<END> marker at line index " + std::to_string(at) + ", but slot " + std::to_string(slot_) + " has " +
                 lengthClassText(c) + " (actual " + std::to_string(at) + ")");
        lines_.push_back(standardLine("<END>"));
    }

    void pad(std::string_view args) {
        if (!parseCount(args, 1, kMaxMarkerLine, padTo_))
            return fail("%pad needs the article's line count, 1 to " + std::to_string(kMaxMarkerLine));
        if (static_cast<int>(lines_.size()) > padTo_)
            fail("%pad " + std::to_string(padTo_) + ": the article already has " + std::to_string(lines_.size()) +
                 " lines");
        // Nothing is added yet: with %pad 40 after 35 lines, end adds the five standard lines.
        padLine_ = lineNo_;
    }

    void style(std::string_view a) {
        // A bare %style goes back to the defaults, while a faulty one leaves the style in force.
        if (a.empty()) {
            styleColour_ = '1';
            styleFace_ = '1';
        } else if (a.size() == 3 && issue::isColourCode(a[0]) && a[1] == ' ' && (a[2] == '1' || a[2] == '2')) {
            styleColour_ = a[0];
            styleFace_ = a[2];
        } else {
            fail("%style needs a colour code (1-9, A-V) and a face (1 or 2), e.g. %style M 2");
        }
    }

    void heading(std::string_view a) {
        std::string text, colours, faces;
        if (a.empty()) return fail("%heading needs a text");
        // Inline codes are checked and removed, but their colours and faces are dropped: the whole
        // line is set to S and 2, as looksLikeHeading expects.
        if (!parseInline(a, 'S', '2', text, colours, faces, here(), problems_)) return;
        if (text.size() > static_cast<std::size_t>(kColumns))
            return fail("heading is " + std::to_string(text.size()) + " characters long (at most 80)");
        ArticleLine h;
        const int indent = (kColumns - static_cast<int>(text.size())) / 2;
        h.text = std::string(static_cast<std::size_t>(indent), ' ') + text;
        h.colours.assign(kColumns, 'S');
        h.faces.assign(kColumns, '2');
        // The rule runs behind the thin letters (the band is drawn first),
        // the empty lines above and below carry the frame.
        h.band = kHeadingBand;
        // A heading takes three lines of the slot's count. Its letters are on the second, so a
        // %heading at the very top breaks the rule that the first two lines are empty.
        lines_.push_back(standardLine({}, kHeadingFrameBand));
        lines_.push_back(std::move(h));
        lines_.push_back(standardLine({}, kHeadingFrameBand));
    }

    void rule(std::string_view args) {
        int n = 0;
        if (!parseCount(args, 1, 8, n)) return fail("%rule needs a band code 1 to 8");
        lines_.push_back(standardLine({}, std::to_string(n)));
    }

    void blank(std::string_view args) {
        int n = 0;
        if (!parseCount(args, 1, kMaxBlankLines, n)) return fail("%blank needs a count of 1 to " + std::to_string(kMaxBlankLines));
        for (int k = 0; k < n; ++k) lines_.push_back(standardLine());
    }

    void aligned(std::string_view args, int align) {
        ArticleLine l;
        if (placed(args, align, styleColour_, styleFace_, l, here(), problems_)) lines_.push_back(std::move(l));
    }

    void title(std::string_view a) {
        if (a.empty()) return fail("%title needs a text");
        renderTitle(a, lines_, here(), problems_);
    }

    // Computed content: the expander's lines, its problems said as the
    // directive's.
    void computed(const std::string& name, std::string_view args) {
        if (!isComputedSlot(slot_)) return fail("%" + name + " is computed content, used only in slots 1, 3, 4, 5, 7 and 8");
        if (!computed_) return fail("%" + name + ": no release database loaded");
        // The lines are gathered apart, so an expander that fails halfway adds none of them to the
        // article.
        std::vector<ArticleLine> made;
        const std::size_t before = problems_.size();
        if (!computed_(name, args, made, here(), problems_)) {
            for (std::size_t i = before; i < problems_.size(); ++i) problems_[i].message.insert(0, "%" + name + ": ");
            return;
        }
        for (auto& l : made) lines_.push_back(std::move(l));
    }

    const std::string& file_;
    int slot_;
    const Expander& computed_;
    std::vector<ArticleLine>& lines_;
    source::Problems& problems_;
    int lineNo_ = 0;
    char styleColour_ = '1';
    char styleFace_ = '1';
    int endLine_ = 0;  // source line of %end, 0 while none
    int padLine_ = 0;  // source line of a pending %pad
    int padTo_ = 0;    // the line count it asks for
};

// What every article that reaches the tables must be: each line within the
// model, headings drawn as headings, the clipped lines empty.
void checkArticle(const SlotArticle& out, source::Problems& problems) {
    auto fail = [&](std::size_t i, const std::string& message) {
        problems.add({out.file, out.origin[i]}, "article line " + std::to_string(i) + message);
    };
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        // A list of its own with an empty place, because fail puts the article line and the source
        // line to the message.
        source::Problems line;
        if (!validateLine(out.lines[i], {}, line)) fail(i, ": " + line[0].message);
    }
    // Headings look one way throughout the issue; text in their style
    // without their bands reads as a heading drawn wrong.
    for (std::size_t i = 0; i < out.lines.size(); ++i)
        if (looksLikeHeading(out.lines[i]) && !isFramedHeading(out.lines, i))
            fail(i, " is in the heading style (colour S, face 2) without a heading's bands: write it with %heading");
    // The marker is left out, so an article without lines passes. Spaces count as text here,
    // unlike in the test of the last line.
    for (std::size_t i = 0; i < 2 && i + 1 < out.lines.size(); ++i)
        if (!out.lines[i].text.empty()) fail(i, " must be empty (the view clips the first two lines)");
    // A scrolling article ends with its last line one row below the clip
    // (the arrow keys leave the view 12 pixels down), so that line must be empty.
    const int last = static_cast<int>(out.lines.size()) - 2;
    // The marker is at size - 1, so last is the line before it. With 33 lines last is 32 and is
    // tested; with 32 lines it is 31 and may hold text.
    if (last >= kViewRows && !isBlank(out.lines[static_cast<std::size_t>(last)].text))
        fail(static_cast<std::size_t>(last), " is the last line of an article longer than 32 lines and is never fully "
                                             "visible at the end of a scroll: leave it empty");
}

}  // namespace

bool parseSlotSource(const std::string& file, std::string_view text, int slot, const Expander& computed,
                     SlotArticle& out, source::Problems& problems) {
    out = SlotArticle{};
    out.slot = slot;
    out.file = file;
    // The list may hold earlier problems, so success is judged by its growth.
    const std::size_t before = problems.size();
    if (slot < 1 || slot > kSlotCount) return problems.add({file}, "slot " + std::to_string(slot) + " is not one of 1 to 20");
    SlotReader reader(file, slot, computed, out.lines, problems);
    // Each article line remembers the source line it came from.
    auto noteOrigin = [&](int from) {
        while (out.origin.size() < out.lines.size()) out.origin.push_back(from);
    };
    int lineNo = 0;
    std::size_t pos = 0;
    std::string_view raw;
    for (;;) {
        noteOrigin(lineNo);
        if (!nextLine(text, pos, raw)) break;
        ++lineNo;
        std::string line;
        if (source::utf8ToCp437(raw, line, {file, lineNo}, problems)) reader.line(lineNo, line);
    }
    noteOrigin(lineNo);
    reader.finish(lineNo);
    // Refused lines are missing from the article, so its line indexes would mislead after a
    // problem.
    if (problems.size() == before) checkArticle(out, problems);
    return problems.size() == before;
}

}  // namespace issue
