// First cut: scalar converters. Replaced by the bulk loops.
#include "display/converters.h"

#include <cstring>

void convertXrgb8888(const std::uint32_t* s, std::uint8_t* d, int n) { std::memcpy(d, s, static_cast<std::size_t>(n) * 4); }
void convertXbgr8888(const std::uint32_t*, std::uint8_t*, int) {}
void convertBgr24(const std::uint32_t*, std::uint8_t*, int) {}
void convertRgb24(const std::uint32_t*, std::uint8_t*, int) {}
void convertRgb565(const std::uint32_t*, std::uint8_t*, int) {}
void convertBgr565(const std::uint32_t*, std::uint8_t*, int) {}
void convertXrgb1555(const std::uint32_t*, std::uint8_t*, int) {}
void convertXbgr1555(const std::uint32_t*, std::uint8_t*, int) {}
PixelConverter chooseConverter(int bits, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return convertXrgb8888;
    return nullptr;
}
