#include "issue/edition/tables.h"

#include <map>

namespace issue {

namespace {

// One pool of bytes holding every distinct string once.
struct Pool {
    std::string& bytes;
    std::map<std::string, std::uint32_t> at;
    std::uint32_t add(const std::string& s) {
        if (s.empty()) return 0;
        const auto it = at.find(s);
        if (it != at.end()) return it->second;
        const auto off = static_cast<std::uint32_t>(bytes.size());
        bytes += s;
        at.emplace(s, off);
        return off;
    }
    issue_data::Span span(const std::string& s) { return {add(s), static_cast<std::uint32_t>(s.size())}; }
};

}  // namespace

void buildTables(const Issue& issue, Tables& tables) {
    tables.pool.assign(1, '\0');  // offset 0 is the empty string
    tables.lines.clear();
    Pool pool{tables.pool, {}};
    for (int s = 1; s <= kSlotCount; ++s) {
        const auto& article = issue.slots[s].lines;
        for (std::size_t l = 0; l < article.size(); ++l) {
            const ArticleLine& a = article[l];
            issue_data::LineRef r{};
            r.slot = static_cast<std::uint16_t>(s);
            r.line = static_cast<std::uint16_t>(l);
            // In this order the pool comes out as it always has (the
            // compiled-in issue stays byte for byte what it was).
            r.band = pool.add(a.band);
            r.faces = pool.add(a.faces);
            r.colours = pool.add(a.colours);
            r.text = pool.span(a.text);
            tables.lines.push_back(r);
        }
    }
    const FixedStrings& f = issue.strings;
    tables.readerTitle = pool.span(f.readerTitle);
    for (int d = 1; d <= kSlotCount; ++d) tables.menuLabel[d] = pool.span(f.menuLabel[d]);
    for (int d = 1; d <= kSlotCount; ++d) tables.menuEnabled[d] = f.menuEnabled[d];
    for (int n = 1; n <= 5; ++n) tables.tickerText[n] = pool.span(f.tickerText[n]);
    for (int n = 1; n <= 9; ++n) tables.introLines[n] = pool.span(f.introLines[n]);
    tables.introScroller = pool.span(f.introScroller);
}

}  // namespace issue
