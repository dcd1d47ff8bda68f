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

// Reads a whole file in 64 KiB pieces. A file that cannot be opened gives an empty vector, just
// like an empty file, so callers notice the failure through a size or emptiness check.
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
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/artgen-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // The generator takes the source directory first and the output directory second. The two
    // configured paths are quoted for the shell because they may contain spaces.
    const std::string cmd = std::string("\"") + ARTGEN_PATH + "\" \"" + ART_SOURCE_DIR + "\" " + dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    struct Expect {
        const char* file;
        const std::uint8_t* data;
        std::size_t size;
    };
    // sizeof gives the full byte count here because the embedded names are arrays, not pointers.
    const Expect expect[] = {
        {"fontSheet.bin", fontSheet, sizeof fontSheet},
        {"fontPalette.bin", fontPalette, sizeof fontPalette},
        {"skinPictures.bin", skinPictures, sizeof skinPictures},
        {"bigFontSheet.bin", bigFontSheet, sizeof bigFontSheet},
        {"bigFontPalette.bin", bigFontPalette, sizeof bigFontPalette},
    };
    for (const Expect& e : expect) {
        const std::vector<std::uint8_t> got = slurp(std::string(dir) + "/" + e.file);
        // The fatal size check comes first, since memcmp reads e.size bytes from both sides and
        // would run past a shorter file.
        ASSERT_EQ(got.size(), e.size) << e.file;
        EXPECT_EQ(std::memcmp(got.data(), e.data, e.size), 0) << e.file;
        std::remove((std::string(dir) + "/" + e.file).c_str());
    }
    // These two outputs are not compared, but they have to go because rmdir removes only an empty
    // directory.
    std::remove((std::string(dir) + "/art_data.cpp").c_str());
    std::remove((std::string(dir) + "/skin_layout.cpp").c_str());
    rmdir(dir);
}

// The layout record is read with the skins: a line left out or a word that
// is not a number stops the generator with the file and the parameter.
TEST(ArtRebuild, BrokenLayoutLineNamesFileAndParameter) {
    const std::string source = ART_SOURCE_DIR;
    const std::vector<std::uint8_t> skins = slurp(source + "/skins.txt");
    ASSERT_FALSE(skins.empty());
    const std::string text(skins.begin(), skins.end());
    struct Case {
        const char* line;         // the start of the line to change
        const char* replacement;  // empty: the line is dropped
        const char* message;
    };
    // The space that ends each search text stops it from matching a longer parameter name with the
    // same beginning.
    const Case cases[] = {
        {"carbon.layout.track ", "", "parameter 'carbon.layout.track' missing"},
        {"grunge.layout.mute ", "grunge.layout.mute 672 40 88", "parameter 'grunge.layout.mute' takes 4 numbers"},
        {"grunge.layout.tickerRow ", "grunge.layout.tickerRow one", "'one' is not a number"},
        {"carbon.layout.barColours ", "carbon.layout.barColours 00000G", "takes 16 colours"},
        {"layout.menuClick ", "layout.menuClick 146 60 245", "parameter 'layout.menuClick' takes 4 numbers"},
        {"layout.scroll ", "", "parameter 'layout.scroll' missing"},
        // The reader's menus hold nine entries: two columns of five rows, less the switch.
        {"layout.menuGrid ", "layout.menuGrid 8 12 148 402 60", "rows must be 5"},
    };
    for (const Case& c : cases) {
        char dir[] = "/tmp/artgen-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        const std::string d = dir;
        // The other two sources are copied unchanged, so the edited skins.txt is the one
        // difference from the repository's input.
        for (const char* name : {"font9x12.txt", "bigfont.txt"}) {
            const std::vector<std::uint8_t> bytes = slurp(source + "/" + name);
            std::FILE* f = std::fopen((d + "/" + name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        // The leading newline ties the match to the start of a line, so the same words inside a
        // comment or value are not hit.
        const std::size_t at = text.find(std::string("\n") + c.line);
        ASSERT_NE(at, std::string::npos) << c.line;
        const std::size_t end = text.find('\n', at + 1);
        // The newline before the line and the one after it are both kept, so an empty replacement
        // leaves a blank line where the parameter stood.
        const std::string changed = text.substr(0, at + 1) + c.replacement + text.substr(end);
        std::FILE* f = std::fopen((d + "/skins.txt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(changed.data(), 1, changed.size(), f);
        std::fclose(f);
        // Standard error goes to a file so that the text of the message can be checked as well as
        // the exit status.
        const std::string cmd =
            std::string("\"") + ARTGEN_PATH + "\" " + d + " " + d + "/out 2>" + d + "/err.txt";
        EXPECT_NE(std::system(cmd.c_str()), 0) << c.line;
        const std::vector<std::uint8_t> err = slurp(d + "/err.txt");
        const std::string message(err.begin(), err.end());
        // The message has to name the edited copy in the temporary directory, then give the
        // parameter or the bad word.
        EXPECT_NE(message.find(d + "/skins.txt"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        for (const char* name : {"font9x12.txt", "bigfont.txt", "skins.txt", "err.txt"})
            std::remove((d + "/" + name).c_str());
        rmdir(dir);
    }
}

}  // namespace
