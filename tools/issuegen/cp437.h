// Conversion between UTF-8 source text and the 8-bit code page 437 bytes the
// reader's font draws. Only characters the font has a glyph for are accepted:
// space, printable ASCII, the house sign and codes 128..254.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace issuegen {

// Converts one line. On failure returns false and describes the first bad
// character in error.
bool utf8ToCp437(std::string_view utf8, std::string& out, std::string& error);

// The Unicode code point shown for a code page 437 byte.
char32_t cp437ToUnicode(std::uint8_t byte);

// Appends the code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace issuegen
