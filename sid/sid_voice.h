// One voice for one sample: oscillator and waveform, then the envelope.
// Inline, since it is the innermost loop of the synthesizer.
#pragma once

#include <cstdint>

#include "sid/sid_synth.h"

namespace sid {

constexpr std::int32_t kFullLevel = 16777215;
constexpr std::int32_t kReleaseFloor = 262144;
constexpr std::uint32_t kPhaseMask = 0x0FFFFFFF;
constexpr std::uint32_t kNoiseSeed = 16777215;

// The 8-bit noise output: register bits 22, 20, 16, 13, 11, 7, 4, 2 as
// output bits 7 down to 0.
inline std::uint8_t noiseBits(std::uint32_t n) {
    return static_cast<std::uint8_t>(((n >> 15) & 0x80) | ((n >> 14) & 0x40) | ((n >> 11) & 0x20) |
                                     ((n >> 9) & 0x10) | ((n >> 8) & 0x08) | ((n >> 5) & 0x04) |
                                     ((n >> 3) & 0x02) | ((n >> 2) & 0x01));
}

// Advances the phase (test bit, hard sync against src), steps the noise
// generator and returns the combined 8-bit waveform value.
inline std::uint32_t oscillatorStep(SidOscillator& o, const SidOscillator& src) {
    o.phase = (o.phase + o.frequencyStep) & kPhaseMask;
    const std::uint8_t wave = o.waveform;
    if (wave & 0x08) {
        o.phase = 0;
        o.noisePosition = 0;
        o.noiseRegister = kNoiseSeed;
    }
    // The source wrapped on its last step; a source standing still never syncs.
    if ((wave & 0x02) && src.frequencyStep != 0 && src.phase < src.frequencyStep)
        o.phase = (src.phase * o.frequencyStep) / src.frequencyStep;

    const std::uint32_t phase = o.phase;
    // The noise generator runs whatever the waveform, one step at most.
    const std::uint32_t position = phase >> 23;
    if (position != o.noisePosition) {
        o.noisePosition = position;
        const std::uint32_t r = o.noiseRegister;
        const std::uint32_t n = (r << 1) | (((r >> 22) ^ (r >> 17)) & 1);
        o.noiseRegister = n;
        o.noiseOutput = noiseBits(n);
    }

    std::uint32_t out = 0xFF;  // no waveform selected
    if (wave & 0xF0) {
        if (wave & 0x10) {
            std::uint32_t t = (phase >> 19) & 0xFF;
            if (phase & 0x08000000) t ^= 0xFF;
            if ((wave & 0x04) && src.phase < 0x08000000) t ^= 0xFF;  // ring modulation
            out = t;
        }
        if (wave & 0x20) out &= (phase >> 20) & 0xFF;
        if ((wave & 0x40) && phase > o.pulseThreshold) out = 0;
        if (wave & 0x80) out &= o.noiseOutput;
    }
    return out;
}

// One envelope step.
inline void envelopeStep(SidOscillator& o) {
    switch (o.envelopePhase) {
    case Attack:
        o.level += o.attackStep;
        if (o.level >= kFullLevel) {
            o.level = kFullLevel;
            o.envelopePhase = Decay;
        }
        break;
    case Decay: {
        o.level -= o.decayStep;
        const std::int32_t target = o.sustain << 16;
        if (o.level <= target) {
            o.level = target;
            o.envelopePhase = Sustain;
        }
        break;
    }
    case Sustain:
        // A changed sustain register moves the level on the next sample.
        if (o.level != (o.sustain << 16)) o.envelopePhase = Decay;
        break;
    default:  // Release: never below the floor, so a released voice stays faintly audible
        o.level -= o.releaseStep;
        if (o.level < kReleaseFloor) o.level = kReleaseFloor;
        break;
    }
}

// A waveform value at an envelope level, in mix units (-512..507).
inline std::int32_t voiceLevel(std::uint32_t wave, std::int32_t level) {
    return (static_cast<std::int32_t>(wave) - 128) * level >> 22;
}

// One voice for one sample; returns its contribution to the mix.
inline std::int32_t voiceSample(SidOscillator& o, const SidOscillator& src) {
    const std::uint32_t wave = oscillatorStep(o, src);
    envelopeStep(o);
    return voiceLevel(wave, o.level);
}

}  // namespace sid
