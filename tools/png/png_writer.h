// PNG and WAV output for the developer tools and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an RGB picture (3 bytes a pixel, rows top to bottom). False when
// it does not all land on disk (every write and the close are checked).
bool writePngRgb(const std::string& path, int width, int height, const std::uint8_t* rgb);
// Writes words 0x00RRGGBB as an RGB picture.
bool writePngXrgb(const std::string& path, int width, int height, const std::uint32_t* pixels);
// The most 16-bit mono samples a WAV file can hold: its sizes are 32 bits.
constexpr std::uint64_t kMaxWavSamples = (0xFFFFFFFFull - 36) / 2;
// The 44-byte header of a 16-bit mono PCM WAV file of count samples
// (count at most kMaxWavSamples).
std::vector<std::uint8_t> wavHeaderMono16(int rate, std::uint64_t count);
// Writes 16-bit mono PCM as a WAV file. False when it does not all land on
// disk, or count is past kMaxWavSamples.
bool writeWavMono16(const std::string& path, int rate, const std::int16_t* samples, std::size_t count);
// Reads a PNG as words 0x00RRGGBB; false on failure.
bool readPngXrgb(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels);
