/*
 * Reads the credits and the fixed strings of the issue, both as KEY = VALUE text converted to code
 * page 437, where one byte is one character on screen. The credits form a map that the fixed
 * strings draw on through {key} placeholders, so they have to be loaded first. Each string is
 * unquoted, expanded and measured against the width available to it, then stored. Problems are
 * collected instead of ending the run, so one pass can report several. Missing entries are found
 * after the last line, when the ticker and scroller texts are also put together from their parts.
 */
#include "tools/issuegen/fixedtext.h"

#include <vector>

#include "tools/source/cp437.h"
#include "tools/issuegen/text.h"
#include "tools/source/source.h"

namespace issuegen {

namespace {

// What the reader and the intro can show of each string.
constexpr std::size_t kTitleMost = 54;      // 9-pixel characters centred on x 404 inside the heading clip 146..649
// 27 characters take 243 pixels; a 28th would need 252.
constexpr std::size_t kMenuLabelMost = 27;  // 9-pixel characters inside a 245-pixel menu row
// 25 characters of 32 pixels fill the 800 exactly.
constexpr std::size_t kIntroLineMost = 25;  // 32-pixel characters centred on the 800-pixel screen
constexpr int kTickerLead = 65;             // the ticker enters from the right edge
constexpr int kScrollerLead = 66;           // the scroller enters from the right edge

// A key with an empty value counts as missing, so a placeholder cannot silently vanish from a
// text.
bool credit(const Credits& c, const std::string& key, std::string& value, std::string& error) {
    const auto it = c.find(key);
    if (it == c.end() || it->second.empty()) {
        error = "the credits file has no " + key;
        return false;
    }
    value = it->second;
    return true;
}

// Only a to z change. Accented letters of the code page lie above 127 and pass through as they
// are.
std::string capitals(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

// Replaces {key} by the credit value, {key:caps} by the value in capitals.
bool expand(std::string_view s, const Credits& c, std::string& out, std::string& error) {
    // Inserted values are not scanned again, so a brace inside a credit stays plain text. After a
    // failure out holds only the part expanded so far.
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{') {
            out += s[i];
            continue;
        }
        const std::size_t close = s.find('}', i);
        if (close == std::string_view::npos) {
            error = "unclosed {";
            return false;
        }
        std::string key(s.substr(i + 1, close - i - 1)), value;
        // The suffix is recognised only with something before it: {song1.title:caps} looks up
        // song1.title, while {:caps} is looked up under the name :caps.
        const bool caps = key.size() > 5 && key.compare(key.size() - 5, 5, ":caps") == 0;
        if (caps) key.resize(key.size() - 5);
        if (!credit(c, key, value, error)) return false;
        out += caps ? capitals(value) : value;
        // Leaves i on the closing brace, which the loop's own step then passes.
        i = close;
    }
    return true;
}

// The length test stops a lone quote from serving as both opening and closing mark. Only the outer
// pair is removed; quotes further in remain part of the text and need no escape.
bool quoted(std::string_view v, std::string& out) {
    v = trim(v);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return false;
    out = std::string(v.substr(1, v.size() - 2));
    return true;
}

bool number(std::string_view s, int& v) { return parseDecimal(s, 4, v); }

}  // namespace

// Returns true only if this call added no problem, whatever diags held before. An entry that
// cannot be converted is skipped and the rest are still read.
bool parseCredits(const std::string& file, std::string_view text, Credits& credits, Diagnostics& diags) {
    const std::size_t before = diags.size();
    std::vector<source::LineProblem> problems;
    const source::KeyValues kv = source::parseKeyValues(file, text, source::Separator::Equals, problems);
    for (const source::LineProblem& p : problems) diags.push_back({file, p.line, p.message});
    for (const source::Entry& e : kv.entries) {
        std::string value, error;
        if (!source::utf8ToCp437(e.value, value, error)) {
            diags.push_back({file, e.line, error});
            continue;
        }
        // Assignment replaces a value the map already holds under this key.
        credits[e.key] = value;
    }
    return diags.size() == before;
}

bool parseFixedStrings(const std::string& file, std::string_view text, const Credits& credits,
                       FixedStrings& out, Diagnostics& diags) {
    out = FixedStrings{};
    const std::size_t before = diags.size();
    auto fail = [&](int line, std::string message) { diags.push_back({file, line, std::move(message)}); };

    std::string error;
    // Only reports: the caller still stores the long string, and the added problem makes the whole
    // parse return false.
    auto tooLong = [&](int line, const std::string& what, const std::string& v, std::size_t most) {
        if (v.size() > most)
            fail(line, what + " \"" + v + "\" has " + std::to_string(v.size()) + " characters; at most " +
                           std::to_string(most) + " fit");
    };

    // -1 marks a lead that was not given.
    int tickerLead = -1, scrollerLead = -1;
    std::string tickerShared;
    bool haveTitle = false, haveShared = false;
    // Indexed by the number in the key, so element 0 of each array stays unused.
    bool haveMenu[21] = {}, haveTicker[6] = {}, haveIntro[10] = {};
    std::string tickerCredit[6];
    std::string scroller;
    int tickerSharedLine = 0;

    int lineNo = 0;
    std::size_t pos = 0;
    std::string_view raw;
    while (nextLine(text, pos, raw)) {
        ++lineNo;
        std::string cp;
        // The whole line is converted before it is split, so an unsupported character is reported
        // even inside a comment line.
        if (!source::utf8ToCp437(raw, cp, error)) {
            fail(lineNo, error);
            continue;
        }
        // The views below point into cp, which lives for one pass of the loop; whatever must last
        // longer is copied into a string.
        std::string_view l = trim(cp);
        if (l.empty() || l[0] == '#') continue;
        // The first '=' separates, so a value may contain others.
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos) {
            fail(lineNo, "expected KEY = VALUE");
            continue;
        }
        const std::string_view key = trim(l.substr(0, eq));
        const std::string_view value = trim(l.substr(eq + 1));
        std::string q, expanded;
        int n = 0;
        // Leaves the finished text in expanded, or reports the reason on the current line and
        // returns false so that the branch can skip the entry.
        auto needQuoted = [&]() {
            if (!quoted(value, q)) {
                fail(lineNo, "value must be in double quotes");
                return false;
            }
            if (!expand(q, credits, expanded, error)) {
                fail(lineNo, error);
                return false;
            }
            return true;
        };
        if (key == "title") {
            if (!needQuoted()) continue;
            haveTitle = true;
            if (expanded.empty()) fail(lineNo, "the reader title is empty");
            tooLong(lineNo, "reader title", expanded, kTitleMost);
            out.readerTitle = expanded;
        } else if (key.rfind("menu ", 0) == 0 && number(key.substr(5), n) && n >= 1 && n <= 20) {
            // The flag ends at the first space and the rest is the label, as in 1 "NEWS". Labels
            // are not expanded, so braces in them are shown as written.
            const std::size_t sp = value.find(' ');
            int flag = -1;
            if (sp == std::string_view::npos || !number(value.substr(0, sp), flag) || flag > 1 ||
                !quoted(value.substr(sp + 1), q)) {
                fail(lineNo, "menu entry must be FLAG \"LABEL\" with FLAG 0 or 1");
                continue;
            }
            // A repeated menu number is an error. For the title, a ticker or an intro line, the
            // later entry replaces the earlier one.
            if (haveMenu[n]) fail(lineNo, "menu " + std::to_string(n) + " is given twice");
            haveMenu[n] = true;
            // A label may be empty only while its entry is disabled.
            if (flag == 1 && q.empty()) fail(lineNo, "menu label of slot " + std::to_string(n) + " is empty");
            tooLong(lineNo, "menu label of slot " + std::to_string(n), q, kMenuLabelMost);
            out.menuLabel[n] = q;
            out.menuEnabled[n] = flag;
        } else if (key == "ticker lead" || key == "scroller lead") {
            if (!number(value, n)) {
                fail(lineNo, "expected a number of spaces");
                continue;
            }
            (key == "ticker lead" ? tickerLead : scrollerLead) = n;
            // The lead has to be written in the file, yet just one value is accepted: the constant
            // above. To change it, change both.
            if (key == "ticker lead" && n != kTickerLead)
                fail(lineNo, "ticker texts start with " + std::to_string(kTickerLead) + " spaces");
            if (key == "scroller lead" && n != kScrollerLead)
                fail(lineNo, "the scroller starts with " + std::to_string(kScrollerLead) + " spaces");
        } else if (key == "ticker text") {
            if (!needQuoted()) continue;
            tickerShared = expanded;
            haveShared = true;
            tickerSharedLine = lineNo;
        } else if (key.rfind("ticker ", 0) == 0 && number(key.substr(7), n) && n >= 1 && n <= 5) {
            if (!needQuoted()) continue;
            haveTicker[n] = true;
            tickerCredit[n] = expanded;
        } else if (key.rfind("intro ", 0) == 0 && number(key.substr(6), n) && n >= 1 && n <= 9) {
            if (!needQuoted()) continue;
            haveIntro[n] = true;
            tooLong(lineNo, "intro line " + std::to_string(n), expanded, kIntroLineMost);
            out.introLines[n] = expanded;
        } else if (key == "scroller") {
            if (!needQuoted()) continue;
            // Pieces are joined in file order with nothing between them, so any space has to be
            // inside the quotes. They are also kept apart with their lines, so that a later check
            // can name the line of a piece.
            scroller += expanded;
            out.scrollerPieces.push_back({expanded, lineNo});
        } else {
            fail(lineNo, "unknown key \"" + std::string(key) + "\"");
        }
    }

    if (!haveTitle) fail(0, "missing title");
    for (int d = 1; d <= 20; ++d)
        if (!haveMenu[d]) fail(0, "missing menu " + std::to_string(d));
    for (int k = 1; k <= 9; ++k)
        if (!haveIntro[k]) fail(0, "missing intro " + std::to_string(k));
    if (tickerLead < 0 || !haveShared) fail(0, "missing ticker lead or ticker text");
    if (scrollerLead < 0 || scroller.empty()) fail(0, "missing scroller lead or scroller pieces");
    if (haveShared) {
        for (int n = 1; n <= 5; ++n) {
            if (!haveTicker[n]) {
                fail(0, "missing ticker " + std::to_string(n));
                continue;
            }
            // A ticker is the lead, the shared text and its own credit, in that order. A missing
            // lead was reported above but still gets here as -1, which as a string length would
            // turn into a huge number; the maximum makes it 0.
            out.tickerText[n] = std::string(std::max(tickerLead, 0), ' ') + tickerShared + tickerCredit[n];
        }
        if (trim(tickerShared).empty()) fail(tickerSharedLine, "the shared ticker text is empty");
    }
    // The same danger of a negative length is avoided here by building the scroller only when a
    // lead was read.
    if (scrollerLead >= 0) out.introScroller = std::string(scrollerLead, ' ') + scroller;
    return diags.size() == before;
}

}  // namespace issuegen
