#include "tools/issuegen/fixedtext.h"

#include <vector>

#include "tools/issuegen/cp437.h"
#include "tools/issuegen/text.h"
#include "tools/source/source.h"

namespace issuegen {

namespace {

const char* const kLabels[21] = {"",
                                 "> Monthly Chart",
                                 "> Monthly Overview",
                                 "> Group Of The Month",
                                 "> Group Release Stats",
                                 "> Yearly Stats",
                                 "> Yearly Overview",
                                 "> Group Of The Year",
                                 "> Alltime Stats",
                                 "> Alltime Overview",
                                 "Help",
                                 "> This Issues Editorial",
                                 "Rules",
                                 "> Credits For The Charts",
                                 "> Letters To The Editor",
                                 "> This Issues Music",
                                 "> Interview with you?",
                                 "> No Good Games for Xmas09?",
                                 "> Interview with you?",
                                 "> New ISO/DOX rules Status!",
                                 "> Article here"};
constexpr int kEnabled[21] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};

const char* const kIntro[10] = {"",
                                "***********************",
                                "*THE QUORVELINE CHARTS*",
                                "***********************",
                                "",
                                "issue number 42",
                                "Released on",
                                "24-05-2010",
                                "",
                                "= TRY F1 TO F12 ="};

const char* const kTickerShared =
    "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ";

bool credit(const Credits& c, const std::string& key, std::string& value, std::string& error) {
    const auto it = c.find(key);
    if (it == c.end() || it->second.empty()) {
        error = "the credits file has no " + key;
        return false;
    }
    value = it->second;
    return true;
}

std::string capitals(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

// Replaces {key} by the credit value, {key:caps} by the value in capitals.
bool expand(std::string_view s, const Credits& c, std::string& out, std::string& error) {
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
        const bool caps = key.size() > 5 && key.compare(key.size() - 5, 5, ":caps") == 0;
        if (caps) key.resize(key.size() - 5);
        if (!credit(c, key, value, error)) return false;
        out += caps ? capitals(value) : value;
        i = close;
    }
    return true;
}

bool quoted(std::string_view v, std::string& out) {
    v = trim(v);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return false;
    out = std::string(v.substr(1, v.size() - 2));
    return true;
}

bool number(std::string_view s, int& v) { return parseDecimal(s, 4, v); }

}  // namespace

bool parseCredits(const std::string& file, std::string_view text, Credits& credits, Diagnostics& diags) {
    const std::size_t before = diags.size();
    std::vector<source::LineProblem> problems;
    const source::KeyValues kv = source::parseKeyValues(file, text, source::Separator::Equals, problems);
    for (const source::LineProblem& p : problems) diags.push_back({file, p.line, p.message});
    for (const source::Entry& e : kv.entries) {
        std::string value, error;
        if (!utf8ToCp437(e.value, value, error)) {
            diags.push_back({file, e.line, error});
            continue;
        }
        credits[e.key] = value;
    }
    return diags.size() == before;
}

bool expectedFixedStrings(const Credits& c, FixedStrings& out, std::string& error) {
    out = FixedStrings{};
    out.readerTitle = "THE QUORVELINE CHARTS ISSUE 42";
    for (int d = 1; d <= 20; ++d) {
        out.menuLabel[d] = kLabels[d];
        out.menuEnabled[d] = kEnabled[d];
    }
    for (int k = 1; k <= 9; ++k) out.introLines[k] = kIntro[k];
    const std::string lead = std::string(65, ' ') + kTickerShared;
    for (int n = 1; n <= 4; ++n) {
        std::string title, composer;
        if (!credit(c, "song" + std::to_string(n) + ".title", title, error)) return false;
        if (!credit(c, "song" + std::to_string(n) + ".composer", composer, error)) return false;
        out.tickerText[n] = lead + title + " composed by " + composer + (n == 4 ? "....." : "....");
    }
    out.tickerText[5] = lead;
    std::string sid, replay;
    if (!credit(c, "sid.composer", sid, error) || !credit(c, "sid.replay", replay, error)) return false;
    sid = capitals(sid);
    replay = capitals(replay);
    out.introScroller = std::string(66, ' ') +
        "a     ** WELCOME **        ---------------------------------------------- " +
        "aTHE QUORVELINE CHARTS 42" +
        " ------------------ RELEASED BY THE QUORVELINE CHARTS STAFF ON 24 MAY IN 2010!! ------------------ " +
        "THIS TIME I BRING YOU:     " +
        "12 CLASSIC SID TUNES BY " + sid + "! ----- " +
        "ANOTHER BUNCH OF LETTERS TO THE EDITOR! ----- " +
        "ALLWAYS THE BEST IN SCENE STATS! ----- " +
        "FOUR HANDPICKED TUNES FOR YOU! ----- " +
        "TWO SKINS TO CHOOSE FROM!      " +
        "AND SO MUCH MORE............              " +
        "INTRO CREDITS ----- MUSIC BY: " +
        "a" + std::string(5, ' ') + "*" + sid + "!*" + std::string(7, ' ') +
        "PROGRAMMING BY: " +
        "a      *FENWRIGHT*       " +
        "SID REPLAY ROUTINE BY: " +
        "a" + std::string(5, ' ') + "*" + replay + "*" + std::string(6, ' ') +
        " PLEASE PRESS THE -LEFT MOUSE- BUTTON OR -ESCAPE- TO BEGIN   ----   WE HOPE YOU ENJOY IT   " +
        "   " + std::string(55, '*');
    return true;
}

bool parseFixedStrings(const std::string& file, std::string_view text, const Credits& credits,
                       FixedStrings& out, Diagnostics& diags) {
    out = FixedStrings{};
    const std::size_t before = diags.size();
    auto fail = [&](int line, std::string message) { diags.push_back({file, line, std::move(message)}); };

    FixedStrings want;
    std::string error;
    if (!expectedFixedStrings(credits, want, error)) {
        fail(0, error);
        return false;
    }

    int tickerLead = -1, scrollerLead = -1;
    std::string tickerShared;
    bool haveTitle = false, haveShared = false;
    bool haveMenu[21] = {}, haveTicker[6] = {}, haveIntro[10] = {};
    std::string tickerCredit[6];
    std::string scroller;
    int tickerSharedLine = 0, scrollerLine = 0, tickerLine[6] = {};

    int lineNo = 0;
    std::size_t pos = 0;
    std::string_view raw;
    while (nextLine(text, pos, raw)) {
        ++lineNo;
        std::string cp;
        if (!utf8ToCp437(raw, cp, error)) {
            fail(lineNo, error);
            continue;
        }
        std::string_view l = trim(cp);
        if (l.empty() || l[0] == '#') continue;
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos) {
            fail(lineNo, "expected KEY = VALUE");
            continue;
        }
        const std::string_view key = trim(l.substr(0, eq));
        const std::string_view value = trim(l.substr(eq + 1));
        std::string q, expanded;
        int n = 0;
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
            if (expanded != want.readerTitle)
                fail(lineNo, "reader title must be \"" + want.readerTitle + "\", not \"" + expanded + "\"");
            out.readerTitle = expanded;
        } else if (key.rfind("menu ", 0) == 0 && number(key.substr(5), n) && n >= 1 && n <= 20) {
            const std::size_t sp = value.find(' ');
            int flag = -1;
            if (sp == std::string_view::npos || !number(value.substr(0, sp), flag) || flag > 1 ||
                !quoted(value.substr(sp + 1), q)) {
                fail(lineNo, "menu entry must be FLAG \"LABEL\" with FLAG 0 or 1");
                continue;
            }
            haveMenu[n] = true;
            if (q != want.menuLabel[n])
                fail(lineNo, "menu label of slot " + std::to_string(n) + " must be \"" + want.menuLabel[n] +
                                 "\", not \"" + q + "\"");
            if (flag != want.menuEnabled[n])
                fail(lineNo, "menu entry of slot " + std::to_string(n) + " must be " +
                                 (want.menuEnabled[n] ? "enabled (1)" : "disabled (0)"));
            out.menuLabel[n] = q;
            out.menuEnabled[n] = flag;
        } else if (key == "ticker lead" || key == "scroller lead") {
            if (!number(value, n)) {
                fail(lineNo, "expected a number of spaces");
                continue;
            }
            (key == "ticker lead" ? tickerLead : scrollerLead) = n;
            if (key == "ticker lead" && n != 65) fail(lineNo, "ticker texts start with 65 spaces");
            if (key == "scroller lead" && n != 66) fail(lineNo, "the scroller starts with 66 spaces");
        } else if (key == "ticker text") {
            if (!needQuoted()) continue;
            tickerShared = expanded;
            haveShared = true;
            tickerSharedLine = lineNo;
        } else if (key.rfind("ticker ", 0) == 0 && number(key.substr(7), n) && n >= 1 && n <= 5) {
            if (!needQuoted()) continue;
            haveTicker[n] = true;
            tickerCredit[n] = expanded;
            tickerLine[n] = lineNo;
        } else if (key.rfind("intro ", 0) == 0 && number(key.substr(6), n) && n >= 1 && n <= 9) {
            if (!needQuoted()) continue;
            haveIntro[n] = true;
            if (expanded != want.introLines[n])
                fail(lineNo, "intro line " + std::to_string(n) + " must be \"" + want.introLines[n] + "\", not \"" +
                                 expanded + "\"");
            out.introLines[n] = expanded;
        } else if (key == "scroller") {
            if (!needQuoted()) continue;
            scroller += expanded;
            out.scrollerPieces.push_back({expanded, lineNo});
            if (scrollerLine == 0) scrollerLine = lineNo;
            // Each piece must continue the expected scroller where the previous ones ended.
            const std::string& all = want.introScroller;
            const std::size_t at = std::max(scrollerLead, 0) + scroller.size() - expanded.size();
            if (at + expanded.size() > all.size() || all.compare(at, expanded.size(), expanded) != 0)
                fail(lineNo, "scroller piece \"" + expanded + "\" differs from the intro scroller's text at character " +
                                 std::to_string(at + 1));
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
            out.tickerText[n] = std::string(std::max(tickerLead, 0), ' ') + tickerShared + tickerCredit[n];
            if (out.tickerText[n] != want.tickerText[n])
                fail(tickerLine[n], "ticker text " + std::to_string(n) + " must read \"" +
                                        want.tickerText[n].substr(65) + "\" after the 65 spaces");
        }
        (void)tickerSharedLine;
    }
    if (scrollerLead >= 0) {
        out.introScroller = std::string(scrollerLead, ' ') + scroller;
        if (out.introScroller.size() != want.introScroller.size() && diags.size() == before)
            fail(scrollerLine, "the scroller pieces end early: the intro scroller continues with \"" +
                                   want.introScroller.substr(out.introScroller.size()) + "\"");
    }
    return diags.size() == before;
}

}  // namespace issuegen
