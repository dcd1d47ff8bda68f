// The 32 x 32 intro font: capitals of 15 x 15 blocks, each block 2 x 2 pixels.
#include <cstdio>
#include <sstream>

#include "tools/artgen/art.h"
#include "tools/source/source.h"

namespace artgen {

bool buildBigFontSheet(const std::string& sourcePath, IndexedImage& out, std::string& error) {
    std::string text;
    if (!source::readText(sourcePath, text, error)) return false;
    return parseBigFontSheet(sourcePath, text, out, error);
}

bool parseBigFontSheet(const std::string& sourcePath, std::string_view sourceText, IndexedImage& out, std::string& error) {
    const std::string text(sourceText);
    constexpr int kCells = 59, kW = kCells * 32, kH = 32, kBlocks = 15;
    out.width = kW;
    out.height = kH;
    out.pixels.assign(kW * kH, 0);
    bool seen[128] = {};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const int code = line.size() == 6 && line.compare(0, 5, "char ") == 0 ? (unsigned char)line[5] : -1;
        if (code < 33 || code > 90 || code == '#' || code == '<' || code == '>' || code == '@' || seen[code]) {
            error = sourcePath + ":" + std::to_string(lineNo) + ": expected 'char C' for a new glyph (C a capital, digit or mark), not " +
                    source::quote(line);
            return false;
        }
        seen[code] = true;
        const int cellX = (code - 32) * 32;
        for (int by = 0; by < kBlocks; ++by) {
            ++lineNo;
            if (!std::getline(in, line) || line.size() < kBlocks) {
                error = sourcePath + ":" + std::to_string(lineNo) + ": short glyph row";
                return false;
            }
            for (int bx = 0; bx < kBlocks; ++bx) {
                if (line[bx] != '#' && line[bx] != '.') {
                    error = sourcePath + ":" + std::to_string(lineNo) + ": use '#' and '.' only";
                    return false;
                }
                if (line[bx] != '#') continue;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) out.pixels[(2 * by + dy) * kW + cellX + 1 + 2 * bx + dx] = 255;
            }
        }
    }
    for (int code = 33; code <= 90; ++code) {
        if (code == '#' || code == '<' || code == '>' || code == '@') continue;
        if (!seen[code]) {
            error = sourcePath + ": glyph '" + std::string(1, char(code)) + "' missing";
            return false;
        }
    }
    out.palette.resize(768);
    for (int i = 0; i < 256; ++i) out.palette[3 * i] = out.palette[3 * i + 1] = out.palette[3 * i + 2] = std::uint8_t(i);
    return true;
}

}  // namespace artgen
