// The binary assets compiled into the program, each generated from an
// editable source in the repository.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedBlob {
    const std::uint8_t* data;
    std::size_t size;
};

// 9 x 12 font: 2048 x 28 palette indices, then its 256-entry RGB palette.
extern const std::uint8_t fontSheet[2048 * 28];
extern const std::uint8_t fontPalette[768];

// Two skin pictures, skin 1 then skin 2, 480768 bytes each:
// a 768-byte RGB palette, then 800 x 600 indices.
constexpr std::size_t kSkinPictureBytes = 768 + 800 * 600;
extern const std::uint8_t skinPictures[2 * kSkinPictureBytes];

// 32 x 32 intro font: 1888 x 32 palette indices, then its palette.
extern const std::uint8_t bigFontSheet[1888 * 32];
extern const std::uint8_t bigFontPalette[768];

// Twelve PSID tunes, entries 1..12 (entry 0 empty).
extern const EmbeddedBlob tuneImages[13];

// Four XM modules, entries 1..4 (entry 0 empty).
extern const EmbeddedBlob moduleImages[5];
