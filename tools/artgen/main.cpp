// artgen: builds the compiled-in art from the sources under assets/art/.
//
//   artgen SOURCE_DIR OUT_DIR [PREVIEW_DIR]
//
// Writes the raw assets (*.bin), art_data.cpp, which embeds them under the
// names declared in assets/assets.h, and skin_layout.cpp, the skins' layout
// record (assets/skin_layout.h), into OUT_DIR; with PREVIEW_DIR also the
// PNG previews (1:1 and 2x).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/artgen/art.h"
#include "tools/artgen/preview.h"
#include "tools/source/source.h"

namespace {

bool writeBinary(const std::string& path, const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b = {}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(a.data(), 1, a.size(), f) == a.size();
    if (!b.empty()) ok = ok && std::fwrite(b.data(), 1, b.size(), f) == b.size();
    ok = ok && std::fflush(f) == 0;
    return std::fclose(f) == 0 && ok;
}

struct Blob {
    const char* symbol;
    std::string file;
    std::size_t size;
};

bool writeEmbedding(const std::string& path, const std::vector<Blob>& blobs) {
    std::vector<source::EmbeddedFile> files;
    for (const Blob& b : blobs) files.push_back({b.symbol, b.file, b.size});
    const std::string text = source::embeddingSource("artgen from assets/art/", "assets/assets.h", files);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: artgen SOURCE_DIR OUT_DIR [PREVIEW_DIR]\n");
        return 2;
    }
    const std::string src = argv[1], out = argv[2];
    std::string error;
    artgen::IndexedImage font, bigFont, grunge, carbon;
    SkinLayout layouts[3];
    if (!artgen::buildFontSheet(src + "/font9x12.txt", font, error) ||
        !artgen::buildBigFontSheet(src + "/bigfont.txt", bigFont, error) ||
        !artgen::buildSkins(src + "/skins.txt", font, bigFont, grunge, carbon, layouts, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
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
    for (std::size_t i = 0; i < blobs.size(); ++i)
        if (!writeBinary(blobs[i].file, *contents[i])) {
            std::fprintf(stderr, "artgen: cannot write %s\n", blobs[i].file.c_str());
            return 1;
        }
    if (!writeEmbedding(out + "/art_data.cpp", blobs)) {
        std::fprintf(stderr, "artgen: cannot write %s/art_data.cpp\n", out.c_str());
        return 1;
    }
    if (!artgen::writeSkinLayouts(out + "/skin_layout.cpp", layouts)) {
        std::fprintf(stderr, "artgen: cannot write %s/skin_layout.cpp\n", out.c_str());
        return 1;
    }
    if (argc == 4 && !artgen::writePreviews(argv[3], font, bigFont, grunge, carbon)) {
        std::fprintf(stderr, "artgen: cannot write previews to %s\n", argv[3]);
        return 1;
    }
    return 0;
}
