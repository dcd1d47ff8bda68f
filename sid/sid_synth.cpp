// The synthesizer. All wrapping 32-bit arithmetic is done on unsigned values
// and converted back, so nothing relies on signed overflow; right shifts of
// signed values are arithmetic.
#include "sid/sid_synth.h"

#include <cstring>

#include "sid/sid_machine.h"
#include "sid/sid_voice.h"

namespace sid {

const float attackSeconds[16] = {
    0.00225286069f, 0.00800995808f, 0.0157696046f, 0.0237795617f, 0.0372963659f, 0.0550684594f,
    0.0668330863f,  0.0783473998f,  0.0981219783f, 0.244554028f,  0.489108056f,  0.78247273f,
    0.977715433f,   2.93364692f,    4.88907814f,   7.82272482f};
const float decayReleaseSeconds[16] = {
    0.00891777687f, 0.0245940518f, 0.0484185889f, 0.0730116665f, 0.114512473f, 0.16907835f,
    0.205199435f,   0.240551978f,  0.301266134f,  0.750858247f,  1.50171554f,  2.40243673f,
    3.00189304f,    9.00721359f,   15.0109978f,   24.0182114f};

namespace {

constexpr std::int32_t kResonanceBase = 78643;  // 1.2 in 16.16
constexpr std::int32_t kResonanceStep = 2621;   // 0.04 in 16.16

inline std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Latches the sample channel's registers and applies the command value.
void sampleCommand(SampleChannel& c, std::uint8_t value) {
    c.repeatsLeft = c.repeatCount;
    c.position = c.startAddress;
    c.start = c.startAddress;
    c.end = c.endAddress;
    c.repeatPosition = c.repeatAddress;
    c.latchedPeriod = c.period;
    c.latchedOrder = c.order;
    if (c.latchedPeriod == 0)
        c.active = 0;  // no step can be derived from a zero period
    else if (value == 0xFD)
        c.active = 0;
    else if (value == 0xFE || value == 0xFF)
        c.active = 1;
}

inline void setLow(std::uint16_t& r, std::uint8_t v) { r = static_cast<std::uint16_t>((r & 0xFF00) | v); }
inline void setHigh(std::uint16_t& r, std::uint8_t v) { r = static_cast<std::uint16_t>((r & 0x00FF) | (v << 8)); }

// Applies the sample channel to one output sample.
inline std::int32_t sampleChannelStep(SampleChannel& c, std::int32_t s, const std::uint8_t* memory, std::int32_t rate) {
    if (!c.active || c.position >= c.end || c.position < c.start) return s;
    const std::int32_t step = kSampleChannelClock / c.latchedPeriod;
    const std::int32_t result = wrapAdd(s, c.sampleValue);
    c.accumulator = wrapAdd(c.accumulator, step);
    if (c.accumulator <= rate) return result;
    c.accumulator %= rate;
    if (c.latchedOrder == 0) {
        if (++c.nibbleIndex >= 2) {
            c.nibbleIndex = 0;
            ++c.position;
        }
    } else {
        if (--c.nibbleIndex < 0) {
            c.nibbleIndex = 1;
            ++c.position;
        }
    }
    if (c.position >= c.end && c.repeatsLeft > 0) {
        c.position = c.repeatPosition;
        --c.repeatsLeft;
    }
    const std::uint8_t byte = memory[c.position & 0xFFFF];
    const std::int32_t nibble = (c.nibbleIndex == 1 ? (byte >> 4) : byte) & 0xF;
    c.sampleValue = (nibble - 7) * 1024;
    return result;
}

}  // namespace

void resetSynth(std::int32_t rate) {
    SidMachine& m = sidMachine;
    m.sampleRate = rate;
    m.sampleChannel.accumulator = 0;
    m.freqScale = 15872000 / rate;
    m.cutoffScale = 1411200 / rate;
    for (int i = 0; i < 16; ++i) {
        m.attackRate[i] = static_cast<std::int32_t>(16777216.0 / (static_cast<double>(attackSeconds[i]) * rate));
        m.decayReleaseRate[i] =
            static_cast<std::int32_t>(16777216.0 / (static_cast<double>(decayReleaseSeconds[i]) * rate));
    }
    std::memset(&m.registers, 0, sizeof m.registers);
    std::memset(&m.oscillator, 0, sizeof m.oscillator);
    std::memset(&m.filter, 0, sizeof m.filter);
    for (SidOscillator& o : m.oscillator) o.noiseRegister = kNoiseSeed;
}

void sidWrite(std::uint16_t address, std::uint8_t value) {
    SidMachine& m = sidMachine;
    int r = address & 0x1F;
    int voice = 0;
    if (r >= 7 && r <= 13) {
        voice = 1;
        r -= 7;
    } else if (r >= 14 && r <= 20) {
        voice = 2;
        r -= 14;
    }
    SidVoiceRegisters& v = m.registers.voice[voice];
    switch (r) {
    case 0: setLow(v.frequency, value); break;
    case 1: setHigh(v.frequency, value); break;
    case 2: setLow(v.pulseWidth, value); break;
    case 3: setHigh(v.pulseWidth, value); break;
    case 4: {
        v.control = value;
        SidOscillator& o = m.oscillator[voice];
        if ((value & 0x01) == 0)
            o.envelopePhase = Release;
        else if (o.envelopePhase == Release)
            o.envelopePhase = Attack;
        break;
    }
    case 5: v.attackDecay = value; break;
    case 6: v.sustainRelease = value; break;
    case 21: m.registers.cutoffLow = value; break;
    case 22: m.registers.cutoffHigh = value; break;
    case 23: m.registers.resonanceRouting = value; break;
    case 24: m.registers.modeVolume = value; break;
    default: break;
    }
    if (address <= 0xD418) return;
    SampleChannel& c = m.sampleChannel;
    switch (address) {
    case 0xD41D: sampleCommand(c, value); break;
    case 0xD41E: setLow(c.startAddress, value); break;
    case 0xD41F: setHigh(c.startAddress, value); break;
    case 0xD43D: setLow(c.endAddress, value); break;
    case 0xD43E: setHigh(c.endAddress, value); break;
    case 0xD43F: c.repeatCount = value; break;
    case 0xD45D: setLow(c.period, value); break;
    case 0xD45E: setHigh(c.period, value); break;
    case 0xD47D: c.order = value; break;
    case 0xD47E: setLow(c.repeatAddress, value); break;
    case 0xD47F: setHigh(c.repeatAddress, value); break;
    default: break;
    }
}

namespace {

// Samples are rendered in runs: per run, first the three phases, then each
// voice's waveform, envelope and mix over the whole run, then the filter's
// state chain, then the output. Both forms are made of the voice primitives
// of sid/sid_voice.h; the sample-by-sample form (renderSamplesInterleaved)
// takes them one sample and one voice at a time.
constexpr int kChunk = 294;  // a third of a frame

// The voice sums of a run of samples: through the filter, and direct.
struct VoiceSums {
    std::int32_t filtered[kChunk];
    std::int32_t direct[kChunk];
    std::int32_t discarded[kChunk];  // voice 3 while it is off
};

inline std::int32_t* sumFor(VoiceSums& sums, const SidOscillator& o, bool heard) {
    if (!heard) return sums.discarded;
    return o.filtered ? sums.filtered : sums.direct;
}

// Every voice in every sample, in voice order: the straightforward form.
void voicesInterleaved(SidOscillator* osc, bool voice3On, VoiceSums& sums, int n) {
    std::int32_t* acc[3] = {sumFor(sums, osc[0], true), sumFor(sums, osc[1], true), sumFor(sums, osc[2], voice3On)};
    for (int i = 0; i < n; ++i) {
        acc[0][i] += voiceSample(osc[0], osc[2]);
        acc[1][i] += voiceSample(osc[1], osc[0]);
        acc[2][i] += voiceSample(osc[2], osc[1]);
    }
}

// The phases of the three voices over a run: phases[v][0] is voice v's
// phase before the run, phases[v][i + 1] its phase in sample i. With hard
// sync the voices are advanced in voice order within each sample; without
// it each phase is an arithmetic sequence of its own.
void advancePhases(SidOscillator* osc, std::uint32_t (*phases)[kChunk + 1], int n) {
    std::uint32_t p0 = osc[0].phase, p1 = osc[1].phase, p2 = osc[2].phase;
    const std::uint32_t s0 = osc[0].frequencyStep, s1 = osc[1].frequencyStep, s2 = osc[2].frequencyStep;
    const bool test0 = osc[0].waveform & 0x08, test1 = osc[1].waveform & 0x08, test2 = osc[2].waveform & 0x08;
    const bool sync0 = (osc[0].waveform & 0x02) && s2 != 0, sync1 = (osc[1].waveform & 0x02) && s0 != 0,
               sync2 = (osc[2].waveform & 0x02) && s1 != 0;
    phases[0][0] = p0;
    phases[1][0] = p1;
    phases[2][0] = p2;
    if (sync0 && sync1 && sync2) {
        // Every voice synced to the one before it: one sample at a time.
        for (int i = 0; i < n; ++i) {
            p0 = syncedPhase(nextPhase(p0, s0, test0), s0, p2, s2);  // voice 3 of the previous sample
            p1 = syncedPhase(nextPhase(p1, s1, test1), s1, p0, s0);
            p2 = syncedPhase(nextPhase(p2, s2, test2), s2, p1, s1);
            phases[0][i + 1] = p0;
            phases[1][i + 1] = p1;
            phases[2][i + 1] = p2;
        }
    } else {
        // Start at a voice without sync; each following voice's source is then
        // complete before it is needed.
        const bool synced[3] = {sync0, sync1, sync2};
        const int first = !sync0 ? 0 : !sync1 ? 1 : 2;
        for (int k = 0; k < 3; ++k) {
            const int v = (first + k) % 3;
            std::uint32_t* out = phases[v] + 1;
            const bool test = osc[v].waveform & 0x08;
            const std::uint32_t step = osc[v].frequencyStep;
            if (!synced[v]) {
                // nextPhase n times: an arithmetic sequence.
                const std::uint32_t base = test ? 0 : phases[v][0];
                const std::uint32_t inc = test ? 0 : step;
                for (int i = 0; i < n; ++i) out[i] = (base + static_cast<std::uint32_t>(i + 1) * inc) & kPhaseMask;
                continue;
            }
            const int src = (v + 2) % 3;
            // Voice 1 sees voice 3 of the previous sample, the others their source of this one.
            const std::uint32_t* source = v == 0 ? phases[2] : phases[src] + 1;
            const std::uint32_t sourceStep = osc[src].frequencyStep;
            std::uint32_t phase = phases[v][0];
            for (int i = 0; i < n; ++i) {
                phase = syncedPhase(nextPhase(phase, step, test), step, source[i], sourceStep);
                out[i] = phase;
            }
        }
    }
    for (int v = 0; v < 3; ++v) {
        osc[v].phase = phases[v][n];
        // The test bit holds the noise generator at its seed (sync is not set with it here).
        if (osc[v].waveform & 0x08) {
            osc[v].noisePosition = 0;
            osc[v].noiseRegister = kNoiseSeed;
        }
    }
}

// Waveform, noise, envelope and mix of one voice over a run, from its phases
// and its ring source's phases, with the primitives of sid/sid_voice.h.
// Kept out of line: one copy serves the three voices, which keeps render
// small enough to stay fast.
[[gnu::noinline]] void voiceRun(SidOscillator& o, const std::uint32_t* phases, const std::uint32_t* sourcePhases,
                                std::int32_t* acc, bool firstIntoSum, int n) {
    std::uint32_t values[kChunk];
    waveformRun(o, phases, sourcePhases, values, n);
    noiseRun(o, phases, values, n);
    std::int32_t levels[kChunk];
    envelopeRun(o, levels, n);
    if (firstIntoSum) {
        for (int i = 0; i < n; ++i) acc[i] = voiceLevel(values[i], levels[i]);
    } else {
        for (int i = 0; i < n; ++i) acc[i] += voiceLevel(values[i], levels[i]);
    }
}

// The phases first, then each voice over the whole run. Voice 1's ring
// source is voice 3 of the previous sample, the others' their source of the
// same sample.
void voicesBlockwise(SidOscillator* osc, bool voice3On, VoiceSums& sums, int n) {
    std::uint32_t phases[3][kChunk + 1];
    advancePhases(osc, phases, n);
    std::int32_t* acc[3] = {sumFor(sums, osc[0], true), sumFor(sums, osc[1], true), sumFor(sums, osc[2], voice3On)};
    const bool first[3] = {true, acc[1] != acc[0], acc[2] != acc[0] && acc[2] != acc[1]};
    voiceRun(osc[0], phases[0] + 1, phases[2], acc[0], first[0], n);
    voiceRun(osc[1], phases[1] + 1, phases[0] + 1, acc[1], first[1], n);
    voiceRun(osc[2], phases[2] + 1, phases[1] + 1, acc[2], first[2], n);
    // A sum that no voice went into is 0.
    for (std::int32_t* sum : {sums.filtered, sums.direct}) {
        if (sum != acc[0] && sum != acc[1] && sum != acc[2]) std::memset(sum, 0, sizeof(std::int32_t) * kChunk);
    }
}

void render(std::int16_t* destination, int count, bool interleaved) {
    SidMachine& m = sidMachine;
    const SidRegisters& reg = m.registers;

    // Register values reach the oscillators and the filter once per call.
    SidOscillator osc[3];
    std::memcpy(osc, m.oscillator, sizeof osc);
    // The test bit resets the noise generator in every sample; with sync a
    // voice can leave phase 0 again and step its noise in the same sample,
    // which only the interleaved form follows.
    bool testWithSync = false;
    for (int i = 0; i < 3; ++i) {
        const SidVoiceRegisters& v = reg.voice[i];
        SidOscillator& o = osc[i];
        o.frequencyStep = static_cast<std::uint32_t>(v.frequency) * static_cast<std::uint32_t>(m.freqScale);
        o.pulseThreshold = static_cast<std::uint32_t>(v.pulseWidth & 0xFFF) << 16;
        o.waveform = v.control;
        o.filtered = static_cast<std::uint8_t>((reg.resonanceRouting >> i) & 1);
        o.attackStep = m.attackRate[v.attackDecay >> 4];
        o.decayStep = m.decayReleaseRate[v.attackDecay & 0xF];
        o.sustain = v.sustainRelease & 0xF0;
        o.releaseStep = m.decayReleaseRate[v.sustainRelease & 0xF];
        testWithSync |= (v.control & 0x0A) == 0x0A;
    }
    SidFilter& flt = m.filter;
    std::int32_t cutoff = ((reg.cutoffLow & 7) + reg.cutoffHigh * 16) * m.cutoffScale;
    if (cutoff > 65536) cutoff = 65536;
    flt.cutoff = cutoff;
    flt.lowPass = (reg.modeVolume >> 4) & 1;
    flt.bandPass = (reg.modeVolume >> 5) & 1;
    flt.highPass = (reg.modeVolume >> 6) & 1;
    flt.voice3On = (reg.modeVolume & 0x80) ? 0 : 1;
    flt.volume = reg.modeVolume & 0xF;
    flt.resonance = (kResonanceBase - kResonanceStep * (reg.resonanceRouting >> 4)) >> 8;

    const std::int32_t cut = flt.cutoff >> 8;
    const std::int32_t resonance = flt.resonance;
    const std::int32_t volume = flt.volume;
    const bool voice3On = flt.voice3On != 0;
    const std::int32_t lowMask = flt.lowPass ? -1 : 0, bandMask = flt.bandPass ? -1 : 0,
                       highMask = flt.highPass ? -1 : 0;
    std::int32_t high = flt.high, band = flt.band, low = flt.low;
    SampleChannel& channel = m.sampleChannel;
    const std::int32_t rate = m.sampleRate;

    VoiceSums sums;
    for (int base = 0; base < count; base += kChunk) {
        const int n = count - base < kChunk ? count - base : kChunk;
        if (testWithSync || interleaved) {
            std::memset(&sums, 0, sizeof sums);
            voicesInterleaved(osc, voice3On, sums, n);
        } else {
            voicesBlockwise(osc, voice3On, sums, n);
        }

        std::int16_t* out16 = destination + base;
        // high = f x 65536 - (band >> 8) x resonance - low, band += cut x (high >> 8),
        // low += cut x (band >> 8). Since low's last step and the resonance term
        // both multiply the same band >> 8, high can be formed from the low
        // before that step and one product, which shortens the chain from band
        // to band. All of it is modulo 2^32, so the regrouping is exact. Only
        // the chain runs sample by sample; the output mix runs over the arrays.
        std::int32_t highs[kChunk], bands[kChunk], lows[kChunk];
        const std::int32_t resonancePlusCut = wrapAdd(resonance, cut);
        std::int32_t scaledBand = band >> 8;
        std::int32_t lowBefore = wrapSub(low, wrapMul(cut, scaledBand));
        for (int i = 0; i < n; ++i) {
            high = wrapSub(wrapSub(wrapMul(sums.filtered[i], 65536), lowBefore), wrapMul(scaledBand, resonancePlusCut));
            band = wrapAdd(band, wrapMul(cut, high >> 8));
            scaledBand = band >> 8;
            lowBefore = low;
            low = wrapAdd(low, wrapMul(cut, scaledBand));
            highs[i] = high;
            bands[i] = band;
            lows[i] = low;
        }
        std::int32_t* mixed = sums.discarded;  // free again once the voices are summed
        for (int i = 0; i < n; ++i) {
            const std::int32_t out =
                wrapAdd(wrapAdd((lows[i] >> 16) & lowMask, (bands[i] >> 16) & bandMask), (highs[i] >> 16) & highMask);
            mixed[i] = wrapMul(wrapAdd(sums.direct[i], out), volume);
        }
        if (channel.active) {
            for (int i = 0; i < n; ++i) mixed[i] = sampleChannelStep(channel, mixed[i], m.memory, rate);
        }
        // The output saturates; a wrap would be a loud click.
        for (int i = 0; i < n; ++i) {
            const std::int32_t sample = mixed[i];
            out16[i] = static_cast<std::int16_t>(sample > 32767 ? 32767 : sample < -32768 ? -32768 : sample);
        }
    }

    std::memcpy(m.oscillator, osc, sizeof osc);
    flt.high = high;
    flt.band = band;
    flt.low = low;
}

}  // namespace

void renderSamples(std::int16_t* destination, int count) { render(destination, count, false); }

void renderSamplesInterleaved(std::int16_t* destination, int count) { render(destination, count, true); }

}  // namespace sid
