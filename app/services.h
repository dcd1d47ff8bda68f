// Process-wide services and the frame-timing values every loop shares.
#pragma once

#include <cstddef>
#include <cstdint>

// Monotonic seconds with sub-millisecond resolution.
double clockSeconds();
// Pause the calling thread for n milliseconds; n < 1 returns at once.
void sleepMs(int n);
// Uniform in [0, 1): an integer 0..32767 times 2^-15.
double randomUnit();
// Seed the generator with the integer part of x.
void seedRandom(double x);

// The program's own state: frame timing, the exit request, the module sizes
// and the bar colours by screen row.
struct AppState {
    double frameStart = 0;     // clockSeconds at the top of the current frame
    double readerTime = 0;     // reader animation time, 1/250 s units
    double introFrameStep = 0; // previous intro frame's seconds * 250
    double introTime = 0;      // intro animation time, 1/50 s units
    int exitRequested = 0;
    std::size_t moduleSize[5] = {};             // entries 1..4
    std::uint32_t barRowColour[3][601] = {};    // [skin 1..2][row]
};

extern AppState app;

// Fills barRowColour for both skins.
void fillBarRowColours();
