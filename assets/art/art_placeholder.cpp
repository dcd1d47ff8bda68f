// Placeholder until the art generators are in place.
#include "assets/assets.h"
const std::uint8_t fontSheet[2048 * 28] = {};
const std::uint8_t fontPalette[768] = {};
const std::uint8_t skinPictures[2 * kSkinPictureBytes] = {};
const std::uint8_t bigFontSheet[1888 * 32] = {};
const std::uint8_t bigFontPalette[768] = {};
