// One-off importer that turns glyph shapes of free fonts into the editable
// text bitmaps under assets/art/. The build never runs it: the text files are
// the sources, and they may be edited by hand after an import.
//
//   artgen-import psf FONT.psf OUT.txt   9 x 12 font from an 8-pixel console font
//   artgen-import ttf FONT.ttf OUT.txt   15 x 15 block capitals from an outline font
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "source/cp437.h"
#include "tools/source/source.h"

namespace {

// A console font in memory. Each glyph holds its rows top to bottom, bytesPerRow bytes to a row,
// and byCodePoint leads from a Unicode code point to an index into glyphs. The defaults for width
// and row size serve a version 1 file, which states only its height.
struct ConsoleFont {
    int width = 8;
    int height = 0;
    int bytesPerRow = 1;
    std::vector<std::vector<std::uint8_t>> glyphs;
    std::map<unsigned, int> byCodePoint;
};

bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::string bytes;
    source::Problems problems;
    if (!source::readFile(path, source::kMaxSourceBytes, bytes, problems)) {
        source::report("artgen-import", problems);
        return false;
    }
    // The decoders shift and compare these values, so they are stored as unsigned bytes: as plain
    // char, a byte such as 0xFF could turn negative.
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// The text built in memory, then written as one output that lands whole.
struct Text {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);
    ~Text() { std::free(data); }
    int write(const std::string& path) {
        // A memory stream guarantees data and size only after a flush or close, so the close must
        // come before both are used. It also ends the stream, so nothing can be printed after
        // write, and write can be called only once.
        std::fclose(file);
        source::Problems problems;
        if (source::writeFile(path, std::string_view(data, size), problems)) return 0;
        source::report("artgen-import", problems);
        return 1;
    }
};

// The top byte is made unsigned before its shift, since 0x80 << 24 does not fit a signed int.
unsigned le32(const std::uint8_t* p) { return unsigned(p[0] | (p[1] << 8) | (p[2] << 16)) | (unsigned(p[3]) << 24); }

// Accepts both PSF versions, told apart by their magic numbers. In either layout the glyph bitmaps
// come first and the optional Unicode table follows directly, so pos runs through the bitmaps and
// is then at the table.
bool loadConsoleFont(const std::string& path, ConsoleFont& font) {
    std::vector<std::uint8_t> d;
    if (!readFile(path, d) || d.size() < 4) return false;
    if (d[0] == 0x36 && d[1] == 0x04) {  // version 1
        const int mode = d[2];
        font.height = d[3];
        const int count = (mode & 1) ? 512 : 256;
        std::size_t pos = 4;
        for (int i = 0; i < count; ++i, pos += std::size_t(font.height))
            font.glyphs.emplace_back(d.begin() + std::ptrdiff_t(pos), d.begin() + std::ptrdiff_t(pos) + font.height);
        if (mode & 2) {
            // The table holds one list per glyph, in glyph order, of little-endian 16-bit values
            // that ends with 0xFFFF.
            for (int i = 0; i < count && pos + 1 < d.size(); ++i) {
                for (;;) {
                    const unsigned u = unsigned(d[pos] | (d[pos + 1] << 8));
                    pos += 2;
                    if (u == 0xFFFF) break;
                    // emplace keeps the first entry, so a code point listed for two glyphs stays
                    // with the lower index.
                    if (u != 0xFFFE) font.byCodePoint.emplace(u, i);
                }
            }
        }
        return true;
    }
    if (d.size() < 32 || le32(&d[0]) != 0x864AB572u) return false;
    const unsigned header = le32(&d[8]), flags = le32(&d[12]), count = le32(&d[16]);
    const unsigned charSize = le32(&d[20]);
    font.height = int(le32(&d[24]));
    font.width = int(le32(&d[28]));
    // Rows are padded to whole bytes: 8 pixels take (8 + 7) / 8 = 1 byte, 9 pixels take 2.
    font.bytesPerRow = (font.width + 7) / 8;
    // The bitmaps start where the file says its header ends, which may lie past the 32 bytes read
    // here.
    std::size_t pos = header;
    for (unsigned i = 0; i < count; ++i, pos += charSize)
        font.glyphs.emplace_back(d.begin() + std::ptrdiff_t(pos), d.begin() + std::ptrdiff_t(pos) + charSize);
    if (flags & 1) {
        for (unsigned i = 0; i < count && pos < d.size(); ++i) {
            bool inSequence = false;
            while (pos < d.size() && d[pos] != 0xFF) {
                // 0xFE opens a sequence of combined characters. The flag holds until the glyph's
                // list ends, and the code points behind it are decoded only to move pos along.
                // Neither 0xFE nor 0xFF occurs in UTF-8, so both can be tested as raw bytes.
                if (d[pos] == 0xFE) { inSequence = true; ++pos; continue; }
                unsigned u = d[pos], extra = 0;
                // The UTF-8 lead byte gives the number of continuation bytes, each adding 6 bits.
                // For E2 94 80, u starts as 2, becomes 0x94 and ends as 0x2500.
                if (u >= 0xF0) { u &= 0x07; extra = 3; } else if (u >= 0xE0) { u &= 0x0F; extra = 2; }
                else if (u >= 0xC0) { u &= 0x1F; extra = 1; }
                ++pos;
                for (unsigned k = 0; k < extra && pos < d.size(); ++k) u = (u << 6) | (d[pos++] & 0x3F);
                if (!inSequence) font.byCodePoint.emplace(u, int(i));
            }
            // Steps over the 0xFF that closes this glyph's list.
            ++pos;
        }
    }
    return true;
}

// Outside the cell everything is blank. importConsole relies on this when it asks for column 8 of
// an 8-pixel glyph and for column -1.
bool pixel(const ConsoleFont& f, int glyph, int x, int y) {
    if (x < 0 || x >= f.width || y < 0 || y >= f.height) return false;
    const std::uint8_t b = f.glyphs[std::size_t(glyph)][std::size_t(y * f.bytesPerRow + x / 8)];
    // The leftmost pixel is the highest bit: x = 0 shifts by 7, x = 7 by 0.
    return (b >> (7 - x % 8)) & 1;
}

int importConsole(const std::string& fontPath, const std::string& outPath) {
    ConsoleFont font;
    if (!loadConsoleFont(fontPath, font) || font.width != 8 || font.height < 12) {
        std::fprintf(stderr, "cannot use %s (need an 8-pixel wide console font, 12 rows or more)\n", fontPath.c_str());
        return 1;
    }
    Text text;
    std::FILE* out = text.file;
    if (!out) return 1;
    std::fprintf(out,
                 "# Glyphs of the 9 x 12 reader font, codes 33..254 (code page 437).\n"
                 "# Each block: 'code N', then 12 rows: face 1 (bold, 9 columns), a blank, face 2 (thin,\n"
                 "# 9 columns). '#' is ink, '.' background. The generator smooths the edges of face 2.\n"
                 "# Codes 176..223 (shades, box drawing and blocks) are constructed by the generator\n"
                 "# so that they join across cells; they are not listed here.\n");
    const int skip = font.height > 12 ? 1 : 0;  // the top row of a 13-row face is spare
    for (int code = 33; code <= 254; ++code) {
        if (source::isCp437Drawing(code)) continue;
        // A character the font lacks still gets its block, with 12 rows of dots.
        auto it = font.byCodePoint.find(source::kCp437Unicode[code]);
        std::fprintf(out, "\ncode %d\n", code);
        for (int row = 0; row < 12; ++row) {
            // Nine columns and the terminating zero that %s needs.
            char bold[10] = {}, thin[10] = {};
            for (int x = 0; x < 9; ++x) {
                bool p = false, left = false;
                if (it != font.byCodePoint.end()) {
                    p = pixel(font, it->second, x, row + skip);
                    left = pixel(font, it->second, x - 1, row + skip);
                }
                thin[x] = p ? '#' : '.';
                // Bold is the glyph laid over itself one pixel to the right. A row 0x18 has ink in
                // columns 3 and 4, so thin is "...##...." and bold is "...###...". Ink in column 7
                // spreads into column 8, which stays blank in thin.
                bold[x] = (p || left) ? '#' : '.';
            }
            std::fprintf(out, "%s %s\n", bold, thin);
        }
    }
    return text.write(outPath);
}

// Renders each capital large, then samples it into 15 x 15 blocks: the cap
// height spans the 15 rows (baseline under the last row), wide letters are
// narrowed to fit.
int importOutline(const std::string& fontPath, const std::string& outPath) {
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath.c_str(), 0, &face)) return 1;
    const int em = 600;
    FT_Set_Pixel_Sizes(face, 0, em);
    FT_Load_Char(face, 'H', FT_LOAD_RENDER);
    // The height of 'H' above the baseline stands for all capitals, so every glyph shares one
    // scale and one baseline.
    const double capHeight = face->glyph->bitmap_top;
    // With a cap height of 420 pixels, a block is 420 / 15 = 28 pixels high.
    const double scale = 15.0 / capHeight;  // blocks per rendered pixel
    Text text;
    std::FILE* out = text.file;
    if (!out) return 1;
    std::fprintf(out,
                 "# Glyphs of the 32 x 32 intro font: 15 x 15 blocks, each drawn as 2 x 2 pixels.\n"
                 "# Each block: 'char C' then 15 rows of 15 columns, '#' set, '.' empty.\n"
                 "# Codes 32..90 that are not listed stay empty.\n");
    const std::string chars = "!\"$%&'()*+,-./0123456789:;=?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char ch : chars) {
        FT_Load_Char(face, (unsigned char)ch, FT_LOAD_RENDER);
        // A reference into the face's single glyph slot, which the next FT_Load_Char overwrites.
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int top = face->glyph->bitmap_top;  // rows above the baseline
        const int w = int(bm.width), h = int(bm.rows);
        double sx = scale;
        // Only the horizontal scale shrinks: at 28 pixels a block, a 560-pixel letter would take
        // 20 blocks, so sx becomes 15 / 560 while its height stays.
        if (w * sx > 15.0) sx = 15.0 / w;
        const double gw = w * sx;
        // Centres the glyph on a whole block: a width of 10 gives floor(2.5 + 0.5) = 3.
        const double x0 = std::floor((15.0 - gw) / 2.0 + 0.5);
        // rows: block row r covers rendered rows above the baseline from
        // (15 - r) / scale down to (14 - r) / scale
        int lift = 0;
        const double below = (h - top) * scale;  // descent in blocks
        // A mark that hangs below the baseline, such as a comma, moves up by whole blocks to stay
        // in the cell: 2.3 blocks below give a lift of ceil(1.8) = 2. Letters and digits keep
        // their baseline, and what lies below it is cut off.
        if (below > 0.5 && !std::isalnum((unsigned char)ch)) lift = int(std::ceil(below - 0.5));
        std::fprintf(out, "\nchar %c\n", ch);
        for (int r = 0; r < 15; ++r) {
            for (int c = 0; c < 15; ++c) {
                double sum = 0;
                int n = 0;
                for (int sy = 0; sy < 8; ++sy)
                    for (int sxs = 0; sxs < 8; ++sxs) {
                        const double by = r + (sy + 0.5) / 8.0 + lift;  // block units from cap top
                        const double bx = c + (sxs + 0.5) / 8.0 - x0;
                        // Turns blocks below the cap top into a bitmap row. The bitmap starts at
                        // the glyph's own top, so with a cap height of 420 and a top of 180, the
                        // first 240 pixels are blank.
                        const int py = int(std::floor(by / scale - (capHeight - top)));
                        const int px = int(std::floor(bx / sx));
                        ++n;
                        // Samples beside the bitmap were already counted in n, so they weigh as
                        // blank.
                        if (px < 0 || px >= w || py < 0 || py >= h) continue;
                        sum += bm.buffer[py * bm.pitch + px] / 255.0;
                    }
                // Of the 64 samples, 27 in full ink (0.422) set the block and 26 (0.406) do not.
                std::fputc(sum / n >= 0.42 ? '#' : '.', out);
            }
            std::fputc('\n', out);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return text.write(outPath);
}

}  // namespace

int main(int argc, char** argv) {
    // The count includes the program name. A wrong count or mode ends in the usage text and status
    // 2; a failed import returns 1.
    if (argc == 4 && std::strcmp(argv[1], "psf") == 0) return importConsole(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "ttf") == 0) return importOutline(argv[2], argv[3]);
    std::fprintf(stderr, "usage: artgen-import psf FONT.psf OUT.txt | ttf FONT.ttf OUT.txt\n");
    return 2;
}
