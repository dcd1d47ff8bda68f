// Random reader input from a stream of bytes, and the invariants that every
// reader frame must keep whatever the input. Shared by the soak run and the
// reader fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/headless.h"

// Where the monkey's decisions come from: one byte at a time.
struct ByteSource {
    virtual ~ByteSource() = default;
    virtual std::uint8_t next() = 0;
};

// Schedules a burst of input for the next presented frame: key presses and
// holds, pointer moves anywhere (off the screen too), button changes, wheel
// bursts, clicks on the panel and the menus. Never presses Escape; a click
// on QUIT is turned back by the caller.
void scheduleRandomInput(display::HeadlessPlatform& platform, ByteSource& bytes);

// The reader's invariants; on a violation returns false with a description.
bool readerInvariantsHold(std::string& why);
