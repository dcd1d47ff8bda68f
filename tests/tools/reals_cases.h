// What the tools' real-number reader (source::parseReal) must make of a
// token on every build, natively and in WebAssembly: the song sources are
// read by both, and their modules must be the same bytes. The hard cases
// are decimals halfway between two doubles or at the ends of the range;
// their values are those of correct rounding. Checked by the native test
// (tests/tools/source_test.cpp) and under Node (tests/web/reals_test.cpp).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "tools/source/source.h"

namespace reals {

struct Case {
    const char* token;
    bool ok;
    double value;
};

// Read over the whole double range.
inline const Case kCases[] = {
    {"0.1", true, 0x1.999999999999ap-4},
    {"1", true, 1.0},
    {"+1.5", true, 1.5},
    {"-.5", true, -0.5},
    {"5.", true, 5.0},
    {".5e1", true, 5.0},
    {"1e+2", true, 100.0},
    {"1E2", true, 100.0},
    {"-0", true, -0.0},
    {"0e-400", true, 0.0},
    {"0.000", true, 0.0},
    {"9007199254740993", true, 0x1p+53},                                  // halfway: to even
    {"9007199254740993.00000000000000000001", true, 0x1.0000000000001p+53},  // just past halfway
    {"1.00000000000000011102230246251565404236316680908203125", true, 1.0},  // halfway, 56 digits
    {"1.00000000000000011102230246251565404236316680908203126", true, 0x1.0000000000001p+0},
    {"7.038531e-26", true, 0x1.5c87fbp-84},
    {"8.41e21", true, 0x1.c7e83209e90b2p+72},
    {"2.2250738585072011e-308", true, 0x0.fffffffffffffp-1022},  // the largest subnormal
    {"2.2250738585072012e-308", true, 0x1p-1022},
    {"4.9406564584124654e-324", true, 0x0.0000000000001p-1022},  // the smallest subnormal
    {"2.4703282292062328e-324", true, 0x0.0000000000001p-1022},
    {"1.7976931348623157e308", true, 0x1.fffffffffffffp+1023},
    {"1.50000000000000000000000000000000000000000000000000000000000000000000000000", true, 1.5},
    {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000001e82", true, 1.0},
    // Too small or too large for a double: refused, not read as 0 or infinity.
    {"2.4703282292062327e-324", false, 0},
    {"1e-400", false, 0},
    {"1.7976931348623159e308", false, 0},
    {"1e309", false, 0},
    // Not a decimal number.
    {"", false, 0},   {".", false, 0},     {"-", false, 0},    {"+", false, 0},    {"e5", false, 0},
    {"1e", false, 0}, {"1e+", false, 0},   {"1.2.3", false, 0}, {"1e5e", false, 0}, {"--1", false, 0},
    {"+-1", false, 0}, {"++1", false, 0},  {"0x10", false, 0}, {"inf", false, 0},  {"nan", false, 0},
    {"1 ", false, 0}, {" 1", false, 0},    {"1,5", false, 0},  {"1_0", false, 0},  {"1-2", false, 0},
};

// Many more tokens from a fixed generator: up to 25 digits with a point
// somewhere and an exponent from -340 to 320. What is read from them is a
// fact of decimal arithmetic; kGeneratedHash is its digest (FNV-1a over
// "refused" or the value's bits, token by token).
constexpr int kGenerated = 20000;
constexpr std::uint64_t kGeneratedHash = 0x3a83241f788aca85;

inline std::string generatedToken(std::uint64_t& state) {
    auto next = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    std::string t;
    if (next(4) == 0) t += '-';
    const int digits = 1 + next(25);
    const int point = next(digits + 2) - 1;  // -1: none
    for (int i = 0; i < digits; ++i) {
        if (i == point) t += '.';
        t += static_cast<char>('0' + next(10));
    }
    if (next(3) != 0) t += "e" + std::to_string(next(661) - 340);
    return t;
}

inline std::uint64_t generatedHash() {
    std::uint64_t state = 20100501, hash = 14695981039346656037ull;
    for (int i = 0; i < kGenerated; ++i) {
        double v = 0;
        std::uint64_t word = 0xFFFFFFFFFFFFFFFFull;  // refused
        if (source::parseReal(generatedToken(state), -1.7976931348623157e308, 1.7976931348623157e308, v))
            std::memcpy(&word, &v, sizeof word);
        for (int b = 0; b < 8; ++b) hash = (hash ^ ((word >> (8 * b)) & 0xFF)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace reals
