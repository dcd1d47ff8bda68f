// The issue as generated constant data (written by tools/issuegen at build
// time): one pool of bytes and, for every article line, where its text,
// colour codes, face digits and band code sit in the pool.
#pragma once

#include <cstdint>

namespace issue_data {

struct Span {
    std::uint32_t offset;
    std::uint32_t length;
};

struct LineRef {
    std::uint16_t slot;
    std::uint16_t line;
    Span text;
    std::uint32_t colours;  // 80 bytes
    std::uint32_t faces;    // 80 bytes
    std::uint32_t band;     // 1 byte
};

extern const char kPool[];
extern const LineRef kLines[];
extern const int kLineRefCount;

extern const Span kReaderTitle;
extern const Span kMenuLabel[21];
extern const int kMenuEnabled[21];
extern const Span kTickerText[6];
extern const Span kIntroLines[10];
extern const Span kIntroScroller;

}  // namespace issue_data
