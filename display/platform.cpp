/*
 * Keeps the installed platform in one pointer it never deletes; asking before setPlatform aborts
 * the process.
 */
#include "display/input_trackers.h"
#include "display/platform.h"

#include <cstdio>
#include <cstdlib>

namespace display {

namespace {
Platform* current = nullptr;
}

Platform& platform() {
    if (current == nullptr) {
        std::fprintf(stderr, "no platform installed\n");
        std::abort();
    }
    return *current;
}

void setPlatform(Platform* p) { current = p; }

void applyFadeOut(std::int16_t* samples, int count) {
    // Four samples of 1000 become 1000, 750, 500, 250; count 0 changes nothing.
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::int32_t>(samples[i]) * (count - i) / count);
}

}  // namespace display
