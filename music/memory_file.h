// The memory file the module loader reads through: a byte image with a
// position, behind the four file callbacks libxmp takes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace music {

struct MemoryFile {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::size_t position = 0;
};

// Starts at position 0 over the image.
MemoryFile openMemoryFile(const std::uint8_t* data, std::size_t length);
// Copies min(size * count, length - position) bytes to dest and advances;
// returns the number of whole items of `size` bytes copied.
unsigned long memoryFileRead(void* dest, unsigned long size, unsigned long count, void* file);
// Origin 0 start, 1 current position, 2 end; the result is limited to 0..length.
int memoryFileSeek(void* file, long offset, int origin);
long memoryFileTell(void* file);
// Forgets the image.
int memoryFileClose(void* file);

// True when the image starts with a FastTracker 2 "Extended Module" header
// the player reads as XM: the magic, version 1.02..1.04, a header that fits
// the image, 1..64 channels, at most 256 orders and patterns and 255
// instruments. Nothing else is ever handed to the player library, whatever
// other formats it knows.
bool isXmImage(const std::uint8_t* data, std::size_t length);

}  // namespace music
