// PNG and WAV output for the developer tools and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an RGB picture (3 bytes a pixel, rows top to bottom). False on failure.
bool writePngRgb(const std::string& path, int width, int height, const std::uint8_t* rgb);
// Writes words 0x00RRGGBB as an RGB picture.
bool writePngXrgb(const std::string& path, int width, int height, const std::uint32_t* pixels);
// Writes 16-bit mono PCM as a WAV file.
bool writeWavMono16(const std::string& path, int rate, const std::int16_t* samples, std::size_t count);
// Reads a PNG as words 0x00RRGGBB; false on failure.
bool readPngXrgb(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels);
