// The synthesizer: rate tables, register decoding, waveforms, sync, ring,
// test bit, noise, envelopes, mix, filter, saturation and the sample channel.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "sid/sid_machine.h"
#include "sid/sid_synth.h"
#include "sid/sid_voice.h"

using namespace sid;

namespace {

// Checks the synthesizer at two levels. Some tests hand a local SidOscillator to the step
// functions. Others write registers of the one global machine, call the renderer and compare
// samples or decoded fields. Control writes act on the envelope phase at once, while the other
// voice, filter and volume registers are decoded when rendering starts, so those tests write,
// render and then look. State lives on in the global machine between tests, which is why the
// fixture resets it to 44100 before each of its tests. Towards the end, two renderer forms are
// compared with each other, and the filter with a model written out here.
class Synth : public ::testing::Test {
protected:
    SidMachine& m = sidMachine;
    void SetUp() override { resetMachine(44100); }
    void reg(int r, std::uint8_t v) { sidWrite(static_cast<std::uint16_t>(0xD400 + r), v); }
    // Rendering even one sample decodes the registers, so render(1) serves in many tests just to
    // make earlier register writes take effect. It also advances envelopes, phases and the filter
    // by a sample.
    std::vector<std::int16_t> render(int n) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(n));
        renderSamples(out.data(), n);
        return out;
    }
    // Voice i at full level, decaying by 15 a sample towards sustain 0.
    void fullLevel(int i) {
        // Attack 0, decay 15, sustain and release 0. Level and phase are then set by hand, without
        // a gate write. A control write that follows must have bit 0 set, or it turns Decay into
        // Release. With control still 0 no waveform is selected, which yields 0xFF, so such a
        // voice contributes a steady 507.
        reg(7 * i + 5, 0x0F);
        reg(7 * i + 6, 0x00);
        m.oscillator[i].level = kFullLevel;
        m.oscillator[i].envelopePhase = Decay;
    }
};

// Rates are level units added or taken away per sample, so they hold for 44100 only. Nibble 0 is
// the fastest: an attack of 168867 a sample fills the range in 100 samples, while nibble 15 moves
// by 48.
TEST_F(Synth, EnvelopeRatesAt44100) {
    const std::int32_t attack[16] = {168867, 47495, 24124, 15998, 10200, 6908, 5692, 4855,
                                     3877,   1555,  777,   486,   389,   129,  77,   48};
    const std::int32_t decay[16] = {42660, 15468, 7857, 5210, 3322, 2250, 1853, 1581,
                                    1262,  506,   253,  158,  126,  42,   25,   15};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.attackRate[i], attack[i]) << i;
        EXPECT_EQ(m.decayReleaseRate[i], decay[i]) << i;
    }
}

// The scales shrink as the rate grows, so that a register value keeps its pitch and cutoff: at
// half of 44100 the frequency scale goes from 359 to 719 and the cutoff scale from 32 to 64. The
// loop leaves the global machine at 96000, which does not disturb the fixture tests because they
// reset it first.
TEST(SynthScales, DependOnTheRate) {
    struct Case {
        std::int32_t rate, freqScale, cutoffScale;
    };
    for (Case c : {Case{44100, 359, 32}, Case{48000, 330, 29}, Case{22050, 719, 64}, Case{96000, 165, 14}}) {
        resetMachine(c.rate);
        EXPECT_EQ(sidMachine.sampleRate, c.rate);
        EXPECT_EQ(sidMachine.freqScale, c.freqScale) << c.rate;
        EXPECT_EQ(sidMachine.cutoffScale, c.cutoffScale) << c.rate;
    }
}

TEST_F(Synth, ResetState) {
    EXPECT_EQ(m.filterEnabled, 1);
    for (const SidOscillator& o : m.oscillator) {
        EXPECT_EQ(o.noiseRegister, kNoiseSeed);
        EXPECT_EQ(o.envelopePhase, Attack);
        EXPECT_EQ(o.level, 0);
    }
}

// The upper nibble of 0x17 lowers the factor in steps of about 10. It equals (78643 - 2621 * n) >>
// 8, the same formula the filter model near the end uses: n = 0 gives 307 and n = 15 gives 39328
// >> 8 = 153.
TEST_F(Synth, ResonancePerNibble) {
    const std::int32_t expected[16] = {307, 296, 286, 276, 266, 256, 245, 235,
                                       225, 215, 204, 194, 184, 174, 163, 153};
    for (int n = 0; n < 16; ++n) {
        reg(0x17, static_cast<std::uint8_t>(n << 4));
        render(1);
        EXPECT_EQ(m.filter.resonance, expected[n]) << n;
    }
}

TEST_F(Synth, CutoffFromTheElevenBitRegisterPairAndClamped) {
    struct Case {
        std::uint8_t low, high;
        std::int32_t cutoff;
    };
    // The value is ((low & 7) + high * 16) * 32, limited to 65536. Low 0xF8 has none of the three
    // counted bits and gives 0. High 0x7F gives 2032 * 32 = 65024, high 0x80 lands exactly on the
    // limit, and 7 with 0xFF would be 130784 without it.
    for (Case c : {Case{0, 0, 0}, Case{7, 0, 224}, Case{0xF8, 0, 0}, Case{0, 1, 512}, Case{0, 0x7F, 65024},
                   Case{0, 0x80, 65536}, Case{7, 0xFF, 65536}}) {
        reg(0x15, c.low);
        reg(0x16, c.high);
        render(1);
        EXPECT_EQ(m.filter.cutoff, c.cutoff) << int(c.low) << " " << int(c.high);
    }
}

TEST_F(Synth, ModeAndVolumeDecoding) {
    struct Case {
        std::uint8_t value;
        int lp, bp, hp, v3, volume;
    };
    // Bits 4, 5 and 6 select low, band and high pass and may be combined, as in 0xF1. Bit 7 works
    // the other way round: set, it turns voice 3 off, so 0x8F expects 0 for it. The low nibble is
    // the volume.
    for (Case c : {Case{0x00, 0, 0, 0, 1, 0}, Case{0x1F, 1, 0, 0, 1, 15}, Case{0x25, 0, 1, 0, 1, 5},
                   Case{0x4A, 0, 0, 1, 1, 10}, Case{0x8F, 0, 0, 0, 0, 15}, Case{0xF1, 1, 1, 1, 0, 1}}) {
        reg(0x18, c.value);
        render(1);
        EXPECT_EQ(m.filter.lowPass, c.lp);
        EXPECT_EQ(m.filter.bandPass, c.bp);
        EXPECT_EQ(m.filter.highPass, c.hp);
        EXPECT_EQ(m.filter.voice3On, c.v3);
        EXPECT_EQ(m.filter.volume, c.volume);
    }
}

TEST_F(Synth, VoiceRegistersReachTheOscillatorsOncePerCall) {
    reg(0x00, 0xD6);
    reg(0x01, 0x1C);
    reg(0x09, 0x34);
    reg(0x0A, 0xF8);  // pulse width: only the low 12 bits count
    reg(0x13, 0x9A);
    reg(0x14, 0x5C);
    reg(0x17, 0x05);
    EXPECT_EQ(m.oscillator[0].frequencyStep, 0u);  // not before the next call
    render(1);
    // Register value 0x1CD6 is 7382, and 7382 * 359 = 2650138, with 359 the frequency scale at
    // 44100.
    EXPECT_EQ(m.oscillator[0].frequencyStep, 2650138u);
    EXPECT_EQ(m.oscillator[1].pulseThreshold, 0x834u << 16);
    EXPECT_EQ(m.oscillator[2].attackStep, m.attackRate[9]);
    EXPECT_EQ(m.oscillator[2].decayStep, m.decayReleaseRate[10]);
    // The sustain nibble stays in the upper half of a byte, so 0x5C gives 0x50 for sustain and
    // index 12 for release. Shifted left by 16, that byte is the level at which decay stops.
    EXPECT_EQ(m.oscillator[2].sustain, 0x50);
    EXPECT_EQ(m.oscillator[2].releaseStep, m.decayReleaseRate[12]);
    // Bits 0 to 2 of 0x17 route voices 1 to 3 into the filter, so 0x05 takes the first and the
    // third.
    EXPECT_EQ(m.oscillator[0].filtered, 1);
    EXPECT_EQ(m.oscillator[1].filtered, 0);
    EXPECT_EQ(m.oscillator[2].filtered, 1);
}

// Only the low five bits of the address pick the register: 0xD7F8 & 0x1F is 0x18 and 0xD5EE & 0x1F
// is 0x0E. Offsets 25 to 31 hold no voice, filter or volume register, so writing them must leave
// the whole register block as it was.
TEST_F(Synth, RegistersRepeatEvery32BytesThroughTheWindow) {
    sidWrite(0xD420, 0x12);  // voice 1 frequency low
    sidWrite(0xD7F8, 0x3C);  // mode/volume
    sidWrite(0xD5EE, 0x77);  // 0x0E: voice 3 frequency low
    EXPECT_EQ(m.registers.voice[0].frequency, 0x12);
    EXPECT_EQ(m.registers.modeVolume, 0x3C);
    EXPECT_EQ(m.registers.voice[2].frequency, 0x77);
    SidRegisters before = m.registers;
    for (int r = 25; r < 32; ++r) sidWrite(static_cast<std::uint16_t>(0xD600 + r), 0xFF);
    EXPECT_EQ(std::memcmp(&before, &m.registers, sizeof before), 0);
}

TEST_F(Synth, PhaseWrapsAbout101SamplesApart) {
    SidOscillator o{};
    SidOscillator src{};
    o.frequencyStep = 0x1CD6 * 359u;
    int wraps = 0;
    std::uint32_t last = 0;
    for (int i = 0; i < 1013; ++i) {
        oscillatorStep(o, src);
        if (o.phase < last) ++wraps;
        last = o.phase;
        ASSERT_LT(o.phase, 1u << 28);
    }
    EXPECT_EQ(wraps, 10);
}

// Waveform values at fixed phases (frequency 0 keeps the phase).
struct WaveCase {
    std::uint8_t waveform;
    std::uint32_t phase;
    // In phase units, so a 12-bit pulse width is shifted left by 16 before the comparison.
    std::uint32_t threshold;
    std::uint32_t expected;
};
// The triangle takes phase >> 19 and inverts it in the upper half; the sawtooth takes phase >> 20.
// Selected waveforms are combined with AND: phase 0x03300000 gives triangle 0x66 and sawtooth
// 0x33, together 0x22. The pulse comparison includes the threshold itself, so width 0 is still
// high at phase 0.
const WaveCase kWaves[] = {
    {0x00, 0x01234567, 0, 0xFF},           // nothing selected
    {0x40, 0x08000000, 0x08000000, 0xFF},  // pulse width 0x800: high up to the threshold
    {0x40, 0x08000001, 0x08000000, 0x00},
    {0x40, 0x00000000, 0x00000000, 0xFF},
    {0x10, 0x00080000, 0, 0x01},  // triangle rising
    {0x10, 0x07F80000, 0, 0xFF},
    {0x10, 0x08000000, 0, 0xFF},  // and falling
    {0x10, 0x0FF80000, 0, 0x00},
    {0x20, 0x00100000, 0, 0x01},  // sawtooth
    {0x20, 0x0FF00000, 0, 0xFF},
    {0x30, 0x03300000, 0, 0x66 & 0x33},  // triangle AND sawtooth
    {0x60, 0x0A500000, 0x0FFF0000, 0xA5},
    {0x60, 0x0A500000, 0x00000000, 0x00},
};

class Waveform : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Waveform, Value) {
    const WaveCase& c = GetParam();
    SidOscillator o{};
    SidOscillator src{};
    o.waveform = c.waveform;
    o.phase = c.phase;
    o.pulseThreshold = c.threshold;
    EXPECT_EQ(oscillatorStep(o, src), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Table, Waveform, ::testing::ValuesIn(kWaves));

// With bit 3 set the phase is forced to 0, and the outputs follow from that: triangle and sawtooth
// give 0x00, while the pulse gives 0xFF because 0 is not above threshold 0. The first case starts
// from a changed noise register and position; the later ones show that the state stays put
// although the frequency step is not 0.
TEST(Oscillator, TestBitHoldsThePhaseAndReseedsTheNoise) {
    SidOscillator o{};
    SidOscillator src{};
    o.frequencyStep = 1u << 23;
    o.noiseRegister = 0x1234;
    o.noisePosition = 7;
    struct Case {
        std::uint8_t waveform;
        std::uint32_t expected;
    };
    for (Case c : {Case{0x18, 0x00}, Case{0x28, 0x00}, Case{0x48, 0xFF}}) {
        o.waveform = c.waveform;
        EXPECT_EQ(oscillatorStep(o, src), c.expected) << int(c.waveform);
        EXPECT_EQ(o.phase, 0u);
        EXPECT_EQ(o.noiseRegister, kNoiseSeed);
        EXPECT_EQ(o.noisePosition, 0u);
    }
    // Cleared: the noise restarts from the seed.
    o.waveform = 0x80;
    // One step moves the phase to 1 << 23, which is noise position 1 instead of 0, so the register
    // shifts once. Bits 22 and 17 of the seed are equal, hence the 0 that is fed in.
    oscillatorStep(o, src);
    EXPECT_EQ(o.phase, 1u << 23);
    EXPECT_EQ(o.noiseRegister, (kNoiseSeed << 1) | 0u);
}

TEST(Oscillator, HardSync) {
    struct Case {
        std::uint32_t srcPhase, srcStep, ownStep, startPhase, expected;
    };
    // A source phase below the source step means the source has just wrapped. The synced phase is
    // then srcPhase * ownStep / srcStep, for example 100 * 3000 / 1000 = 300, whatever the phase
    // was before. With a step of 0 the phase cannot be below it, so no division by zero takes
    // place.
    const Case cases[] = {
        {100, 1000, 3000, 5000, 300},                // source wrapped: phase scaled to the source's
        {999, 1000, 3000, 5000, 2997},
        {1000, 1000, 3000, 5000, 8000},              // not wrapped: ordinary step
        {0, 0, 3000, 5000, 8000},                    // a source standing still never syncs
        {0x00100000, 0x00200000, 0x0FFFFFFF, 0, 0},  // the product wraps modulo 2^32
    };
    for (const Case& c : cases) {
        SidOscillator o{};
        SidOscillator src{};
        src.phase = c.srcPhase;
        src.frequencyStep = c.srcStep;
        o.frequencyStep = c.ownStep;
        o.phase = c.startPhase;
        o.waveform = 0x02;
        oscillatorStep(o, src);
        std::uint32_t expected = c.expected;
        // Unsigned 32-bit arithmetic drops the upper bits of the product before dividing.
        // 0x00100000 * 0x0FFFFFFF leaves 0xFFF00000, and divided by 0x00200000 that is 0x7FF. A
        // 64-bit product in the synthesizer would give a different phase.
        if (c.ownStep == 0x0FFFFFFF) expected = (c.srcPhase * c.ownStep) / c.srcStep;
        EXPECT_EQ(o.phase, expected) << c.srcPhase << " " << c.srcStep;
    }
}

TEST(Oscillator, RingModulationInvertsTheTriangleWhileTheSourceIsInItsFirstHalf) {
    struct Case {
        std::uint32_t srcPhase;
        std::uint8_t waveform;
        std::uint32_t expected;
    };
    // Own phase 0x00080000 is triangle value 0x01, so inversion shows as 0xFE. The source's first
    // half ends just below 0x08000000. Without bit 2 nothing is inverted, even with the source at
    // 0.
    for (Case c : {Case{0x00000000, 0x14, 0xFE}, Case{0x07FFFFFF, 0x14, 0xFE}, Case{0x08000000, 0x14, 0x01},
                   Case{0x00000000, 0x10, 0x01}, Case{0x00000000, 0x24, 0x01}}) {
        SidOscillator o{};
        SidOscillator src{};
        o.phase = 0x00080000;
        o.waveform = c.waveform;
        src.phase = c.srcPhase;
        // At 0x00080000 the sawtooth would still be 0; twice that phase makes it 1.
        if (c.waveform == 0x24) o.phase = 0x00100000;  // ring touches only the triangle
        EXPECT_EQ(oscillatorStep(o, src), c.expected) << std::hex << c.srcPhase << " " << int(c.waveform);
    }
}

// A bit-by-bit model of the noise shift register.
std::uint8_t referenceNoise(std::uint32_t& reg) {
    // Both feedback bits are read before the shift. The register is not cut to 23 bits afterwards;
    // what moves above bit 22 only travels further up and reaches neither the feedback nor the
    // output.
    std::uint32_t bit22 = (reg >> 22) & 1, bit17 = (reg >> 17) & 1;
    reg = (reg << 1) | (bit22 ^ bit17);
    // Ordered from the top output bit down: bit 22 becomes bit 7 and bit 2 becomes bit 0. They are
    // read after the shift.
    const unsigned taps[8] = {22, 20, 16, 13, 11, 7, 4, 2};
    std::uint32_t out = 0;
    for (unsigned tap : taps) out = (out << 1 | ((reg >> tap) & 1)) & 0xFF;
    return static_cast<std::uint8_t>(out);
}

TEST(Oscillator, NoiseStepsOncePerPhasePosition) {
    SidOscillator o{};
    SidOscillator src{};
    o.noiseRegister = kNoiseSeed;
    o.waveform = 0x80;
    o.frequencyStep = 1u << 23;  // one position per sample
    std::uint32_t ref = kNoiseSeed;
    int distinct = 0;
    // Outside the range of a byte, so the first value counts as a change.
    std::uint32_t previous = 0x100;
    for (int i = 0; i < 500; ++i) {
        std::uint32_t value = oscillatorStep(o, src);
        EXPECT_EQ(value, referenceNoise(ref)) << i;
        if (value != previous) ++distinct;
        previous = value;
    }
    EXPECT_GT(distinct, 100);

    // Several positions in one sample: still one step.
    std::uint32_t before = o.noiseRegister;
    // Three positions pass between two samples, but the register shifts once per call that sees a
    // changed position, not once per position.
    o.frequencyStep = 3u << 23;
    oscillatorStep(o, src);
    std::uint32_t expect = before;
    referenceNoise(expect);
    EXPECT_EQ(o.noiseRegister, expect);

    // No position change: the output holds.
    o.frequencyStep = 1;
    std::uint8_t held = o.noiseOutput;
    std::uint32_t reg = o.noiseRegister;
    EXPECT_EQ(oscillatorStep(o, src), held);
    EXPECT_EQ(o.noiseRegister, reg);
}

// After 99 samples the level is 16717833, still short of full. The hundredth step would overshoot,
// so it is cut to kFullLevel and the phase turns to Decay in the same call. Decay takes its first
// 15 off in the next call.
TEST(Envelope, AttackNibbleZeroReachesFullLevelAfter100Samples) {
    SidOscillator o{};
    o.attackStep = 168867;
    o.decayStep = 15;
    for (int i = 1; i <= 99; ++i) {
        envelopeStep(o);
        EXPECT_EQ(o.level, 168867 * i);
        EXPECT_EQ(o.envelopePhase, Attack);
    }
    envelopeStep(o);
    EXPECT_EQ(o.level, kFullLevel);
    EXPECT_EQ(o.envelopePhase, Decay);
    envelopeStep(o);
    EXPECT_EQ(o.level, kFullLevel - 15);
}

TEST(Envelope, Limits) {
    struct Case {
        const char* name;
        std::uint8_t phase;
        std::int32_t level, step, sustain;
        int samples;
        std::int32_t expectLevel;
        std::uint8_t expectPhase;
    };
    // Release never ends below 262144, and a level already under that floor is raised to it. Decay
    // ends at sustain << 16, so 0xF0 gives 15728640. In Sustain a level below the target is set to
    // it at once. A level above it goes back to Decay: of the two samples in the last row one
    // changes the phase and the other takes off 1000.
    const Case cases[] = {
        {"release stops at the floor", Release, kFullLevel, 42660, 0, 400, 262144, Release},
        {"release from 0 jumps to the floor", Release, 0, 15, 0, 1, 262144, Release},
        {"decay stops at sustain 0xF", Decay, kFullLevel, 42660, 0xF0, 100, 15728640, Sustain},
        {"decay stops at sustain 0", Decay, kFullLevel, 42660, 0x00, 400, 0, Sustain},
        {"raised sustain lifts the level at once", Sustain, 0x100000, 15, 0x80, 2, 0x80 << 16, Sustain},
        {"lowered sustain decays gradually", Sustain, 0x800000, 1000, 0x70, 2, 0x800000 - 1000, Decay},
    };
    for (const Case& c : cases) {
        SidOscillator o{};
        o.envelopePhase = c.phase;
        o.level = c.level;
        // One step column serves both rates; the phase decides which of them is used.
        o.decayStep = o.releaseStep = c.step;
        o.sustain = c.sustain;
        for (int i = 0; i < c.samples; ++i) envelopeStep(o);
        EXPECT_EQ(o.level, c.expectLevel) << c.name;
        EXPECT_EQ(o.envelopePhase, c.expectPhase) << c.name;
    }
}

TEST_F(Synth, GateWritesChangeThePhaseAtOnceAndKeepTheLevel) {
    struct Case {
        std::uint8_t phase, control, expected;
    };
    // Bit 0 of the control value is the gate. Cleared, it leads to Release from any phase. Set, it
    // starts Attack from Release only, so rewriting a control value with the gate still on does
    // not restart the envelope.
    const Case cases[] = {
        {Attack, 0x20, Release}, {Decay, 0x40, Release},   {Sustain, 0x00, Release}, {Release, 0x10, Release},
        {Release, 0x21, Attack}, {Decay, 0x21, Decay},     {Sustain, 0x11, Sustain}, {Attack, 0x01, Attack},
    };
    for (const Case& c : cases) {
        for (int voice = 0; voice < 3; ++voice) {
            m.oscillator[voice].envelopePhase = c.phase;
            m.oscillator[voice].level = 0x345678;
            reg(7 * voice + 4, c.control);
            // Checked without rendering: the write itself moves the envelope.
            EXPECT_EQ(m.oscillator[voice].envelopePhase, c.expected) << int(c.phase) << " " << int(c.control);
            EXPECT_EQ(m.oscillator[voice].level, 0x345678);
            EXPECT_EQ(m.registers.voice[voice].control, c.control);
        }
    }
}

// The waveform is centred on 0x80. 0xFF lies 127 steps above it and 0x00 lies 128 below, hence 507
// against -512. At the release floor a voice still gives 7, so a released voice does not fall
// completely silent.
TEST(Mix, VoiceLevels) {
    EXPECT_EQ(voiceLevel(0xFF, kFullLevel), 507);
    EXPECT_EQ(voiceLevel(0x00, kFullLevel), -512);
    EXPECT_EQ(voiceLevel(0x80, kFullLevel), 0);
    EXPECT_EQ(voiceLevel(0xFF, kReleaseFloor), 7);
}

TEST_F(Synth, ThreeVoicesAtFullLevel) {
    for (int i = 0; i < 3; ++i) fullLevel(i);
    reg(0x18, 0x0F);
    EXPECT_EQ(render(1)[0], 3 * 507 * 15);
}

// Voice 3 is routed into the filter, all three modes are on and bit 7 is set. If its signal still
// entered the filter, the output would differ from the two direct voices' 2 * 507 * 15 = 15210.
// The decay of 15 a sample takes 960 off the level in 64 samples, too little to change 507.
TEST_F(Synth, VoiceThreeOffIsSilentEvenThroughTheFilter) {
    for (int i = 0; i < 3; ++i) fullLevel(i);
    reg(0x17, 0x04);
    reg(0x18, 0x8F | 0x70);
    reg(0x16, 0xFF);
    for (std::int16_t s : render(64)) EXPECT_EQ(s, 2 * 507 * 15);
}

// Voices routed into the filter leave the direct mix even when no mode picks up the filter's
// output, so voice 3 remains alone with 507 * 15 = 7605.
TEST_F(Synth, NoFilterModeMeansNoFilterOutput) {
    for (int i = 0; i < 3; ++i) fullLevel(i);
    reg(0x17, 0xF3);  // voices 1, 2 filtered
    reg(0x16, 0x40);
    reg(0x18, 0x0F);
    for (std::int16_t s : render(64)) EXPECT_EQ(s, 507 * 15);
    EXPECT_NE(m.filter.low, 0);  // the filter still runs
}

TEST_F(Synth, FilterModesWithCutoffZero) {
    // Cutoff 0 holds band and low at 0: high-pass passes the input, the others give 0.
    struct Case {
        std::uint8_t mode;
        std::int32_t expected;
    };
    for (Case c : {Case{0x10, 0}, Case{0x20, 0}, Case{0x40, 507}, Case{0x70, 507}}) {
        resetMachine(44100);
        fullLevel(0);
        // After the reset these voices are in Attack at level 0. With attack nibble 15 they gain
        // 48 a sample, 768 in 16 samples, which rounds to nothing. Nibble 0 would already be heard
        // after one sample.
        reg(0x0C, 0xF0);  // voices 2 and 3 attack too slowly to be heard here
        reg(0x13, 0xF0);
        reg(0x17, 0x01);
        reg(0x18, static_cast<std::uint8_t>(c.mode | 0x01));
        for (std::int16_t s : render(16)) EXPECT_EQ(s, c.expected) << int(c.mode);
    }
}

TEST_F(Synth, OutputSaturatesInsteadOfWrapping) {
    struct Case {
        std::uint8_t control;
        std::int16_t expected;
    };
    // At the cutoff limit the first sample gives high, band and low the same value as the input.
    // Three voices make 1521, the three modes 4563, and volume 15 makes 68445, which is cut to
    // 32767; wrapped to 16 bits it would be 2909. The sawtooth at phase 0 gives -1536 * 3 * 15 =
    // -69120 on the other side.
    for (Case c : {Case{0x00, 32767}, Case{0x20, -32768}}) {  // 0xFF, or sawtooth at phase 0
        resetMachine(44100);
        for (int i = 0; i < 3; ++i) {
            fullLevel(i);
            // The gate bit keeps the voice in the Decay phase set by fullLevel.
            reg(7 * i + 4, static_cast<std::uint8_t>(c.control | 0x01));
        }
        reg(0x15, 7);
        reg(0x16, 0xFF);
        reg(0x17, 0x07);
        reg(0x18, 0x7F);
        EXPECT_EQ(render(1)[0], c.expected);
    }
}

// The sample channel's registers, by exact address.
TEST_F(Synth, SampleChannelRegisters) {
    SampleChannel& c = m.sampleChannel;
    struct Case {
        std::uint16_t address;
        std::uint8_t value;
        // Each row sets exactly one of the two member pointers, and the check reads through that
        // one.
        std::uint16_t SampleChannel::*field16;
        std::uint8_t SampleChannel::*field8;
        unsigned expected;
    };
    // The order of the rows matters: each 16-bit field gets its low byte first, and the row for
    // the high byte expects the two together. The low five bits of these addresses are 0x1D to
    // 0x1F, offsets that the repeating voice registers leave free.
    const Case cases[] = {
        {0xD41E, 0x34, &SampleChannel::startAddress, nullptr, 0x0034},
        {0xD41F, 0x12, &SampleChannel::startAddress, nullptr, 0x1234},
        {0xD43D, 0x78, &SampleChannel::endAddress, nullptr, 0x0078},
        {0xD43E, 0x56, &SampleChannel::endAddress, nullptr, 0x5678},
        {0xD45D, 0x00, &SampleChannel::period, nullptr, 0x0000},
        {0xD45E, 0x01, &SampleChannel::period, nullptr, 0x0100},
        {0xD47E, 0xCD, &SampleChannel::repeatAddress, nullptr, 0x00CD},
        {0xD47F, 0xAB, &SampleChannel::repeatAddress, nullptr, 0xABCD},
        {0xD43F, 0x03, nullptr, &SampleChannel::repeatCount, 3},
        {0xD47D, 0x01, nullptr, &SampleChannel::order, 1},
    };
    for (const Case& k : cases) {
        sidWrite(k.address, k.value);
        unsigned got = k.field16 ? c.*(k.field16) : c.*(k.field8);
        EXPECT_EQ(got, k.expected) << std::hex << k.address;
    }
    // Nothing is latched before the command.
    EXPECT_EQ(c.repeatsLeft, 0);
    EXPECT_EQ(c.start, 0);
    EXPECT_EQ(c.active, 0);
    SampleChannel before = c;
    sidWrite(0xD45F, 0xFF);  // not a register
    EXPECT_EQ(std::memcmp(&before, &c, sizeof c), 0);

    // Values a command must not touch, set so that a reset to 0 would show.
    c.accumulator = 1234;
    c.nibbleIndex = 1;
    // The command copies the registers into the playback fields. Later register writes therefore
    // do not reach a running sample until the next command.
    sidWrite(0xD41D, 0xFE);
    EXPECT_EQ(c.active, 1);
    EXPECT_EQ(c.position, 0x1234u);
    EXPECT_EQ(c.start, 0x1234);
    EXPECT_EQ(c.end, 0x5678);
    EXPECT_EQ(c.repeatPosition, 0xABCD);
    EXPECT_EQ(c.repeatsLeft, 3);
    EXPECT_EQ(c.latchedPeriod, 0x0100);
    EXPECT_EQ(c.latchedOrder, 1);
    EXPECT_EQ(c.accumulator, 1234);  // not reset by a command
    EXPECT_EQ(c.nibbleIndex, 1);
}

TEST_F(Synth, SampleChannelCommandValues) {
    SampleChannel& c = m.sampleChannel;
    struct Case {
        std::uint8_t activeBefore;
        std::uint16_t period;
        std::uint8_t command;
        std::uint8_t activeAfter;
    };
    // 0xFE and 0xFF start the channel and 0xFD stops it. 0x00 leaves a running channel on, and
    // 0x42 leaves a stopped one off. Period 0 switches it off even with 0x00, while period 1 is
    // accepted.
    const Case cases[] = {
        {0, 0x100, 0xFE, 1}, {0, 0x100, 0xFF, 1}, {1, 0x100, 0xFD, 0}, {1, 0x100, 0x00, 1},
        {0, 0x100, 0x42, 0}, {1, 0x000, 0xFE, 0}, {1, 0x000, 0x00, 0}, {0, 0x001, 0xFF, 1},
    };
    for (const Case& k : cases) {
        c.active = k.activeBefore;
        sidWrite(0xD45D, static_cast<std::uint8_t>(k.period));
        sidWrite(0xD45E, static_cast<std::uint8_t>(k.period >> 8));
        sidWrite(0xD41D, k.command);
        EXPECT_EQ(c.active, k.activeAfter) << int(k.activeBefore) << " " << k.period << " " << int(k.command);
    }
}

class SampleChannelPlayback : public Synth {
protected:
    // The write to 0xD41D must stay last, because the command latches the other registers as they
    // are at that moment. The end address is exclusive: 0x3000 to 0x3002 plays two bytes.
    void start(std::uint16_t from, std::uint16_t to, std::uint8_t order, std::uint8_t repeats = 0,
               std::uint16_t repeatAt = 0, std::uint16_t period = 0x0100) {
        sidWrite(0xD41E, static_cast<std::uint8_t>(from));
        sidWrite(0xD41F, static_cast<std::uint8_t>(from >> 8));
        sidWrite(0xD43D, static_cast<std::uint8_t>(to));
        sidWrite(0xD43E, static_cast<std::uint8_t>(to >> 8));
        sidWrite(0xD43F, repeats);
        sidWrite(0xD47E, static_cast<std::uint8_t>(repeatAt));
        sidWrite(0xD47F, static_cast<std::uint8_t>(repeatAt >> 8));
        sidWrite(0xD45D, static_cast<std::uint8_t>(period));
        sidWrite(0xD45E, static_cast<std::uint8_t>(period >> 8));
        sidWrite(0xD47D, order);
        sidWrite(0xD41D, 0xFE);
    }
    // With the voices silent (volume 0) the output is the channel alone.
    void SetUp() override {
        Synth::SetUp();
        // High nibbles rise and low nibbles fall: 0x0F, 0x1E, 0x2D and so on up to 0xF0. A sample
        // value thus tells which nibble of which byte was taken.
        for (int i = 0; i < 16; ++i) m.memory[0x3000 + i] = static_cast<std::uint8_t>(0x10 * i + (15 - i));
    }
};

TEST_F(SampleChannelPlayback, NibblesAdvanceEvery11Point5Samples) {
    start(0x3000, 0x3040, 0);
    std::vector<std::int16_t> out = render(441);
    // 441 x 3848 / 44100 = 38.5: 38 nibble steps, 19 bytes.
    EXPECT_EQ(m.sampleChannel.position, 0x3000u + 19);
    EXPECT_EQ(m.sampleChannel.nibbleIndex, 0);
    // The first step comes after the 12th sample: high nibble of the first byte.
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(out[i], 0) << i;
    // 12 * 3848 = 46176 is the first multiple to pass 44100. The step is taken after the sample is
    // put out, so index 12 is the first to carry the new nibble. Nibble 7 is the zero line and
    // each step counts 1024, giving -7168 here.
    EXPECT_EQ(out[12], (0x0 - 7) * 1024);
}

TEST_F(SampleChannelPlayback, OrderPicksTheNibbles) {
    struct Case {
        std::uint8_t order;
        std::int32_t first, second;
    };
    // Byte 0 is 0x0F, byte 1 is 0x1E.
    for (Case c : {Case{0, (0x0 - 7) * 1024, (0xE - 7) * 1024}, Case{1, (0x1 - 7) * 1024, (0xE - 7) * 1024}}) {
        resetMachine(44100);
        SetUp();
        start(0x3000, 0x3010, c.order);
        std::vector<std::int16_t> out = render(30);
        EXPECT_EQ(out[12], c.first) << int(c.order);
        EXPECT_EQ(out[24], c.second) << int(c.order);
    }
}

TEST_F(SampleChannelPlayback, VolumeDoesNotScaleTheChannel) {
    for (int i = 0; i < 3; ++i) fullLevel(i);
    reg(0x18, 0x01);
    start(0x3000, 0x3010, 0);
    std::vector<std::int16_t> out = render(13);
    // At volume 1 the voices give 1521, and the channel is added after the volume: 1521 - 7168 =
    // -5647.
    EXPECT_EQ(out[12], 3 * 507 + (0x0 - 7) * 1024);
}

TEST_F(SampleChannelPlayback, EndsAndRepeats) {
    struct Case {
        const char* name;
        std::uint8_t repeats;
        std::uint16_t repeatAt;
        int samples;
        std::uint32_t position;
        std::uint8_t repeatsLeft;
        bool soundingAtEnd;
    };
    // With five repeats, 100 samples make 8 nibble steps. The first four play both bytes, then
    // each pair plays the byte at 0x3001 again. Three jumps back have happened by then, so 2
    // repeats remain. A jump uses up its repeat even when it leads outside the range, hence 3
    // becoming 2 in the last row.
    const Case cases[] = {
        // Two bytes, four nibbles, about 46 samples; then silent.
        {"no repeat falls silent", 0, 0x3000, 200, 0x3002, 0, false},
        {"one repeat from the second byte", 1, 0x3001, 200, 0x3002, 0, false},
        {"repeats still left", 5, 0x3001, 100, 0x3001, 2, true},
        {"repeat position outside falls silent", 3, 0x2000, 200, 0x2000, 2, false},
    };
    for (const Case& c : cases) {
        resetMachine(44100);
        SetUp();
        start(0x3000, 0x3002, 0, c.repeats, c.repeatAt);
        std::vector<std::int16_t> out = render(c.samples);
        EXPECT_EQ(m.sampleChannel.position, c.position) << c.name;
        EXPECT_EQ(m.sampleChannel.repeatsLeft, c.repeatsLeft) << c.name;
        // A channel that has ended puts out 0 but keeps its last sample value, so the two are
        // checked separately.
        const std::int32_t held = m.sampleChannel.sampleValue;
        std::vector<std::int16_t> more = render(40);
        bool changed = false;
        for (std::int16_t s : more) changed |= s != more[0];
        if (c.soundingAtEnd) {
            EXPECT_TRUE(changed || more[0] != 0) << c.name;
        } else {
            for (std::int16_t s : more) EXPECT_EQ(s, 0) << c.name;
            EXPECT_EQ(m.sampleChannel.sampleValue, held) << c.name;
        }
    }
}

// The period is a divisor. The command leaves the channel inactive when it is 0, so playback does
// not get as far as the division.
TEST_F(SampleChannelPlayback, PeriodZeroStaysSilentAndDividesNothing) {
    start(0x3000, 0x3010, 0, 0, 0, 0);
    for (std::int16_t s : render(882)) EXPECT_EQ(s, 0);
    EXPECT_EQ(m.sampleChannel.active, 0);
}

TEST_F(SampleChannelPlayback, TheCurrentValueSurvivesAReset) {
    start(0x3000, 0x3010, 0);
    // The first nibble step follows sample 12, so 13 samples are enough to give the channel a
    // value other than 0.
    render(13);
    const std::int32_t value = m.sampleChannel.sampleValue;
    ASSERT_NE(value, 0);
    resetMachine(44100);
    EXPECT_EQ(m.sampleChannel.sampleValue, value);
    EXPECT_EQ(m.sampleChannel.active, 0);
    EXPECT_EQ(m.sampleChannel.accumulator, 0);
}

}  // namespace

namespace {

// The run-at-a-time renderer against the sample-at-a-time form, over random
// register settings and states, consecutive calls of any length.
bool sameOscillator(const SidOscillator& a, const SidOscillator& b) {
    // Compared field by field, so padding bytes have no say. A field added to SidOscillator must
    // be added here too, or a difference in it goes unnoticed.
    return a.frequencyStep == b.frequencyStep && a.pulseThreshold == b.pulseThreshold && a.waveform == b.waveform &&
           a.filtered == b.filtered && a.attackStep == b.attackStep && a.decayStep == b.decayStep &&
           a.sustain == b.sustain && a.releaseStep == b.releaseStep && a.phase == b.phase && a.level == b.level &&
           a.envelopePhase == b.envelopePhase && a.noisePosition == b.noisePosition &&
           a.noiseRegister == b.noiseRegister && a.noiseOutput == b.noiseOutput;
}

TEST(RenderForms, RunAtATimeEqualsSampleAtATime) {
    // A fixed seed makes each run use the same settings, so a failing trial number can be
    // reproduced.
    std::mt19937 random(20261222);
    auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    // Static, because each copy includes the emulated memory and would take much stack.
    static SidMachine start, afterRuns;
    // Four calls of at most 500 samples each fit exactly.
    std::vector<std::int16_t> a(2000), b(2000);
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        resetMachine(44100);
        for (int r = 0; r < 25; ++r) sidWrite(static_cast<std::uint16_t>(0xD400 + r), byte());
        for (SidOscillator& o : sidMachine.oscillator) {
            o.phase = random() & kPhaseMask;
            // Kept in step with the phase; otherwise the first sample would see a position change
            // that the phase did not make.
            o.noisePosition = o.phase >> 23;
            o.level = static_cast<std::int32_t>(random() % (kFullLevel + 1));
            if (random() % 4 == 0) o.level = kFullLevel;
            // Exactly a level that a sustain nibble can stand for, so the comparisons at the
            // sustain boundary are reached often. Random levels would hardly ever hit them.
            if (random() % 4 == 0) o.level = (byte() & 0xF0) << 16;
            o.envelopePhase = static_cast<std::uint8_t>(random() % 4);
            o.noiseRegister = random() & 0x7FFFFF;
        }
        // Favour the cases that couple voices or hold them.
        // The control (0xD404) or frequency (0xD401) register of a voice.
        auto voiceRegister = [](int base, int voice) { return static_cast<std::uint16_t>(base + 7 * voice); };
        // trial % 3 is 0 in this branch, so the voice is chosen through trial % 7 to let all three
        // get the sync bit.
        if (trial % 3 == 0) sidWrite(voiceRegister(0xD404, trial % 7 % 3), static_cast<std::uint8_t>(byte() | 0x02));
        // The mask clears sync and test and then sets ring, because a held or synced phase would
        // hide much of the modulation.
        if (trial % 5 == 0) sidWrite(voiceRegister(0xD404, trial % 3), static_cast<std::uint8_t>((byte() & 0xF5) | 0x04));
        if (trial % 11 == 0) sidWrite(voiceRegister(0xD401, trial % 3), 0);
        if (trial % 13 == 0) sidWrite(voiceRegister(0xD404, trial % 3), static_cast<std::uint8_t>(byte() | 0x08));
        start = sidMachine;
        for (int form = 0; form < 2; ++form) {
            sidMachine = start;
            // Seeded by the trial, so both forms split their output into calls of the same
            // lengths.
            std::mt19937 lengths(static_cast<unsigned>(trial));
            std::vector<std::int16_t>& out = form == 0 ? a : b;
            int at = 0;
            for (int call = 0; call < 4; ++call) {
                const int n = 1 + static_cast<int>(lengths() % 500);
                if (form == 0)
                    renderSamples(out.data() + at, n);
                else
                    renderSamplesInterleaved(out.data() + at, n);
                at += n;
                // A gate change between calls, as a play routine makes.
                sidWrite(voiceRegister(0xD404, call % 3),
                         static_cast<std::uint8_t>(sidMachine.registers.voice[call % 3].control ^ 0x01));
            }
            if (form == 0) afterRuns = sidMachine;
            a.resize(2000);
        }
        // Compares whole buffers. Entries past the last call still hold samples of earlier trials,
        // and those are equal because a mismatch ends the test at once.
        ASSERT_EQ(a, b);
        for (int v = 0; v < 3; ++v) ASSERT_TRUE(sameOscillator(afterRuns.oscillator[v], sidMachine.oscillator[v])) << v;
        ASSERT_EQ(afterRuns.filter.high, sidMachine.filter.high);
        ASSERT_EQ(afterRuns.filter.band, sidMachine.filter.band);
        ASSERT_EQ(afterRuns.filter.low, sidMachine.filter.low);
    }
}

}  // namespace

namespace {

// The filter against its three update steps written out directly, for a
// constant input: voice 1 held at a fixed level into the filter, voice 2
// too quiet to count yet, voice 3 off.
std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

TEST(Filter, FollowsItsUpdateStepsWithResonanceAndCutoff) {
    struct Case {
        std::uint8_t cutoffLow, cutoffHigh, resonance, mode;
    };
    const Case cases[] = {
        {0, 0x10, 0x0, 0x10}, {7, 0x40, 0xF, 0x10}, {3, 0x80, 0x8, 0x20}, {0, 0xFF, 0xF, 0x40},
        {5, 0x08, 0xC, 0x70}, {0, 0x30, 0x4, 0x50}, {2, 0xC0, 0x0, 0x60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.cutoffHigh) << " " << int(c.resonance) << " " << int(c.mode));
        resetMachine(44100);
        sidWrite(0xD406, 0xF0);  // voice 1: sustain 15, held there
        // Equal to the target of sustain nibble 15, so the envelope neither rises nor decays and
        // the filter input stays constant.
        sidMachine.oscillator[0].level = 0xF0 << 16;
        sidMachine.oscillator[0].envelopePhase = Sustain;
        // At 48 a sample voice 2 reaches 28800 after 600 samples, which still counts as 0 in the
        // mix. With fewer samples or a faster attack this has to be reconsidered.
        sidWrite(0xD40C, 0xF0);  // voice 2: slowest attack
        sidWrite(0xD415, c.cutoffLow);
        sidWrite(0xD416, c.cutoffHigh);
        sidWrite(0xD417, static_cast<std::uint8_t>(c.resonance << 4 | 0x01));
        sidWrite(0xD418, static_cast<std::uint8_t>(0x80 | c.mode | 0x0F));
        std::vector<std::int16_t> out(600);
        // Split into two calls so that the filter state must carry over from one to the next.
        renderSamples(out.data(), 300);
        renderSamples(out.data() + 300, 300);

        std::int32_t cutoff = ((c.cutoffLow & 7) + c.cutoffHigh * 16) * 32;
        if (cutoff > 65536) cutoff = 65536;
        const std::int32_t resonance = (78643 - 2621 * c.resonance) >> 8;
        const std::int32_t f = voiceLevel(0xFF, 0xF0 << 16);
        std::int32_t high = 0, band = 0, low = 0;
        for (int i = 0; i < 600; ++i) {
            // The order matters: high uses band and low of the previous sample, band uses the new
            // high, and low uses the new band. The shifts by 8 come before the multiplication, as
            // rounding there affects the exact result compared below.
            high = wrap(static_cast<std::int64_t>(f) * 65536 - static_cast<std::int64_t>(band >> 8) * resonance - low);
            band = wrap(band + static_cast<std::int64_t>(cutoff >> 8) * (high >> 8));
            low = wrap(low + static_cast<std::int64_t>(cutoff >> 8) * (band >> 8));
            std::int64_t mix = 0;
            if (c.mode & 0x10) mix += low >> 16;
            if (c.mode & 0x20) mix += band >> 16;
            if (c.mode & 0x40) mix += high >> 16;
            // The volume is applied after the modes are summed, and the clamp comes last.
            std::int64_t sample = wrap(mix) * 15ll;
            sample = sample > 32767 ? 32767 : sample < -32768 ? -32768 : sample;
            ASSERT_EQ(out[static_cast<std::size_t>(i)], sample) << i;
        }
        // The output drops the low 16 bits of the state, so comparing the state itself also finds
        // deviations too small to be heard.
        EXPECT_EQ(sidMachine.filter.high, high);
        EXPECT_EQ(sidMachine.filter.band, band);
        EXPECT_EQ(sidMachine.filter.low, low);
    }
}

}  // namespace
