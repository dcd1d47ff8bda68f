// Building PSID version 2 files for the intro tunes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/source/source.h"

constexpr std::size_t kPsidDataOffset = 0x7C;
constexpr std::size_t kPsidTextField = 32;

struct PsidFields {
    std::string title;
    std::string author;
    std::string release;
    std::uint16_t initAddress = 0;
    std::uint16_t playAddress = 0;
    std::uint32_t speedBits = 0;
};

// The longest PSID image a tool reads: a full 64 KiB address space of
// program, its load address and the header.
constexpr std::size_t kMaxPsidImage = kPsidDataOffset + 2 + 0x10000;

// How the tools' player reads an image (whole, as loadPsidWhole does) where
// that differs from what the header or the file says: one line per field
// read some other way (empty for a well-formed single-song PAL tune).
std::vector<std::string> psidCorrections(const std::uint8_t* image, std::size_t count);

// The fields of tune NUMBER ("01".."12") from the tune table (tuneNN.title,
// .init, .play, .speed and the shared release line) and the credits (the
// composer); every field that is missing or wrong is a problem at its line.
bool tuneFields(const source::KeyValues& tunes, const source::KeyValues& credits, const std::string& number,
                PsidFields& fields, source::Problems& problems);

// Header + program: the program starts with its little-endian load address,
// which the header leaves as 0 (taken from the data). Fails, with a problem
// of the program's file, on texts longer than 31 characters, a zero play
// address or a program that would run past the end of the 64 KB address
// space.
bool buildPsid(const std::vector<std::uint8_t>& program, const PsidFields& fields, const std::string& file,
               std::vector<std::uint8_t>& image, source::Problems& problems);
