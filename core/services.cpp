#include "core/services.h"

#include <cstdio>
#include <cstdlib>

namespace core {

namespace {
Host* installed = nullptr;

// A 32-bit linear congruential generator; its upper bits give 15-bit values.
// Before seeding it runs from a fixed state, so everything drawn from it
// before the seed is the same in every run.
std::uint32_t randomState = 1;
bool exitWanted = false;
}  // namespace

void setHost(Host* h) { installed = h; }

Host& host() {
    if (installed == nullptr) {
        std::fprintf(stderr, "no platform installed\n");
        std::abort();
    }
    return *installed;
}

double clockSeconds() { return host().clockSeconds(); }

void sleepMs(int n) {
    if (n < 1) return;
    host().sleepMs(n);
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

void present(const ScreenBuffer& frame) {
    if (!host().presentFrame(frame.pixels)) requestExit();
}

void requestExit() { exitWanted = true; }
bool exitRequested() { return exitWanted; }
void clearExitRequest() { exitWanted = false; }

}  // namespace core
