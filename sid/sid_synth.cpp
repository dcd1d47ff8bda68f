// The synthesizer. All wrapping 32-bit arithmetic is done on unsigned values
// and converted back, so nothing relies on signed overflow; right shifts of
// signed values are arithmetic.
#include "sid/sid_synth.h"

#include <cstring>

#include "sid/sid_machine.h"
#include "sid/sid_voice.h"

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

void renderSamples(std::int16_t* destination, int count) {
    SidMachine& m = sidMachine;
    const SidRegisters& reg = m.registers;

    // Register values reach the oscillators and the filter once per call.
    SidOscillator osc[3];
    std::memcpy(osc, m.oscillator, sizeof osc);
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
    const bool lowPass = flt.lowPass, bandPass = flt.bandPass, highPass = flt.highPass;
    std::int32_t high = flt.high, band = flt.band, low = flt.low;
    SampleChannel& channel = m.sampleChannel;
    const std::int32_t rate = m.sampleRate;

    for (int n = 0; n < count; ++n) {
        std::int32_t f = 0, d = 0;
        const std::int32_t v1 = voiceSample(osc[0], osc[2]);
        const std::int32_t v2 = voiceSample(osc[1], osc[0]);
        const std::int32_t v3 = voiceSample(osc[2], osc[1]);  // computed even when off: it drives sync and ring
        (osc[0].filtered ? f : d) += v1;
        (osc[1].filtered ? f : d) += v2;
        if (voice3On) (osc[2].filtered ? f : d) += v3;

        high = wrapSub(wrapSub(wrapMul(f, 65536), wrapMul(band >> 8, resonance)), low);
        band = wrapAdd(band, wrapMul(cut, high >> 8));
        low = wrapAdd(low, wrapMul(cut, band >> 8));
        std::int32_t out = 0;
        if (lowPass) out = wrapAdd(out, low >> 16);
        if (bandPass) out = wrapAdd(out, band >> 16);
        if (highPass) out = wrapAdd(out, high >> 16);
        std::int32_t sample = wrapMul(wrapAdd(d, out), volume);
        sample = sampleChannelStep(channel, sample, m.memory, rate);
        // The output saturates; a wrap would be a loud click.
        if (sample > 32767) sample = 32767;
        if (sample < -32768) sample = -32768;
        destination[n] = static_cast<std::int16_t>(sample);
    }

    std::memcpy(m.oscillator, osc, sizeof osc);
    flt.high = high;
    flt.band = band;
    flt.low = low;
}
