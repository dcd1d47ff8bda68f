// The 32 x 32 intro font: capitals of 15 x 15 blocks, each block 2 x 2 pixels.
#include "tools/artgen/art.h"
#include "tools/artgen/intro_font.h"
#include "tools/source/source.h"

namespace artgen {

bool buildBigFontSheet(const std::string& sourcePath, IndexedImage& out, source::Problems& problems) {
    std::string text;
    // Parsing runs only after a successful read, so a failed read leaves out untouched.
    return source::readText(sourcePath, text, problems) && parseBigFontSheet(sourcePath, text, out, problems);
}

bool parseBigFontSheet(const std::string& sourcePath, std::string_view text, IndexedImage& out, source::Problems& problems) {
    // One cell for each code 32..90, the space's staying blank: 59 * 32 = 1888 pixels.
    constexpr int kCells = 59, kW = kCells * 32, kH = 32;
    IntroFont font;
    if (!readIntroFont(sourcePath, text, font, problems)) return false;
    // Checked before out is written, so a missing glyph leaves the caller's image as it was.
    for (int code = 33; code <= 90; ++code)
        if (introGlyphAllowed(code) && !font.drawn[code])
            return problems.add({sourcePath}, "glyph '" + std::string(1, char(code)) + "' missing");
    out.width = kW;
    out.height = kH;
    out.pixels.assign(kW * kH, 0);
    for (int code = 33; code <= 90; ++code) {
        // 'A' (65) starts at column 33 * 32 = 1056.
        const int cellX = (code - 32) * 32;
        for (int by = 0; by < kIntroBlocks; ++by)
            for (int bx = 0; bx < kIntroBlocks; ++bx) {
                // Bit 0 of a row is its leftmost block.
                if (!(font.rows[code][by] >> bx & 1)) continue;
                // The 1 keeps the cell's first column empty: block 14 fills columns 29 and 30.
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) out.pixels[std::size_t((2 * by + dy) * kW + cellX + 1 + 2 * bx + dx)] = 255;
            }
    }
    // A grey ramp, so index 255 shows as white and 0 as black.
    out.palette.resize(768);
    for (int i = 0; i < 256; ++i) out.palette[std::size_t(3 * i)] = out.palette[std::size_t(3 * i + 1)] = out.palette[std::size_t(3 * i + 2)] = std::uint8_t(i);
    return true;
}

}  // namespace artgen
