// Small text helpers shared by the readers of the issue's sources.
#pragma once

#include <string_view>

#include "source/cp437.h"
#include "source/source.h"

namespace issue {

// s without the blanks around it (the sources hold no tabs: they are
// refused where a line is read).
using source::trim;

// A decimal number of 1 to maxDigits digits and nothing else (spaces around
// it allowed); false for anything else.
inline bool parseDecimal(std::string_view s, int maxDigits, int& v) {
    s = trim(s);
    if (s.empty() || static_cast<int>(s.size()) > maxDigits) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

// The next line of text from pos, without its line end (a '\r' before the
// '\n' is dropped too); pos moves past it. False when the text is used up.
inline bool nextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

// Calls entry(lineNo, line) for every line of text that is neither empty
// nor a '#' comment, in code page 437 and trimmed; a line that does not
// convert is a problem of its own.
template <class Entry>
void forEachEntry(const std::string& file, std::string_view text, source::Problems& problems, Entry entry) {
    int lineNo = 0;
    std::size_t pos = 0;
    std::string_view raw;
    while (nextLine(text, pos, raw)) {
        ++lineNo;
        std::string line;
        if (!source::utf8ToCp437(raw, line, {file, lineNo}, problems)) continue;
        const std::string_view l = trim(line);
        if (!l.empty() && l[0] != '#') entry(lineNo, l);
    }
}

}  // namespace issue
