// One SID voice: its oscillator, waveform, noise generator and envelope,
// as primitives over a run of n samples. The synthesizer's block path runs
// them over a third of a frame at a time; the sample-by-sample form below
// (oscillatorStep, envelopeStep, voiceSample) is the same primitives over a
// run of one, so every rule of the voice is written once.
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

// One step of the 23-bit noise register.
inline std::uint32_t noiseStep(std::uint32_t r) { return (r << 1) | (((r >> 22) ^ (r >> 17)) & 1); }

// The phase after one sample: the test bit holds it at 0; hard sync sets it
// from the source's phase when the source wrapped on its last step (a source
// standing still never syncs).
inline std::uint32_t nextPhase(std::uint32_t phase, std::uint32_t step, bool test) {
    return test ? 0 : (phase + step) & kPhaseMask;
}
inline std::uint32_t syncedPhase(std::uint32_t phase, std::uint32_t step, std::uint32_t sourcePhase,
                                 std::uint32_t sourceStep) {
    return sourcePhase < sourceStep ? (sourcePhase * step) / sourceStep : phase;
}

// The combined waveform values (triangle with ring modulation, sawtooth,
// pulse; 0xFF when none is selected) of a run of phases, before the noise.
inline void waveformRun(const SidOscillator& o, const std::uint32_t* phases, const std::uint32_t* sourcePhases,
                        std::uint32_t* values, int n) {
    const std::uint32_t wave = o.waveform;
    const bool tri = wave & 0x10, saw = wave & 0x20, pulse = wave & 0x40;
    const bool ring = wave & 0x04;
    const std::uint32_t threshold = o.pulseThreshold;
    // Branch-free per sample: a waveform that is not selected contributes 0xFF.
    const std::uint32_t triOff = tri ? 0 : 0xFF, sawOff = saw ? 0 : 0xFF, pulseOff = pulse ? 0 : 0xFF;
    const std::uint32_t ringMask = ring ? 0xFF : 0;
    const std::int32_t limit = static_cast<std::int32_t>(threshold);  // phases and thresholds are below 2^28
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = phases[i];
        std::uint32_t t = (p >> 19) ^ (0u - ((p >> 27) & 1));
        t ^= ringMask & ((sourcePhases[i] >> 27) - 1);
        const std::uint32_t w = (p >> 20) | sawOff;
        const std::uint32_t q = (0u - static_cast<std::uint32_t>(static_cast<std::int32_t>(p) <= limit)) | pulseOff;
        values[i] = (t | triOff) & w & q & 0xFF;
    }
}

// The noise register after k single steps. Up to 17 steps at once: the
// feedback bits of those steps all come from bits 5..22 of the register
// before them, since the new bits enter at bit 0.
inline std::uint32_t noiseSteps(std::uint32_t reg, int k) {
    while (k > 0) {
        const int j = k < 17 ? k : 17;
        const std::uint32_t feedback = ((reg >> (23 - j)) ^ (reg >> (18 - j))) & ((1u << j) - 1);
        reg = (reg << j) | feedback;
        k -= j;
    }
    return reg;
}

// The noise generator over a run: one step whenever the phase enters a new
// 1/32 of its range, whatever the waveform; with noise selected its output
// masks the values.
inline void noiseRun(SidOscillator& o, const std::uint32_t* phases, std::uint32_t* values, int n) {
    const bool noise = o.waveform & 0x80;
    std::uint32_t position = o.noisePosition, reg = o.noiseRegister;
    if (noise) {
        std::uint32_t output = o.noiseOutput;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = phases[i] >> 23;
            if (p != position) {
                position = p;
                reg = noiseStep(reg);
                output = noiseBits(reg);
            }
            values[i] &= output;
        }
        o.noiseOutput = static_cast<std::uint8_t>(output);
    } else if (n > 0) {
        int steps = (phases[0] >> 23) != position;
        for (int i = 1; i < n; ++i) steps += (phases[i] >> 23) != (phases[i - 1] >> 23);
        reg = noiseSteps(reg, steps);
        if (steps > 0) o.noiseOutput = noiseBits(reg);
        position = phases[n - 1] >> 23;
    }
    o.noisePosition = position;
    o.noiseRegister = reg;
}

// The envelope levels of one voice over a run, the same steps as
// envelopeStep taken a stretch at a time: each phase moves by a constant
// step until it reaches its limit.
inline void envelopeRun(SidOscillator& o, std::int32_t* levels, int n) {
    std::int32_t level = o.level;
    std::uint8_t phase = o.envelopePhase;
    const std::int32_t target = o.sustain << 16;
    int i = 0;
    while (i < n) {
        switch (phase) {
        case Attack: {
            const std::int32_t step = o.attackStep;
            const std::int64_t room = static_cast<std::int64_t>(kFullLevel) - level;
            const std::int64_t below = room <= 0 ? 0 : step <= 0 ? n - i : (room - 1) / step;  // samples still under full level
            const int k = static_cast<int>(below < n - i ? below : n - i);
            for (int j = 0; j < k; ++j) levels[i + j] = level + (j + 1) * step;
            level += k * step;
            i += k;
            if (i < n) {
                level = kFullLevel;
                phase = Decay;
                levels[i++] = level;
            }
            break;
        }
        case Decay: {
            const std::int32_t step = o.decayStep;
            const std::int64_t room = static_cast<std::int64_t>(level) - target;
            const std::int64_t above = room <= 0 ? 0 : step <= 0 ? n - i : (room - 1) / step;  // samples still over sustain
            const int k = static_cast<int>(above < n - i ? above : n - i);
            for (int j = 0; j < k; ++j) levels[i + j] = level - (j + 1) * step;
            level -= k * step;
            i += k;
            if (i < n) {
                level = target;
                phase = Sustain;
                levels[i++] = level;
            }
            break;
        }
        case Sustain:
            if (level == target) {
                for (; i < n; ++i) levels[i] = level;
            } else {
                phase = Decay;
                levels[i++] = level;
            }
            break;
        default: {  // Release
            const std::int32_t step = o.releaseStep;
            const std::int64_t room = static_cast<std::int64_t>(level) - kReleaseFloor;
            const std::int64_t atOrAbove = room < 0 ? 0 : step <= 0 ? n - i : room / step;  // samples not yet clamped
            const int k = static_cast<int>(atOrAbove < n - i ? atOrAbove : n - i);
            for (int j = 0; j < k; ++j) levels[i + j] = level - (j + 1) * step;
            level -= k * step;
            i += k;
            if (i < n) {
                level = kReleaseFloor;
                for (; i < n; ++i) levels[i] = level;
            }
            break;
        }
        }
    }
    o.level = level;
    o.envelopePhase = phase;
}

// A waveform value at an envelope level, in mix units (-512..507).
inline std::int32_t voiceLevel(std::uint32_t wave, std::int32_t level) {
    return (static_cast<std::int32_t>(wave) - 128) * level >> 22;
}

// --- One sample: the primitives over a run of one ---------------------------

// Advances the phase (test bit, hard sync against src), steps the noise
// generator and returns the combined 8-bit waveform value.
inline std::uint32_t oscillatorStep(SidOscillator& o, const SidOscillator& src) {
    const bool test = o.waveform & 0x08;
    std::uint32_t phase = nextPhase(o.phase, o.frequencyStep, test);
    if ((o.waveform & 0x02) && src.frequencyStep != 0)
        phase = syncedPhase(phase, o.frequencyStep, src.phase, src.frequencyStep);
    o.phase = phase;
    if (test) {
        o.noisePosition = 0;
        o.noiseRegister = kNoiseSeed;
    }
    const std::uint32_t sourcePhase = src.phase;
    std::uint32_t value;
    waveformRun(o, &phase, &sourcePhase, &value, 1);
    noiseRun(o, &phase, &value, 1);
    return value;
}

// One envelope step.
inline void envelopeStep(SidOscillator& o) {
    std::int32_t level;
    envelopeRun(o, &level, 1);
}

// One voice for one sample; returns its contribution to the mix.
inline std::int32_t voiceSample(SidOscillator& o, const SidOscillator& src) {
    const std::uint32_t wave = oscillatorStep(o, src);
    envelopeStep(o);
    return voiceLevel(wave, o.level);
}

}  // namespace sid
