#include "app/services.h"

#include "display/platform.h"

AppState app;

namespace {
// A 32-bit linear congruential generator; its upper bits give 15-bit values.
// Before seeding it runs from a fixed state, so everything drawn from it
// before the seed is the same in every run.
std::uint32_t randomState = 1;
}  // namespace

double clockSeconds() { return display::platform().clockSeconds(); }

void sleepMs(int n) {
    if (n < 1) return;
    display::platform().sleepMs(n);
}

double randomUnit() {
    randomState = randomState * 214013u + 2531011u;
    const std::uint32_t v = (randomState >> 16) & 0x7FFFu;
    return static_cast<double>(v) / 32768.0;
}

void seedRandom(double x) {
    // The integer part, kept to 32 bits.
    const double whole = x < 0 ? -static_cast<double>(static_cast<std::int64_t>(-x))
                               : static_cast<double>(static_cast<std::int64_t>(x));
    std::uint32_t h = static_cast<std::uint32_t>(static_cast<std::int64_t>(whole));
    // Mixed before it becomes the state: the first values after seeding with
    // neighbouring seconds are then unrelated, not a slowly growing series.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    randomState = h;
}

void fillBarRowColours() {
    static const std::uint32_t skin1[16] = {0x000000, 0x000000, 0xEEBB33, 0xDDAA33, 0xCC9933, 0xBB8833,
                                            0xAA7733, 0x996622, 0x885522, 0x774422, 0x663322, 0x552211,
                                            0x441111, 0x331111, 0x221111, 0x221111};
    static const std::uint32_t skin2[16] = {0x000000, 0x000000, 0x33BBEE, 0x33AADD, 0x3399CC, 0x3388BB,
                                            0x3377AA, 0x226699, 0x225588, 0x224477, 0x223366, 0x221155,
                                            0x111144, 0x111133, 0x111122, 0x111122};
    for (int skin = 1; skin <= 2; ++skin)
        for (int row = 0; row <= 600; ++row) app.barRowColour[skin][row] = 0;
    for (int i = 0; i < 16; ++i) {
        app.barRowColour[1][133 + i] = skin1[i];
        app.barRowColour[2][133 + i] = skin2[i];
    }
}
