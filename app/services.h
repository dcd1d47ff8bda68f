// The program's services every subsystem may ask for: the clock, the pause,
// the random generator, and the exit request the reader raises.
#pragma once

namespace app {

// --- Asked by others --------------------------------------------------------
double clockSeconds();   // monotonic seconds with sub-millisecond resolution
void sleepMs(int n);     // pause the calling thread for n ms; n < 1 returns at once
double randomUnit();     // uniform in [0, 1): an integer 0..32767 times 2^-15
void seedRandom(double x);  // seed the generator with the integer part of x

void requestExit();      // the reader ends before its next frame
bool exitRequested();

// --- For tests and harnesses ------------------------------------------------
void clearExitRequest(); // a harness that keeps running after QUIT

}  // namespace app
