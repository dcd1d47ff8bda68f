/*
 * Converts text between UTF-8 and code page 437 bytes. One table of the upper 128 code points
 * serves both directions: cp437ToUnicode indexes it and toByte searches it. utf8ToCp437 decodes
 * one character at a time, checks its form, then maps it, and stops at the first problem with a
 * message that counts characters, not bytes. The two directions do not match everywhere: control
 * codes and byte 255 convert to Unicode but are refused on the way back.
 */
#include "tools/issuegen/cp437.h"

#include <cstdio>

namespace issuegen {

namespace {

// Code points of bytes 128..255.
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Kept apart from the table because byte 127 lies just below its range, and both directions have
// to treat it specially.
constexpr char32_t kHouse = 0x2302;  // byte 127

// Printable ASCII maps to itself and the rest is searched in the table. Control codes, U+007F and
// characters outside the code page give -1.
int toByte(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
    if (cp == kHouse) return 0x7F;
    for (int i = 0; i < 127; ++i)  // byte 255 (no-break space) has no glyph
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

// Writes the code point in hexadecimal and, where it can be shown, the character in quotes.
// Control codes get the number alone, so they do not end up raw in a message.
std::string describe(char32_t cp) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    std::string s = buf;
    if (cp >= 0x20 && cp != 0x7F) {
        s += " '";
        appendUtf8(s, cp);
        s += "'";
    }
    return s;
}

}  // namespace

// Picks the shortest form by range and does not check cp, which must be a valid code point. U+00E9
// gives C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Defined for each byte value. 0xDB, for example, reads entry 0x5B, the full block U+2588.
char32_t cp437ToUnicode(std::uint8_t byte) {
    if (byte < 0x80) return byte == 0x7F ? kHouse : byte;
    return kHigh[byte - 0x80];
}

// Clears out first; on failure it holds the characters converted before the bad one. Line breaks
// are refused like other control codes, so the caller has to pass single lines.
bool utf8ToCp437(std::string_view utf8, std::string& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    int column = 0;
    while (i < utf8.size()) {
        // The high bits of the first byte tell how many bytes follow, and the low bits start the
        // code point. A continuation byte in this place matches none of the cases and is an error.
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        int extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, extra = 3;
        } else {
            error = "invalid UTF-8 byte at character " + std::to_string(column + 1);
            return false;
        }
        // i + extra is the index of the sequence's last byte: three bytes starting at 4 need index
        // 6, so a size of 7. Without this test the loop below would read past the end.
        if (extra > 0 && i + extra >= utf8.size()) {
            error = "truncated UTF-8 sequence at character " + std::to_string(column + 1);
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                error = "invalid UTF-8 sequence at character " + std::to_string(column + 1);
                return false;
            }
            // Each following byte adds six bits: C3 A9 starts as 3 and becomes 0xC0 | 0x29 = 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The shortest form only (an overlong "C0 AF" is not a '/'), and no
        // surrogate halves or code points past U+10FFFF.
        static const char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        // Indexed by the number of following bytes: C0 AF decodes to 0x2F, below the 0x80 that a
        // two-byte form must reach.
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            error = "invalid UTF-8 sequence at character " + std::to_string(column + 1);
            return false;
        }
        i += 1 + extra;
        // From here column already counts this character, so the messages below use it without
        // adding 1.
        ++column;
        // toByte would refuse a tab too; the separate test gives a message that says what to use
        // instead.
        if (cp == '\t') {
            error = "tab at character " + std::to_string(column) + " (use spaces)";
            return false;
        }
        const int byte = toByte(cp);
        if (byte < 0) {
            error = "character " + describe(cp) + " at character " + std::to_string(column) +
                    " has no code page 437 glyph";
            return false;
        }
        out += static_cast<char>(byte);
    }
    return true;
}

}  // namespace issuegen
