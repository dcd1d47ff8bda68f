// The issue as generated constant data (written by issuegen at build time):
// one pool of bytes and, for every article line, where its text, colour
// codes, face digits and band code sit in the pool; and the music credits'
// source, for an issue folder read at run time that has none of its own.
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

extern const char kCredits[];  // assets/credits.txt as the build read it
extern const std::uint32_t kCreditsLength;

// One issue's tables wherever they are kept: the compiled-in ones above, or
// an edition read at run time (issue/edition/tables.h).
struct IssueTables {
    const char* pool;
    const LineRef* lines;
    int lineCount;
    Span readerTitle;
    const Span* menuLabel;   // entries 1..20
    const int* menuEnabled;  // entries 1..20
    const Span* tickerText;  // entries 1..5
    const Span* introLines;  // entries 1..9
    Span introScroller;
};

inline IssueTables compiledIn() {
    return {kPool, kLines, kLineRefCount, kReaderTitle, kMenuLabel, kMenuEnabled, kTickerText, kIntroLines,
            kIntroScroller};
}

}  // namespace issue_data
