// The memory file and the XM header check (see memory_file.h).
#include "music/memory_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace music {

MemoryFile openMemoryFile(const std::uint8_t* data, std::size_t length) { return MemoryFile{data, length, 0}; }

unsigned long memoryFileRead(void* dest, unsigned long size, unsigned long count, void* file) {
    MemoryFile* f = static_cast<MemoryFile*>(file);
    if (size == 0 || count == 0 || f->position >= f->length) return 0;
    const std::size_t left = f->length - f->position;
    // Anything beyond the end is clamped, so the product need not be formed
    // when it could overflow.
    const std::size_t n = count > left / size ? left : size * count;
    std::memcpy(dest, f->data + f->position, n);
    f->position += n;
    return static_cast<unsigned long>(n / size);
}

int memoryFileSeek(void* file, long offset, int origin) {
    MemoryFile* f = static_cast<MemoryFile*>(file);
    std::size_t base = 0;
    if (origin == SEEK_CUR) base = f->position;
    else if (origin == SEEK_END) base = f->length;
    base = std::min(base, f->length);
    // Offsets of any size, worked out without overflow: below the start
    // gives 0, beyond the end gives the length.
    if (offset < 0) {
        const std::size_t back = static_cast<std::size_t>(-(offset + 1)) + 1;
        f->position = back > base ? 0 : base - back;
    } else {
        const std::size_t forward = static_cast<std::size_t>(offset);
        f->position = forward > f->length - base ? f->length : base + forward;
    }
    return 0;
}

long memoryFileTell(void* file) { return static_cast<long>(static_cast<MemoryFile*>(file)->position); }

int memoryFileClose(void* file) {
    *static_cast<MemoryFile*>(file) = MemoryFile{};
    return 0;
}

bool isXmImage(const std::uint8_t* data, std::size_t length) {
    static constexpr char kMagic[] = "Extended Module: ";
    constexpr std::size_t kFixedPart = 60;     // magic, name, 0x1A, tracker, version, header size
    constexpr std::size_t kHeaderMinimum = 20; // header size .. flags, tempo, speed
    if (data == nullptr || length < kFixedPart + kHeaderMinimum) return false;
    if (std::memcmp(data, kMagic, sizeof kMagic - 1) != 0) return false;
    auto word = [data](std::size_t at) { return static_cast<unsigned>(data[at] | data[at + 1] << 8); };
    const unsigned version = word(58);
    const std::size_t headerSize = word(60) | static_cast<std::size_t>(word(62)) << 16;
    if (version < 0x0102 || version > 0x0104) return false;
    if (headerSize < kHeaderMinimum || headerSize > length - kFixedPart) return false;
    const unsigned orders = word(64), channels = word(68), patterns = word(70), instruments = word(72);
    return channels >= 1 && channels <= 64 && orders <= 256 && patterns <= 256 && instruments <= 255;
}

}  // namespace music
