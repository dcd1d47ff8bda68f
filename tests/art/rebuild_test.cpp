// The compiled-in art is exactly what the generator makes from the sources
// in the repository.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

#include "assets/assets.h"

namespace {

std::vector<std::uint8_t> slurp(const std::string& path) {
    std::vector<std::uint8_t> d;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
        std::fclose(f);
    }
    return d;
}

TEST(ArtRebuild, GeneratorReproducesTheEmbeddedBytes) {
    char dir[] = "/tmp/artgen-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string cmd = std::string("\"") + ARTGEN_PATH + "\" \"" + ART_SOURCE_DIR + "\" " + dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    struct Expect {
        const char* file;
        const std::uint8_t* data;
        std::size_t size;
    };
    const Expect expect[] = {
        {"fontSheet.bin", fontSheet, sizeof fontSheet},
        {"fontPalette.bin", fontPalette, sizeof fontPalette},
        {"skinPictures.bin", skinPictures, sizeof skinPictures},
        {"bigFontSheet.bin", bigFontSheet, sizeof bigFontSheet},
        {"bigFontPalette.bin", bigFontPalette, sizeof bigFontPalette},
    };
    for (const Expect& e : expect) {
        const std::vector<std::uint8_t> got = slurp(std::string(dir) + "/" + e.file);
        ASSERT_EQ(got.size(), e.size) << e.file;
        EXPECT_EQ(std::memcmp(got.data(), e.data, e.size), 0) << e.file;
        std::remove((std::string(dir) + "/" + e.file).c_str());
    }
    std::remove((std::string(dir) + "/art_data.cpp").c_str());
    rmdir(dir);
}

}  // namespace
