// The binary assets compiled into the program, each generated from an
// editable source in the repository.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/screen.h"

struct EmbeddedBlob {
    const std::uint8_t* data;
    std::size_t size;
};

// 9 x 12 font: 2048 x 28 palette indices, then its 256-entry RGB palette.
// The glyph of character code c (32..255) in face f (1 bold, 2 thin) is the
// 9 x 12 cell at fontGlyphX(c), fontGlyphY(f); index 0 is the background.
constexpr int kFontSheetWidth = 2048, kFontSheetHeight = 28;
constexpr int kFontGlyphWidth = 9, kFontGlyphHeight = 12;
extern const std::uint8_t fontSheet[kFontSheetWidth * kFontSheetHeight];
extern const std::uint8_t fontPalette[768];
constexpr int fontGlyphX(int code) { return (code - 32) * kFontGlyphWidth + 1; }
constexpr int fontGlyphY(int face) { return face == 1 ? 0 : 14; }

// Two skin pictures, skin 1 then skin 2: each a 768-byte RGB palette, then
// one index per pixel of the screen, row by row.
constexpr std::size_t kSkinPictureBytes = 768 + core::kScreenWords;
extern const std::uint8_t skinPictures[2 * kSkinPictureBytes];

// 32 x 32 intro font: 59 cells of 32 x 32 palette indices side by side, one
// per character code 32..90, then its palette.
constexpr int kBigFontSheetWidth = 59 * 32, kBigFontSheetHeight = 32;
extern const std::uint8_t bigFontSheet[kBigFontSheetWidth * kBigFontSheetHeight];
extern const std::uint8_t bigFontPalette[768];

// Twelve PSID tunes, entries 1..12 (entry 0 empty).
extern const EmbeddedBlob tuneImages[13];

// Four XM modules, entries 1..4 (entry 0 empty).
extern const EmbeddedBlob moduleImages[5];
