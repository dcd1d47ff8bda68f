// PNG and WAV output for the developer tools and tests. Every file is
// written as one source::OutputFile: whole under its name, or absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/source/source.h"

// An RGB picture (3 bytes a pixel, rows top to bottom) as PNG bytes.
bool encodePngRgb(int width, int height, const std::uint8_t* rgb, std::string& png);
// Words 0x00RRGGBB as an RGB picture's PNG bytes.
bool encodePngXrgb(int width, int height, const std::uint32_t* pixels, std::string& png);
// Writes an RGB picture; false with "path: cannot write (reason)".
bool writePngRgb(const std::string& path, int width, int height, const std::uint8_t* rgb, source::Problems& problems);
// Writes words 0x00RRGGBB as an RGB picture.
bool writePngXrgb(const std::string& path, int width, int height, const std::uint32_t* pixels, source::Problems& problems);

// The most 16-bit mono samples a WAV file can hold: its sizes are 32 bits.
constexpr std::uint64_t kMaxWavSamples = (0xFFFFFFFFull - 36) / 2;
// The 44-byte header of a 16-bit mono PCM WAV file of count samples
// (count at most kMaxWavSamples).
std::vector<std::uint8_t> wavHeaderMono16(int rate, std::uint64_t count);
// Appends samples to out as little-endian 16-bit words.
bool writeWavSamples(source::OutputFile& out, const std::int16_t* samples, std::size_t count);
// Writes 16-bit mono PCM as a WAV file; false with "path: cannot write
// (reason)", also when count is past kMaxWavSamples.
bool writeWavMono16(const std::string& path, int rate, const std::int16_t* samples, std::size_t count,
                    source::Problems& problems);

// Reads a PNG as words 0x00RRGGBB; false with "path: reason" when the file
// cannot be read or is not a picture libpng decodes.
bool readPngXrgb(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels,
                 source::Problems& problems);
