// The colour codes of the article tables, one byte a column: "1".."9" are
// colours 1..9 and "A".."V" colours 10..31; any other byte shows colour 1.
// The generator writes only the 31 codes; the loader decodes them.
#pragma once

namespace issue {

constexpr bool isColourCode(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'V'); }

constexpr int colourIndex(char c) { return c >= '1' && c <= '9' ? c - '0' : c >= 'A' && c <= 'V' ? c - 'A' + 10 : 1; }

}  // namespace issue
