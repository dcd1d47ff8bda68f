// artgen: builds the compiled-in art from the sources under assets/art/.
//
//   artgen SOURCE_DIR OUT_DIR [PREVIEW_DIR]
//
// Writes the raw assets (*.bin), art_data.cpp, which embeds them under the
// names declared in assets/assets.h, and skin_layout.cpp, the layout record
// (reader/layout.h), into OUT_DIR; with PREVIEW_DIR also the
// PNG previews (1:1 and 2x).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/artgen/art.h"
#include "tools/artgen/preview.h"
#include "tools/source/source.h"

namespace {

struct Blob {
    const char* symbol;
    std::string file;
    std::size_t size;
};

// The arrays are placed by the assembler straight from the binary files,
// which keeps the compile of this unit instant whatever the asset sizes.
std::string embeddingSource(const std::vector<Blob>& blobs) {
    std::vector<source::EmbeddedFile> files;
    for (const Blob& b : blobs) files.push_back({b.symbol, b.file, b.size});
    return source::embeddingSource("artgen from assets/art/", "assets/assets.h", files);
}

}  // namespace

int main(int argc, char** argv) {
    source::checkStandardOutputAtExit("artgen");
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: artgen SOURCE_DIR OUT_DIR [PREVIEW_DIR]\n");
        return 2;
    }
    const std::string src = argv[1], out = argv[2];
    std::string error;
    artgen::IndexedImage font, bigFont, grunge, carbon;
    artgen::Layout layout;
    if (!artgen::buildFontSheet(src + "/font9x12.txt", font, error) ||
        !artgen::buildBigFontSheet(src + "/bigfont.txt", bigFont, error) ||
        !artgen::buildSkins(src + "/skins.txt", font, bigFont, grunge, carbon, layout, error)) {
        std::fprintf(stderr, "artgen: %s\n", source::printable(error).c_str());
        return 1;
    }
    std::vector<std::uint8_t> skins;
    for (const artgen::IndexedImage* s : {&grunge, &carbon}) {
        skins.insert(skins.end(), s->palette.begin(), s->palette.end());
        skins.insert(skins.end(), s->pixels.begin(), s->pixels.end());
    }
    const std::vector<Blob> blobs = {
        {"fontSheet", out + "/fontSheet.bin", font.pixels.size()},
        {"fontPalette", out + "/fontPalette.bin", font.palette.size()},
        {"skinPictures", out + "/skinPictures.bin", skins.size()},
        {"bigFontSheet", out + "/bigFontSheet.bin", bigFont.pixels.size()},
        {"bigFontPalette", out + "/bigFontPalette.bin", bigFont.palette.size()},
    };
    const std::vector<std::uint8_t>* contents[] = {&font.pixels, &font.palette, &skins, &bigFont.pixels, &bigFont.palette};
    // Every output lands, or none does.
    const std::string embedding = embeddingSource(blobs), layoutText = artgen::layoutSource(layout);
    const std::string names[7] = {blobs[0].file, blobs[1].file, blobs[2].file, blobs[3].file, blobs[4].file,
                                  out + "/art_data.cpp", out + "/skin_layout.cpp"};
    source::OutputFile files[7];
    std::vector<source::OutputFile*> all;
    for (int i = 0; i < 7; ++i) {
        if (!files[i].open(names[i], error)) break;
        if (i < 5) files[i].write(contents[i]->data(), contents[i]->size());
        files[i].write(i == 5 ? embedding : i == 6 ? layoutText : std::string_view());
        all.push_back(&files[i]);
    }
    if (all.size() != 7 || !source::commitAll(all, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    if (argc == 4 && !artgen::writePreviews(argv[3], font, bigFont, grunge, carbon, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
