// The SID synthesizer: three voices (oscillator, waveforms, sync, ring
// modulation, envelope), the multi-mode filter, the volume, and a 4-bit
// sample channel reached through extra registers in the SID window.
//
// Everything per sample is integer fixed point; floating point is used only
// at reset to build the envelope step tables. All state lives in the
// SidMachine (sid/sid_machine.h) and is touched only by the thread that runs
// playFrame.
#pragma once

#include <cstdint>

namespace sid {

// What the tune wrote for one voice.
struct SidVoiceRegisters {
    std::uint16_t frequency;      // +0 low, +1 high
    std::uint16_t pulseWidth;     // +2 low, +3 high; low 12 bits used
    std::uint8_t control;         // +4: gate, sync, ring, test, tri, saw, pulse, noise
    std::uint8_t attackDecay;     // +5
    std::uint8_t sustainRelease;  // +6
};

// The register image: three voices and the filter/volume registers.
struct SidRegisters {
    SidVoiceRegisters voice[3];
    std::uint8_t cutoffLow;         // 0x15, bits 0..2
    std::uint8_t cutoffHigh;        // 0x16
    std::uint8_t resonanceRouting;  // 0x17: resonance in bits 4..7, routing bits 0..2
    std::uint8_t modeVolume;        // 0x18: volume 0..3, LP 4, BP 5, HP 6, voice 3 off 7
};

enum EnvelopePhase : std::uint8_t { Attack = 0, Decay = 1, Sustain = 2, Release = 3 };

struct SidOscillator {
    std::uint32_t frequencyStep;   // frequency register x freqScale
    std::uint32_t pulseThreshold;  // (pulse width AND 0xFFF) << 16
    std::uint8_t waveform;         // copy of the control register
    std::uint8_t filtered;         // routed through the filter
    std::int32_t attackStep;
    std::int32_t decayStep;
    std::int32_t sustain;          // sustain/release AND 0xF0
    std::int32_t releaseStep;
    std::uint32_t phase;           // 28-bit accumulator
    std::int32_t level;            // 0..16777215
    std::uint8_t envelopePhase;    // EnvelopePhase
    std::uint32_t noisePosition;   // phase >> 23 at the last noise step
    std::uint32_t noiseRegister;
    std::uint8_t noiseOutput;
};

struct SidFilter {
    std::int32_t cutoff;  // 16.16, 0..65536
    std::uint8_t lowPass, bandPass, highPass, voice3On;
    std::int32_t volume;  // 0..15
    std::int32_t resonance;
    std::int32_t high, band, low;  // running state, 16.16
};

struct SampleChannel {
    // Registers as written by the tune.
    std::uint16_t period;
    std::uint8_t order;
    std::uint16_t startAddress;
    std::uint16_t endAddress;
    std::uint8_t repeatCount;
    std::uint16_t repeatAddress;
    // Latched by the start command.
    std::uint8_t active;
    std::uint32_t position;
    std::uint16_t start;
    std::uint16_t end;
    std::uint16_t repeatPosition;
    std::uint16_t latchedPeriod;
    std::uint8_t repeatsLeft;
    std::uint8_t latchedOrder;
    // Running state.
    std::int32_t accumulator;
    std::int32_t nibbleIndex;  // 0 or 1
    // The current sample in output units; survives a machine reset.
    std::int32_t sampleValue;
};

// Clock of the emulated computer, used by the sample channel.
constexpr std::int32_t kSampleChannelClock = 985248;

// Envelope full-scale times per nibble (seconds).
extern const float attackSeconds[16];
extern const float decayReleaseSeconds[16];

// Sets the synthesizer up for a sample rate; the machine is zero-filled.
void resetSynth(std::int32_t rate);
// A processor write to 0xD400..0xD7FF.
void sidWrite(std::uint16_t address, std::uint8_t value);
// Renders count samples from the current register image.
void renderSamples(std::int16_t* destination, int count);
// The same samples, computed voice after voice within every sample (the form
// renderSamples itself uses when hard sync couples the voices).
void renderSamplesInterleaved(std::int16_t* destination, int count);

}  // namespace sid
