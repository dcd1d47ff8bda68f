// Code page 437, the 8-bit character set the reader's font draws: the
// Unicode code point of every byte, and the conversion of UTF-8 source text
// into those bytes. Only characters the font has a glyph for convert: space,
// printable ASCII, the house sign and codes 128..254.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "source/source.h"

namespace source {

// The code point shown for each byte (0..31 stand for themselves).
extern const char32_t kCp437Unicode[256];

inline char32_t cp437ToUnicode(std::uint8_t byte) { return kCp437Unicode[byte]; }

// Shades, box drawing and blocks (0xB0..0xDF): the codes that join across
// cell edges.
inline constexpr bool isCp437Drawing(int code) { return code >= 0xB0 && code <= 0xDF; }

// Converts one line. On failure returns false with the first bad character
// ("... at character N") as a problem at where.
bool utf8ToCp437(std::string_view utf8, std::string& out, const Where& where, Problems& problems);

// Appends the code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// Code page 437 text as UTF-8, every byte the character the font shows.
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace source
