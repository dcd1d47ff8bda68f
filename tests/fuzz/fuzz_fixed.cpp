// Any text as the fixed strings (title, menus, ticker, intro lines and
// scroller) with the real credits: refused with the file and line of each
// problem, or strings that fit where the reader and the intro show them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "issue/edition/fixedtext.h"
#include "tools/source/source.h"

namespace {
const issue::Credits& realCredits() {
    static const issue::Credits credits = [] {
        issue::Credits c;
        source::Problems diags;
        std::string text;
        if (source::readText(QV_CREDITS, text, diags)) issue::parseCredits(QV_CREDITS, text, c, diags);
        return c;
    }();
    return credits;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = source::normaliseText(std::string_view(reinterpret_cast<const char*>(data), size));
    issue::FixedStrings strings;
    source::Problems diags;
    const bool ok = issue::parseFixedStrings("fixed.txt", text, realCredits(), strings, diags);
    for (const source::Problem& d : diags)
        if (d.file != "fixed.txt" || d.line < 0 || d.message.empty()) {
            std::fprintf(stderr, "a problem without its place: %s\n", d.text().c_str());
            std::abort();
        }
    if (ok != diags.empty()) std::abort();
    if (ok)
        for (int n = 1; n <= 20; ++n)
            if (strings.menuEnabled[n] != 0 && strings.menuEnabled[n] != 1) std::abort();
    return 0;
}
