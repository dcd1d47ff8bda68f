#include "display/platform.h"

#include <cstdio>
#include <cstdlib>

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
