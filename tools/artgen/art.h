// The art generators: each turns an editable source under assets/art/ into
// an asset in its compiled-in format.
#pragma once

#include "assets/skin_layout.h"
#include "tools/source/source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;   // width * height palette indices
    std::vector<std::uint8_t> palette;  // 768 bytes, RGB
};

// 9 x 12 font sheet (2048 x 28) from a glyph text file. False, with the
// problem added, when the source cannot be read or is malformed.
bool buildFontSheet(const std::string& sourcePath, IndexedImage& out, source::Problems& problems);
// The same from the source's text (LF line ends).
bool parseFontSheet(const std::string& sourcePath, std::string_view text, IndexedImage& out, source::Problems& problems);

// 32 x 32 intro font sheet (1888 x 32) from a glyph text file.
bool buildBigFontSheet(const std::string& sourcePath, IndexedImage& out, source::Problems& problems);
bool parseBigFontSheet(const std::string& sourcePath, std::string_view text, IndexedImage& out, source::Problems& problems);

// Skin pictures (800 x 600 each) from the design parameter file; skin 1 is
// "Grunge", skin 2 "Carbon". The font sheet supplies the caption letters.
// The layout record (buttons, scrollbar, rows, tints) of each skin is read
// from the same file into layouts[1] and layouts[2]; the buttons are painted
// where it puts them. A parameter nothing reads (a misspelt key) is refused.
bool buildSkins(const std::string& parameterPath, const IndexedImage& fontSheet, const IndexedImage& bigFont,
                IndexedImage& grunge, IndexedImage& carbon, SkinLayout (&layouts)[3], source::Problems& problems);
// The same from the file's text; with paint false only the parameters and
// the layout are read (for checking a source quickly).
bool parseSkins(const std::string& parameterPath, std::string_view text, const IndexedImage& fontSheet,
                const IndexedImage& bigFont, IndexedImage& grunge, IndexedImage& carbon, SkinLayout (&layouts)[3],
                source::Problems& problems, bool paint = true);
// The layout record as a C++ source defining skinLayouts.
std::string skinLayoutsSource(const SkinLayout (&layouts)[3]);

}  // namespace artgen
