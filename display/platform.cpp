#include "display/input_trackers.h"
#include "display/platform.h"

#include <cstdio>

namespace display {

// The platform is the host the services stand on, and the only one.
Platform& platform() { return static_cast<Platform&>(core::host()); }

void setPlatform(Platform* p) { core::setHost(p); }

Input readInput(Platform& p, KeySet keys) {
    Input in;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (keys.contains(static_cast<Key>(k))) in.keyWord[k] = p.keyState(static_cast<Key>(k));
    in.leftButton = p.leftButton();
    in.pressX = p.pressX();
    in.pressY = p.pressY();
    in.pointerX = p.pointerX();
    in.pointerY = p.pointerY();
    in.wheelCount = p.wheelCount();
    in.swipeLines = p.swipeLines();
    return in;
}

void Platform::forgetPresses() {
    // A query clears the pressed-since-the-last-query bit; the button's
    // first query of a frame takes a latched press as that frame's value.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) keyState(static_cast<Key>(k));
    leftButton();
}

bool Platform::watchFolder(const char*, const char*, char* errorText, std::size_t errorCapacity) {
    if (errorText != nullptr && errorCapacity > 0) std::snprintf(errorText, errorCapacity, "%s", "cannot watch folders here");
    return false;
}

void applyFadeOut(std::int16_t* samples, int count) {
    // Four samples of 1000 become 1000, 750, 500, 250; count 0 changes nothing.
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::int32_t>(samples[i]) * (count - i) / count);
}

}  // namespace display
