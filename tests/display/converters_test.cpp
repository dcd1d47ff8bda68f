/*
 * Checks the row converters that turn 32-bit pixels into the byte layouts of eight display
 * formats. A bit depth and three channel masks go to chooseConverter, and the function it returns
 * runs over random rows whose bytes are compared with a slow one-pixel formula. Filler bytes of
 * 0xA5 around the output reveal writes outside the row. Further tests pin hand-checked values and
 * the mask sets that must be refused.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/converters.h"

namespace {

// Reference formulas, one pixel at a time, written as the formats describe them.
void reference(int format, std::uint32_t p, std::vector<std::uint8_t>& out) {
    const std::uint32_t R = (p >> 16) & 0xFF, G = (p >> 8) & 0xFF, B = p & 0xFF;
    // Low byte first, so the expected bytes match a little-endian word in memory whatever machine
    // runs the test.
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Format 1 passes the whole word through; the others are built from R, G and B and so lose the
    // top byte. The 16-bit cases cut low bits off without rounding: in format 5 a red of 0xF8
    // becomes 31, and 31 << 11 is 0xF800. A number outside 1 to 8 appends nothing.
    switch (format) {
    case 1: put32(p); break;
    case 2: put32((B << 16) | (G << 8) | R); break;
    case 3: out.push_back(static_cast<std::uint8_t>(B)); out.push_back(static_cast<std::uint8_t>(G)); out.push_back(static_cast<std::uint8_t>(R)); break;
    case 4: out.push_back(static_cast<std::uint8_t>(R)); out.push_back(static_cast<std::uint8_t>(G)); out.push_back(static_cast<std::uint8_t>(B)); break;
    case 5: put16(((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3)); break;
    case 6: put16(((B >> 3) << 11) | ((G >> 2) << 5) | (R >> 3)); break;
    case 7: put16(((R >> 3) << 10) | ((G >> 3) << 5) | (B >> 3)); break;
    case 8: put16(((B >> 3) << 10) | ((G >> 3) << 5) | (R >> 3)); break;
    }
}

// Ties a format number used by reference() to the depth and masks that select the same format in
// chooseConverter; bytes is the output size of one pixel.
struct Format {
    int number, bits;
    std::uint32_t r, g, b;
    int bytes;
};
// The order matters: convertOne finds format n at index n - 1.
const Format kFormats[] = {
    {1, 32, 0xFF0000, 0xFF00, 0xFF, 4}, {2, 32, 0xFF, 0xFF00, 0xFF0000, 4}, {3, 24, 0xFF0000, 0xFF00, 0xFF, 3},
    {4, 24, 0xFF, 0xFF00, 0xFF0000, 3}, {5, 16, 0xF800, 0x7E0, 0x1F, 2},    {6, 16, 0x1F, 0x7E0, 0xF800, 2},
    {7, 16, 0x7C00, 0x3E0, 0x1F, 2},    {8, 16, 0x1F, 0x3E0, 0x7C00, 2},
};

TEST(Converters, EveryFormatMatchesThePerPixelFormulaForEveryCount) {
    // A fixed seed repeats the same pixels on each run, so a failure can be reproduced.
    std::mt19937 rng(42);
    std::vector<int> counts;
    // The short counts, zero included, exercise the leftover pixels after a vector loop; 800 adds
    // a long row.
    for (int n = 0; n <= 40; ++n) counts.push_back(n);
    counts.push_back(800);
    for (const Format& f : kFormats) {
        display::PixelConverter convert = display::chooseConverter(f.bits, f.r, f.g, f.b);
        ASSERT_NE(convert, nullptr) << f.number;
        for (int n : counts)
            for (int trial = 0; trial < 4; ++trial) {
                // The extra word keeps the source from being empty at count 0, and its bytes would
                // show up in the guard area if a converter went one pixel too far.
                std::vector<std::uint32_t> src(static_cast<std::size_t>(n) + 1);
                // All 32 bits are random, so a top byte leaking into formats 2 to 8 would show as
                // a mismatch.
                for (auto& p : src) p = static_cast<std::uint32_t>(rng());
                std::vector<std::uint8_t> expected;
                for (int i = 0; i < n; ++i) reference(f.number, src[static_cast<std::size_t>(i)], expected);
                // A guard byte pattern after the row shows writes past the count.
                std::vector<std::uint8_t> out(static_cast<std::size_t>(n * f.bytes) + 16, 0xA5);
                convert(src.data(), out.data(), n);
                for (int i = 0; i < n * f.bytes; ++i)
                    ASSERT_EQ(out[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                        << "format " << f.number << " count " << n << " byte " << i;
                for (std::size_t i = static_cast<std::size_t>(n * f.bytes); i < out.size(); ++i)
                    ASSERT_EQ(out[i], 0xA5) << "format " << f.number << " wrote past count " << n;
            }
    }
}

// Rows that start anywhere: the vector loops must not rely on alignment of
// either side, and must agree with the formula for counts around their
// 4-, 8- and 16-pixel steps.
TEST(Converters, UnalignedRowsGiveTheSameBytes) {
    std::mt19937 rng(7);
    // Reading starts at word 1 and the longest count is 63, so the last word used is number 63 of
    // 0 to 64.
    std::vector<std::uint32_t> words(64 + 1);
    for (auto& p : words) p = static_cast<std::uint32_t>(rng());
    for (const Format& f : kFormats) {
        display::PixelConverter convert = display::chooseConverter(f.bits, f.r, f.g, f.b);
        for (int n : {15, 16, 17, 31, 33, 47, 63}) {
            std::vector<std::uint8_t> expected;
            for (int i = 0; i < n; ++i) reference(f.number, words[static_cast<std::size_t>(i) + 1], expected);
            for (int offset = 1; offset <= 3; ++offset) {
                // Source words one word in (4-byte aligned, not 16), destination at an odd byte.
                std::vector<std::uint8_t> out(static_cast<std::size_t>(n * f.bytes) + 32, 0xA5);
                convert(words.data() + 1, out.data() + offset, n);
                for (int i = 0; i < n * f.bytes; ++i)
                    ASSERT_EQ(out[static_cast<std::size_t>(offset + i)], expected[static_cast<std::size_t>(i)])
                        << "format " << f.number << " count " << n << " offset " << offset;
                // The guard is checked on both sides here, because a loop that rounds the
                // destination down to an aligned address would damage the bytes before the offset.
                for (std::size_t i = 0; i < out.size(); ++i) {
                    if (i < static_cast<std::size_t>(offset) || i >= static_cast<std::size_t>(offset + n * f.bytes)) {
                        ASSERT_EQ(out[i], 0xA5) << "format " << f.number << " wrote outside the row";
                    }
                }
            }
        }
    }
}

// Converts a single pixel, so a vector loop has no full step to take and the result comes from the
// handling of leftovers. The format must be 1 to 8, as it indexes the table directly.
std::vector<std::uint8_t> convertOne(int format, std::uint32_t p) {
    const Format& f = kFormats[format - 1];
    std::vector<std::uint8_t> out(static_cast<std::size_t>(f.bytes));
    display::chooseConverter(f.bits, f.r, f.g, f.b)(&p, out.data(), 1);
    return out;
}
// Joins two bytes low byte first, the reverse of put16.
std::uint32_t word16(const std::vector<std::uint8_t>& b) { return static_cast<std::uint32_t>(b[0] | b[1] << 8); }

TEST(Converters, KnownValues) {
    for (int f = 5; f <= 6; ++f) EXPECT_EQ(word16(convertOne(f, 0x00FFFFFF)), 0xFFFFu);
    for (int f = 7; f <= 8; ++f) EXPECT_EQ(word16(convertOne(f, 0x00FFFFFF)), 0x7FFFu);
    // Red and blue 7 vanish in a shift by 3, and green 3 vanishes in a shift by 2 or 3. Rounding
    // to the nearest level would give a nonzero word.
    for (int f = 5; f <= 8; ++f) EXPECT_EQ(word16(convertOne(f, 0x00070307)), 0u);
    EXPECT_EQ(convertOne(3, 0x00123456), (std::vector<std::uint8_t>{0x56, 0x34, 0x12}));
    EXPECT_EQ(convertOne(4, 0x00123456), (std::vector<std::uint8_t>{0x12, 0x34, 0x56}));
    const auto f2 = convertOne(2, 0x00123456);
    EXPECT_EQ(static_cast<std::uint32_t>(f2[0] | f2[1] << 8 | f2[2] << 16 | f2[3] << 24), 0x00563412u);
    EXPECT_EQ(word16(convertOne(5, 0x00F80000)), 0xF800u);
    EXPECT_EQ(word16(convertOne(6, 0x00F80000)), 0x001Fu);
    EXPECT_EQ(word16(convertOne(7, 0x00F80000)), 0x7C00u);
    EXPECT_EQ(word16(convertOne(8, 0x00F80000)), 0x001Fu);
    // Format 1 copies the word unchanged, top byte included; format 2 drops it.
    const auto f1 = convertOne(1, 0xAB123456);
    // Index 3 is the top byte of the word, since the low byte is stored first.
    EXPECT_EQ(f1[3], 0xAB);
    EXPECT_EQ(convertOne(2, 0xAB123456)[3], 0);
}

TEST(Converters, OnlyTheEightFormatsAreAccepted) {
    struct Case {
        int bits;
        // The masks have to match exactly: the last entry misses a single blue bit and is still
        // refused, and the 24-bit one repeats the green mask for blue.
        std::uint32_t r, g, b;
    } refused[] = {
        {8, 0, 0, 0},                     // palettes
        {32, 0xFF000000, 0xFF0000, 0xFF00},
        {24, 0xFF0000, 0xFF00, 0xFF00},
        {16, 0xF800, 0x7E0, 0x3F},
        {15, 0x7C00, 0x3E0, 0x1F},        // a 15-bit display reports 16 bits
        {32, 0xFF0000, 0xFF00, 0xFE},
    };
    for (const auto& c : refused) EXPECT_EQ(display::chooseConverter(c.bits, c.r, c.g, c.b), nullptr) << c.bits;
    // Comparing function addresses shows which converter was picked, not merely that one was
    // found.
    EXPECT_EQ(display::chooseConverter(32, 0xFF0000, 0xFF00, 0xFF), &display::convertXrgb8888);
    EXPECT_EQ(display::chooseConverter(16, 0x1F, 0x3E0, 0x7C00), &display::convertXbgr1555);
}

}  // namespace
