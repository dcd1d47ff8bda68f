// Preview pictures: each skin as shown, a specimen of both faces of the
// reader font (every code, sample lines in colours, box drawing and block
// letters), and a specimen of the intro font.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/preview.h"
#include "tools/png/png_writer.h"

namespace artgen {
namespace {

// A true-colour picture, three bytes per pixel, row after row without padding, which is the form
// handed to the PNG writer.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> rgb;
    Canvas(int w_, int h_, std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0) : w(w_), h(h_), rgb(std::size_t(w_ * h_ * 3)) {
        for (int i = 0; i < w * h; ++i) rgb[std::size_t(3 * i)] = r, rgb[std::size_t(3 * i + 1)] = g, rgb[std::size_t(3 * i + 2)] = b;
    }
    // Pixels outside the canvas are dropped, so drawing code may run over an edge. The colour
    // values are cut to 8 bits, not clamped, so callers must keep them within 0..255.
    void put(int x, int y, int r, int g, int b) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::uint8_t* p = &rgb[std::size_t((y * w + x) * 3)];
        p[0] = std::uint8_t(r), p[1] = std::uint8_t(g), p[2] = std::uint8_t(b);
    }
};

// Writes the picture at its own size and then doubled, under the same name with "_2x". With plain
// false only the doubled one is written, and a failure of the first skips the second.
bool save(const std::string& dir, const std::string& name, const Canvas& c, source::Problems& problems, bool plain = true) {
    if (plain && !writePngRgb(dir + "/" + name + ".png", c.w, c.h, c.rgb.data(), problems)) return false;
    Canvas big(c.w * 2, c.h * 2);
    for (int y = 0; y < big.h; ++y)
        for (int x = 0; x < big.w; ++x) {
            // Halving the coordinates repeats each pixel as a 2 x 2 square: columns 6 and 7 both
            // read column 3.
            const std::uint8_t* p = &c.rgb[std::size_t(((y / 2) * c.w + x / 2) * 3)];
            big.put(x, y, p[0], p[1], p[2]);
        }
    return writePngRgb(dir + "/" + name + "_2x.png", big.w, big.h, big.rgb.data(), problems);
}

// Colour k of the reader's tint ramps (the groups the reader uses most).
void tint(int k, int p[3]) {
    // Colours count from 1, in groups of three shades: g picks the hue and m the shade. Colour 25
    // is group 8 at full strength, colour 3 is group 0 at half.
    const int g = (k - 1) / 3, m = (k - 1) % 3;
    // The shade is applied before the hue, so the group's own factors work on the darkened value.
    for (int i = 0; i < 3; ++i) p[i] = m == 0 ? p[i] : m == 1 ? p[i] * 2 / 3 : p[i] / 2;
    // Seven and three tenths in whole numbers: 255 becomes 178 and 76.
    auto h7 = [](int v) { return (7 * v + 4) / 10; };
    auto h3 = [](int v) { return (3 * v + 4) / 10; };
    switch (g) {
        case 1: p[1] = p[2] = 0; break;
        case 2: p[0] = p[2] = 0; break;
        case 3: p[0] = p[1] = 0; break;
        case 4: p[2] = 0; break;
        case 5: p[0] = 0; break;
        case 6: p[1] = 0; break;
        case 7: p[1] = h7(p[1]), p[2] = h3(p[2]); break;
        case 8: p[0] = h3(p[0]), p[1] = h7(p[1]); break;
        case 9: p[0] = h7(p[0]), p[2] = h7(p[2]); break;
        // Group 0, colours 1 to 3, keeps the palette's own hue.
        default: break;
    }
}

// Draws one character of the font sheet, with only its ink touching the canvas. Space and lower
// codes draw nothing.
void glyph(Canvas& c, const IndexedImage& font, int code, int face, int colour, int x, int y) {
    if (code <= 32 || code > 255) return;
    // The sheet has one 9-pixel column per code from 32 on, after a single leading pixel column:
    // code 65 starts at 33 * 9 + 1 = 298. Face 1 begins at row 0, face 2 at row 14.
    const int sx = (code - 32) * 9 + 1, sy = face == 1 ? 0 : 14;
    for (int r = 0; r < 12; ++r)
        for (int j = 0; j < 9; ++j) {
            const int v = font.pixels[std::size_t((sy + r) * font.width + sx + j)];
            // Index 0 is background and stays transparent. Other values keep their palette colour,
            // so the in-between tones of a smoothed face survive the tint.
            if (!v) continue;
            int p[3] = {font.palette[std::size_t(3 * v)], font.palette[std::size_t(3 * v + 1)], font.palette[std::size_t(3 * v + 2)]};
            tint(colour, p);
            c.put(x + j, y + r, p[0], p[1], p[2]);
        }
}

void text(Canvas& c, const IndexedImage& font, const std::string& s, int face, int colour, int x, int y) {
    // The cast keeps codes above 127 positive. As a signed char they would be negative, and glyph
    // would skip them.
    for (std::size_t i = 0; i < s.size(); ++i) glyph(c, font, (unsigned char)s[i], face, colour, x + 9 * int(i), y);
}

Canvas fontSpecimen(const IndexedImage& font) {
    // Eighty character columns with a margin of 8 pixels on either side.
    Canvas c(9 * 80 + 16, 12 * 33 + 8);
    for (int face = 1; face <= 2; ++face) {
        // The faces stand side by side, face 2 starting 40 character columns to the right.
        const int ox = 8 + (face - 1) * 9 * 40, oy = 8;
        text(c, font, face == 1 ? "Face 1: bold" : "Face 2: thin, smoothed", face, 25, ox, oy);
        for (int code = 32; code < 256; ++code) {
            // Thirty-two codes to a row, with code 32 at the top left: code 65 lands in column 1
            // of row 1.
            const int col = code % 32, row = code / 32 - 1;
            glyph(c, font, code, face, 1, ox + 9 * col, oy + 24 + 12 * row);
        }
    }
    // The second string is split after \x81 because a hex escape takes in every hex digit that
    // follows, and the "be" of "ber" would be read as part of it.
    const char* lines[] = {
        "The Quorveline Charts - issue 42: \x84rger \x81" "ber \x8e\x99\x9a, caf\x82, na\x8bve? 100% ok!",
        "Greek and maths: \xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xea\xeb\xec\xed\xee\xef \xf0\xf1\xf2\xf3\xf6\xf7\xf8\xfb\xfc\xfd",
    };
    // Below the margin, the heading and the code table. The table fills 7 rows and 8 are counted,
    // which leaves one blank row.
    const int sy = 8 + 24 + 12 * 8;
    text(c, font, lines[0], 1, 1, 8, sy);
    text(c, font, lines[0], 2, 1, 8, sy + 12);
    text(c, font, lines[1], 1, 16, 8, sy + 24);
    text(c, font, lines[1], 2, 28, 8, sy + 36);
    const char* box[] = {
        "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcb\xcd\xcd\xcd\xcd\xcd\xcd\xbb  \xda\xc4\xc4\xc4\xc4\xc4\xc2\xc4\xc4\xc4\xc4\xc4\xbf  \xd5\xcd\xcd\xcd\xd1\xcd\xcd\xcd\xb8  \xd6\xc4\xc4\xc4\xd2\xc4\xc4\xc4\xb7",
        "\xba Bold \xba Thin \xba  \xb3 One \xb3 Two \xb3  \xb3 A \xb3 B \xb3  \xba A \xba B \xba",
        "\xcc\xcd\xcd\xcd\xcd\xcd\xcd\xce\xcd\xcd\xcd\xcd\xcd\xcd\xb9  \xc3\xc4\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xb4  \xc6\xcd\xcd\xcd\xd8\xcd\xcd\xcd\xb5  \xc7\xc4\xc4\xc4\xd7\xc4\xc4\xc4\xb6",
        "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xca\xcd\xcd\xcd\xcd\xcd\xcd\xbc  \xc0\xc4\xc4\xc4\xc4\xc4\xc1\xc4\xc4\xc4\xc4\xc4\xd9  \xd4\xcd\xcd\xcd\xcf\xcd\xcd\xcd\xbe  \xd3\xc4\xc4\xc4\xd0\xc4\xc4\xc4\xbd",
    };
    const char* shades[] = {
        "\xb0\xb0\xb0\xb1\xb1\xb1\xb2\xb2\xb2\xdb\xdb\xdb",
        "\xb0\xb0\xb0\xb1\xb1\xb1\xb2\xb2\xb2\xdb\xdb\xdb",
        "\xdf\xdf\xdf\xdc\xdc\xdc\xdd\xde\xdd\xde \xfe",
        "\xdc\xdc\xdc\xdf\xdf\xdf\xdd\xde\xdd\xde \xfe",
    };
    const char* logo[4] = {"\xdc\xdf\xdf\xdf\xdc  \xdb   \xdb  \xdb  \xdb  \xdf\xdf\xdf\xdc",
                           "\xdb   \xdb  \xdb   \xdb  \xdb\xdc\xdc\xdb  \xdc\xdc\xdc\xdf",
                           "\xdb \xdf\xdc\xdb  \xdf\xdc \xdc\xdf     \xdb  \xdb   ",
                           " \xdf\xdf\xdf \xdf   \xdf       \xdf  \xdf\xdf\xdf\xdf"};
    for (int face = 1; face <= 2; ++face) {
        const int by = sy + 60 + (face - 1) * 120;
        // Lines follow each other at exactly the cell height of 12, so the box characters must
        // meet without a gap, as do the shades and the logo below.
        for (int i = 0; i < 4; ++i) text(c, font, box[i], face, face == 1 ? 3 : 2, 8, by + 12 * i);
        for (int i = 0; i < 4; ++i) text(c, font, shades[i], face, face == 1 ? 22 : 25, 8 + 9 * 56, by + 12 * i);
        for (int i = 0; i < 4; ++i) {
            std::string w;
            // Every logo character is doubled, which makes its cells 18 pixels wide by 12 high.
            for (const char* q = logo[i]; *q; ++q) w += std::string(2, *q);
            text(c, font, w, face, face == 1 ? 22 : 25, 8, by + 54 + 12 * i);
        }
    }
    return c;
}

Canvas bigFontSpecimen(const IndexedImage& big) {
    const char* lines[] = {"THE QUORVELINE CHARTS", "ISSUE 42 * = - ! . : ' ? /", "ABCDEFGHIJKLMNOPQRSTU",
                           "VWXYZ 0123456789", "\"$%&()+,; # < > @"};
    Canvas c(32 * 28, 40 * 5 + 16);
    for (int l = 0; l < 5; ++l) {
        int x = 16;
        for (const char* p = lines[l]; *p; ++p, x += 32) {
            // The intro sheet is one row of 32-pixel cells that starts at code 32, so 'A' begins
            // at column 33 * 32 = 1056.
            const int cell = (*p - 32) * 32;
            // Shadow, highlight and face take a full pass each over the cell, in this order. They
            // overlap by a pixel, and in a single pass the shadow of one pixel would cover the
            // face of its neighbour.
            for (int r = 0; r < 32; ++r)
                for (int j = 0; j < 32; ++j) {
                    if (!big.pixels[std::size_t(r * big.width + cell + j)]) continue;
                    const int y = 8 + 40 * l + r;
                    // face coloured like the intro's ramps, with its shadow and highlight
                    c.put(x + j + 1, y + 1, 0x44, 0x44, 0x44);
                }
            for (int r = 0; r < 32; ++r)
                for (int j = 0; j < 32; ++j)
                    if (big.pixels[std::size_t(r * big.width + cell + j)]) c.put(x + j - 1, 8 + 40 * l + r - 1, 255, 255, 255);
            // The colour runs down the letter from (120, 90, 220) in row 0 to (244, 183, 127) in
            // row 31, which stays within a byte.
            for (int r = 0; r < 32; ++r)
                for (int j = 0; j < 32; ++j)
                    if (big.pixels[std::size_t(r * big.width + cell + j)])
                        c.put(x + j, 8 + 40 * l + r, 120 + 4 * r, 90 + 3 * r, 220 - 3 * r);
        }
    }
    return c;
}

// Looks every pixel up in the palette, three bytes per entry, to get a true-colour copy.
Canvas indexed(const IndexedImage& img) {
    Canvas c(img.width, img.height);
    for (int i = 0; i < img.width * img.height; ++i) {
        const int v = img.pixels[std::size_t(i)];
        c.put(i % img.width, i / img.width, img.palette[std::size_t(3 * v)], img.palette[std::size_t(3 * v + 1)], img.palette[std::size_t(3 * v + 2)]);
    }
    return c;
}

// The top left quarter, where the buttons are, for the 2x detail view.
Canvas crop(const Canvas& c, int x0, int y0, int w, int h) {
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Reads are not checked, only put is, so the rectangle asked for must lie inside the
            // source picture.
            const std::uint8_t* p = &c.rgb[std::size_t(((y0 + y) * c.w + x0 + x) * 3)];
            out.put(x, y, p[0], p[1], p[2]);
        }
    return out;
}

}  // namespace

bool writePreviews(const std::string& dir, const IndexedImage& font, const IndexedImage& bigFont,
                   const IndexedImage& grunge, const IndexedImage& carbon, source::Problems& problems) {
    // Expanded once, since each skin is used twice: whole and as the detail cut.
    const Canvas a = indexed(grunge), b = indexed(carbon);
    // The chain stops at the first failure: later pictures are neither drawn nor written, and
    // nothing here removes those already saved.
    return save(dir, "skin1_grunge", a, problems) && save(dir, "skin2_carbon", b, problems) &&
           save(dir, "skin1_grunge_detail", crop(a, 0, 0, 400, 220), problems, false) &&
           save(dir, "skin2_carbon_detail", crop(b, 0, 0, 400, 220), problems, false) &&
           save(dir, "font9x12", fontSpecimen(font), problems) && save(dir, "bigfont", bigFontSpecimen(bigFont), problems);
}

}  // namespace artgen
