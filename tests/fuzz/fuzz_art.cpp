// Any text as one of the art sources: the first byte picks the reader (the
// reader font, the intro font, the skins' parameters and layout). A source
// is either refused with its file and line or gives a sheet of the size the
// program embeds, and a layout whose rectangles lie on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/artgen/art.h"
#include "tools/source/source.h"

namespace {
void checkPlace(const source::Problems& problems, const char* file) {
    if (problems.empty()) {
        std::fprintf(stderr, "a refusal without a problem\n");
        std::abort();
    }
    for (const source::Problem& p : problems)
        if (p.file != file || p.line < 0 || p.message.empty()) {
            std::fprintf(stderr, "a problem without its place: %s\n", p.text().c_str());
            std::abort();
        }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string text = source::normaliseText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    source::Problems problems;
    artgen::IndexedImage sheet;
    switch (data[0] % 3) {
    case 0:
        if (!artgen::parseFontSheet("font9x12.txt", text, sheet, problems)) checkPlace(problems, "font9x12.txt");
        else if (sheet.pixels.size() != static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) || sheet.palette.size() != 768)
            std::abort();
        break;
    case 1:
        if (!artgen::parseBigFontSheet("bigfont.txt", text, sheet, problems)) checkPlace(problems, "bigfont.txt");
        else if (sheet.pixels.size() != static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height)) std::abort();
        break;
    default: {
        // The parameters and the layout; painting is left to the build.
        static const artgen::IndexedImage none;
        artgen::IndexedImage grunge, carbon;
        artgen::Layout layout;
        if (!artgen::parseSkins("skins.txt", text, none, none, grunge, carbon, layout, problems, false)) {
            checkPlace(problems, "skins.txt");
            break;
        }
        for (const reader::SkinLayout& skin : layout.skins)
            for (const reader::Rect& r : skin.button)
                if (r.x < 0 || r.y < 0 || r.x > 800 || r.y > 800 || r.w < 0 || r.h < 0) std::abort();
        break;
    }
    }
    return 0;
}
