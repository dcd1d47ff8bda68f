// Any byte image as a tune: load it, run its init routine and a few frames
// (an image whose routines never return costs the instruction bound on
// every call, so few frames keep an input cheap).
// The loader must stay inside the 64 KB memory and the image, and every
// routine call ends within its instruction bound.
#include <cstddef>
#include <cstdint>

#include "sid/sid_machine.h"

using namespace sid;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::int16_t samples[882];
    resetMachine(44100);
    loadPsid(data, size);
    startSong(0);
    for (int frame = 0; frame < 8; ++frame) playFrame(samples, 882);
    return 0;
}
