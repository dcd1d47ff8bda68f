/*
 * Reads the fixed strings one entry a line and puts credit values in place of their {key} marks. A
 * reader object sends each line to a handler that checks the value, stores it and notes that it
 * was given. The ticker texts and the scroller are assembled only in a closing step, after the
 * last line, so their parts may come in any order relative to each other. Problems pile up in a
 * list shared with the caller, and each parse succeeds when it has added none.
 */
#include "issue/edition/fixedtext.h"

#include <vector>

#include "source/cp437.h"
#include "issue/edition/text.h"
#include "source/source.h"

namespace issue {

namespace {

// What the reader and the intro can show of each string.
constexpr std::size_t kTitleMost = 54;      // 9-pixel characters centred on x 404 inside the heading clip 146..649
// 245 / 9 = 27.2, so a 28th character would run out of the row.
constexpr std::size_t kMenuLabelMost = 27;  // 9-pixel characters inside a 245-pixel menu row
// 800 / 32 = 25 exactly.
constexpr std::size_t kIntroLineMost = 25;  // 32-pixel characters centred on the 800-pixel screen
constexpr int kTickerLead = 65;             // the ticker enters from the right edge
constexpr int kScrollerLead = 66;           // the scroller enters from the right edge

// The credits that have a value: an empty one counts as missing.
Credits withValues(const Credits& credits) {
    Credits out;
    for (const auto& [key, value] : credits)
        if (!value.empty()) out.emplace(key, value);
    return out;
}

// Replaces {key} by the credit value, {key:caps} by the value in capitals.
bool expand(std::string_view s, const Credits& c, std::string& out, const source::Where& where,
            source::Problems& problems) {
    // The handler passes on the false from problems.add, so filling stops at the first unknown or
    // unclosed key and the string reports one problem.
    return fillKeys(s, c, false, [&](std::string_view key, bool closed) {
        return problems.add(where, closed ? "the credits file has no " + std::string(key) : "unclosed {");
    }, out);
}

// Takes what lies between the first and last quote, spaces included. There are no escapes, so
// inner quotes stay as they are: "a"b" gives a"b. The length test rejects a lone quote, which
// would otherwise count as both opening and closing.
bool quoted(std::string_view v, std::string& out) {
    v = trim(v);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return false;
    out = std::string(v.substr(1, v.size() - 2));
    return true;
}

bool number(std::string_view s, int& v) { return parseDecimal(s, 4, v); }

}  // namespace

// Works in one pass from left to right. Inserted values go straight to out and are not scanned
// again, so a brace inside a value opens no key.
bool fillKeys(std::string_view text, const Credits& keys, bool doubled, const UnknownKey& unknown, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            out += text[i];
            continue;
        }
        // Both braces are consumed here; otherwise the second would be taken for the start of a
        // key on the next turn.
        if (doubled && i + 1 < text.size() && text[i + 1] == '{') {
            out += "{{";
            ++i;
            continue;
        }
        const std::size_t close = text.find('}', i);
        const bool closed = close != std::string_view::npos;
        // Without a closing brace the name is the whole rest of the text, which the handler may
        // quote in its message.
        std::string name(text.substr(i + 1, closed ? close - i - 1 : std::string_view::npos));
        // The length must exceed 5 so that something is left to look up: {song1.title:caps} looks
        // up "song1.title", while {:caps} is searched for as written.
        const bool caps = closed && name.size() > 5 && name.compare(name.size() - 5, 5, ":caps") == 0;
        if (caps) name.resize(name.size() - 5);
        const auto it = closed ? keys.find(name) : keys.end();
        if (it == keys.end()) {
            if (!unknown(name, closed)) return false;
            // Only the brace is copied and scanning goes on right after it, so a key further in is
            // still found. In "{x {issue.date}" the first brace yields the unknown name "x
            // {issue.date"; once that is let through, the inner {issue.date} is filled.
            out += '{';
            continue;
        }
        // Only a to z are raised; other code page 437 bytes, accented letters among them, pass
        // unchanged.
        for (char c : it->second) out += caps && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return true;
}

bool parseCredits(const std::string& file, std::string_view text, Credits& credits, source::Problems& problems) {
    // The list may already hold problems from other sources, so success is judged by growth and
    // not by emptiness.
    const std::size_t before = problems.size();
    source::KeyValues kv;
    source::parseKeyValues(file, text, source::Separator::Equals, kv, problems);
    for (const source::Entry& e : kv.entries) {
        std::string value;
        // An entry that fails to convert is left out while the others are kept, so later steps can
        // still use them.
        if (source::utf8ToCp437(e.value, value, kv.at(e), problems)) credits[e.key] = value;
    }
    return problems.size() == before;
}

namespace {

// The fixed strings read line by line: what each entry gave, and the
// checks of the whole file at the end.
class FixedReader {
public:
    FixedReader(const std::string& file, const Credits& credits, FixedStrings& out, source::Problems& problems)
        : file_(file), credits_(withValues(credits)), out_(out), problems_(problems) {}

    // One "KEY = VALUE" line (code page 437, without its line end).
    void line(int lineNo, std::string_view l) {
        // The handlers take no line or value arguments: they read lineNo_ and value_, which must
        // be set before the dispatch below. value_ points into l and is valid only during this
        // call.
        lineNo_ = lineNo;
        // The split is at the first '=', so a value may contain more of them.
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos) return fail("expected KEY = VALUE");
        const std::string_view key = trim(l.substr(0, eq));
        value_ = trim(l.substr(eq + 1));
        int n = 0;
        // The range tests keep n inside the arrays indexed by it. A number outside them, as in
        // "menu 21", falls through to the unknown key problem.
        if (key == "title") title();
        else if (key.rfind("menu ", 0) == 0 && number(key.substr(5), n) && n >= 1 && n <= 20) menu(n);
        else if (key == "ticker lead") lead(tickerLead_, kTickerLead, "ticker texts start with ");
        else if (key == "scroller lead") lead(scrollerLead_, kScrollerLead, "the scroller starts with ");
        else if (key == "ticker text") tickerText();
        else if (key.rfind("ticker ", 0) == 0 && number(key.substr(7), n) && n >= 1 && n <= 5) ticker(n);
        else if (key.rfind("intro ", 0) == 0 && number(key.substr(6), n) && n >= 1 && n <= 9) intro(n);
        else if (key == "scroller") scrollerPiece();
        else fail("unknown key \"" + std::string(key) + "\"");
    }

    // Every entry present; the ticker texts and the scroller put together.
    void finish() {
        lineNo_ = 0;
        if (!haveTitle_) fail("missing title");
        for (int d = 1; d <= 20; ++d)
            if (!haveMenu_[d]) fail("missing menu " + std::to_string(d));
        for (int k = 1; k <= 9; ++k)
            if (!haveIntro_[k]) fail("missing intro " + std::to_string(k));
        // A lead below 0 means no number was read. A wrong number was stored and reported at its
        // own line, so it is not called missing here.
        if (tickerLead_ < 0 || !haveShared_) fail("missing ticker lead or ticker text");
        if (scrollerLead_ < 0 || scroller_.empty()) fail("missing scroller lead or scroller pieces");
        if (haveShared_) {
            for (int n = 1; n <= 5; ++n) {
                if (!haveTicker_[n]) {
                    fail("missing ticker " + std::to_string(n));
                    continue;
                }
                // The lead can still be -1 when its entry is missing. Clamping it to 0 matters,
                // because -1 cast to size_t would ask for an enormous string.
                out_.tickerText[n] = std::string(static_cast<std::size_t>(std::max(tickerLead_, 0)), ' ') + tickerShared_ + tickerCredit_[n];
            }
            if (trim(tickerShared_).empty()) problems_.add({file_, tickerSharedLine_}, "the shared ticker text is empty");
        }
        if (scrollerLead_ >= 0) out_.introScroller = std::string(static_cast<std::size_t>(scrollerLead_), ' ') + scroller_;
    }

private:
    void fail(std::string message) { problems_.add({file_, lineNo_}, std::move(message)); }

    void tooLong(const std::string& what, const std::string& v, std::size_t most) {
        if (v.size() > most)
            fail(what + " \"" + v + "\" has " + std::to_string(v.size()) + " characters; at most " +
                 std::to_string(most) + " fit");
    }

    // The value in double quotes with the credits filled in; false (after
    // the problem) for anything else.
    bool quotedValue(std::string& expanded) {
        std::string q;
        if (!quoted(value_, q)) {
            fail("value must be in double quotes");
            return false;
        }
        return expand(q, credits_, expanded, {file_, lineNo_}, problems_);
    }

    // The flag is set only after the value could be read, so a malformed title is reported at its
    // line and again as missing by finish(). Intro lines behave the same way.
    void title() {
        std::string v;
        if (!quotedValue(v)) return;
        haveTitle_ = true;
        if (v.empty()) fail("the reader title is empty");
        tooLong("reader title", v, kTitleMost);
        out_.readerTitle = v;
    }

    void menu(int n) {
        // The first space separates flag and label: 1 "NEWS" gives flag 1 and label NEWS. Labels
        // go through quoted() and not quotedValue(), so a {key} in them is kept as written.
        const std::size_t sp = value_.find(' ');
        int flag = -1;
        std::string label;
        if (sp == std::string_view::npos || !number(value_.substr(0, sp), flag) || flag > 1 ||
            !quoted(value_.substr(sp + 1), label))
            return fail("menu entry must be FLAG \"LABEL\" with FLAG 0 or 1");
        if (haveMenu_[n]) fail("menu " + std::to_string(n) + " is given twice");
        haveMenu_[n] = true;
        // Only an enabled row needs a label; with flag 0 it may be empty.
        if (flag == 1 && label.empty()) fail("menu label of slot " + std::to_string(n) + " is empty");
        tooLong("menu label of slot " + std::to_string(n), label, kMenuLabelMost);
        out_.menuLabel[n] = label;
        out_.menuEnabled[n] = flag;
    }

    void lead(int& lead, int expected, const std::string& rule) {
        int n = 0;
        if (!number(value_, n)) return fail("expected a number of spaces");
        // Stored before the comparison, so that finish() does not also report the lead as missing.
        lead = n;
        if (n != expected) fail(rule + std::to_string(expected) + " spaces");
    }

    void tickerText() {
        if (!quotedValue(tickerShared_)) return;
        haveShared_ = true;
        // The emptiness check runs in finish(), when lineNo_ is 0 again, so the line is remembered
        // here.
        tickerSharedLine_ = lineNo_;
    }

    void ticker(int n) {
        if (!quotedValue(tickerCredit_[n])) return;
        haveTicker_[n] = true;
    }

    void intro(int n) {
        std::string v;
        if (!quotedValue(v)) return;
        haveIntro_[n] = true;
        tooLong("intro line " + std::to_string(n), v, kIntroLineMost);
        out_.introLines[n] = v;
    }

    void scrollerPiece() {
        std::string v;
        if (!quotedValue(v)) return;
        scroller_ += v;
        // The joined text is what gets shown; the separate pieces keep their line numbers so that
        // the check against the glyphs can point at the right one.
        out_.scrollerPieces.push_back({v, lineNo_});
    }

    const std::string& file_;
    const Credits credits_;  // those with a value
    FixedStrings& out_;
    source::Problems& problems_;
    int lineNo_ = 0;
    std::string_view value_;  // of the line being read
    // -1 until a number has been read.
    int tickerLead_ = -1, scrollerLead_ = -1;
    std::string tickerShared_;
    int tickerSharedLine_ = 0;
    bool haveTitle_ = false, haveShared_ = false;
    // Entries count from 1, so element 0 of each array stays unused.
    bool haveMenu_[21] = {}, haveTicker_[6] = {}, haveIntro_[10] = {};
    std::string tickerCredit_[6];
    std::string scroller_;
};

}  // namespace

bool parseFixedStrings(const std::string& file, std::string_view text, const Credits& credits, FixedStrings& out,
                       source::Problems& problems) {
    out = FixedStrings{};
    const std::size_t before = problems.size();
    FixedReader reader(file, credits, out, problems);
    // Every line has to pass through the reader before finish(), which reports whatever has not
    // been seen by then.
    forEachEntry(file, text, problems, [&](int lineNo, std::string_view l) { reader.line(lineNo, l); });
    reader.finish();
    return problems.size() == before;
}

}  // namespace issue
