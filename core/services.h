// The program's services every subsystem may ask for: the clock, the pause,
// the random generator, the presentation of a frame, and the exit request.
#pragma once

#include <cstdint>

#include "core/screen.h"

namespace core {

// --- What the services stand on --------------------------------------------
// The outside world's clock, pause and presentation. The platform in use
// (display::Platform, the one seam to the outside world) is the host: it is
// installed here when it is installed.
class Host {
public:
    virtual double clockSeconds() = 0;
    virtual void sleepMs(int ms) = 0;
    virtual bool presentFrame(const std::uint32_t* frame) = 0;  // false: the program is asked to end

protected:
    ~Host() = default;
};
void setHost(Host* host);
Host& host();  // the host installed; none installed ends the program with a message

// --- Asked by others --------------------------------------------------------
double clockSeconds();   // monotonic seconds with sub-millisecond resolution
void sleepMs(int n);     // pause the calling thread for n ms; n < 1 returns at once
double randomUnit();     // uniform in [0, 1): an integer 0..32767 times 2^-15
void seedRandom(double x);  // seed the generator with the integer part of x

// Shows the frame on the platform (which also takes in the input that came
// meanwhile); every loop presents through here, once a frame. When the
// platform asks the program to end (a window's close command), the exit is
// requested.
void present(const ScreenBuffer& frame);

// The run ends: every loop (the intro's, its fades, the wipes, the reader's)
// leaves before its next frame, and nothing after it starts.
void requestExit();
bool exitRequested();

// --- For tests and harnesses ------------------------------------------------
void clearExitRequest(); // a harness that keeps running after QUIT

}  // namespace core
