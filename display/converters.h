// Conversion of frame rows (words 0x00RRGGBB) into the display's pixel format.
#pragma once

#include <cstdint>

namespace display {

// Converts count source words into count display pixels at destination.
using PixelConverter = void (*)(const std::uint32_t* source, std::uint8_t* destination, int count);

// The converter for a display format given by its bit count and masks, or
// nullptr when the format is not one of the eight supported layouts.
PixelConverter chooseConverter(int bits, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

// The eight converters, in the order chooseConverter tests them.
void convertXrgb8888(const std::uint32_t* source, std::uint8_t* destination, int count);  // 1
void convertXbgr8888(const std::uint32_t* source, std::uint8_t* destination, int count);  // 2
void convertBgr24(const std::uint32_t* source, std::uint8_t* destination, int count);     // 3: bytes B, G, R
void convertRgb24(const std::uint32_t* source, std::uint8_t* destination, int count);     // 4: bytes R, G, B
void convertRgb565(const std::uint32_t* source, std::uint8_t* destination, int count);    // 5
void convertBgr565(const std::uint32_t* source, std::uint8_t* destination, int count);    // 6
void convertXrgb1555(const std::uint32_t* source, std::uint8_t* destination, int count);  // 7
void convertXbgr1555(const std::uint32_t* source, std::uint8_t* destination, int count);  // 8

}  // namespace display
