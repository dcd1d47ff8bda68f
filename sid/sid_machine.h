// The emulated computer that plays one PSID tune: 64 KB of memory with the
// SID register window in it, the 6502 registers and the synthesizer state,
// all in one plain object that is cleared at every tune start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/assets.h"
#include "display/platform.h"
#include "sid/sid_synth.h"

namespace sid {

constexpr int kSampleRate = display::kSampleRate;
constexpr int kFrameSamples = kSampleRate / 50;  // one tune frame, a 50th of a second: 882

struct SidMachine {
    // Synthesizer.
    SidRegisters registers;
    SidOscillator oscillator[3];
    SidFilter filter;
    std::int32_t freqScale;
    std::int32_t cutoffScale;
    std::int32_t sampleRate;
    std::int32_t attackRate[16];
    std::int32_t decayReleaseRate[16];
    // Processor.
    std::uint8_t a, x, y, s, p;
    std::uint16_t pc;
    // Address space.
    std::uint8_t memory[65536];
    SampleChannel sampleChannel;
    std::uint8_t filterEnabled;
    std::uint16_t loadAddress, initAddress, playAddress;
    // Instrumentation: instructions executed by the last routine call, whether
    // it was cut off by the step limit, and play calls since the reset.
    std::uint32_t lastCallInstructions;
    std::uint8_t lastCallCutOff;
    std::uint32_t framesPlayed;
};

// The one machine of the program.
extern SidMachine sidMachine;

// The embedded tunes, numbered 1..12.
struct TuneTable {
    static constexpr int kTunes = 12;
    const EmbeddedBlob& operator[](int n) const { return tuneImages[n]; }
};
extern const TuneTable tuneTable;

// Memory as the processor sees it. Writes into 0xD400..0xD7FF go to the
// synthesizer and leave memory unchanged.
inline std::uint8_t readByte(std::uint16_t address) { return sidMachine.memory[address]; }
inline void writeByte(std::uint16_t address, std::uint8_t value) {
    if ((address & 0xFC00) == 0xD400)
        sidWrite(address, value);
    else
        sidMachine.memory[address] = value;
}

// Clears the machine and sets it up for a sample rate.
void resetMachine(std::int32_t rate);
// Places a PSID image in memory and takes its routine addresses. Any byte
// sequence is accepted: missing header bytes read as 0, program bytes that
// would land past 0xFFFF are dropped.
void loadPsid(const std::uint8_t* image, std::size_t count);
// The same for the tools, which read an image of 64 KiB or more whole where
// loadPsid takes its length modulo 65536, as the program does.
void loadPsidWhole(const std::uint8_t* image, std::size_t count);
// Runs the init routine with A = song.
void startSong(int song);
// One frame: the play routine, then count samples.
void playFrame(std::int16_t* destination, int count);

// Runs a tune without any device, as sid-render does: reset, load whole,
// startSong(0), then frames x playFrame(882). samples (if given) receives all
// frames' samples; playInstructions (if given) the instruction count of each
// play call. Returns the instruction count of the init call.
std::uint32_t renderTuneHeadless(const std::uint8_t* image, std::size_t count, int frames,
                                 std::vector<std::int16_t>* samples,
                                 std::vector<std::uint32_t>* playInstructions);

}  // namespace sid
