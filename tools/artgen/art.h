// The art generators: each turns an editable source under assets/art/ into
// an asset in its compiled-in format.
#pragma once

#include "reader/layout.h"
#include "tools/source/source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

// The layout record of assets/art/skins.txt: the part for both skins and
// the part of each (reader/layout.h).
struct Layout {
    reader::ScreenLayout screen{};
    core::EnumArray<reader::Skin, reader::SkinLayout> skins{};
};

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

// Skin pictures (one screen each) from the design parameter file: "Grunge"
// and "Carbon". The font sheet supplies the caption letters. The layout
// record is read from the same file; the buttons are painted where it puts
// them and the black wells where the reader draws by it. A parameter
// nothing reads (a misspelt key) is refused.
bool buildSkins(const std::string& parameterPath, const IndexedImage& fontSheet, const IndexedImage& bigFont,
                IndexedImage& grunge, IndexedImage& carbon, Layout& layout, source::Problems& problems);
// The same from the file's text; with paint false only the parameters and
// the layout are read (for checking a source quickly).
bool parseSkins(const std::string& parameterPath, std::string_view text, const IndexedImage& fontSheet,
                const IndexedImage& bigFont, IndexedImage& grunge, IndexedImage& carbon, Layout& layout,
                source::Problems& problems, bool paint = true);
// The layout record as a C++ source defining reader::screenLayout and
// reader::skinLayouts.
std::string layoutSource(const Layout& layout);

}  // namespace artgen
