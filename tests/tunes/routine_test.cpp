// The replay routine, frame by frame: a probe tune (probe.s) plays one
// feature at a time and the SID registers it writes are compared with what
// each feature must produce.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sid/sid_machine.h"
#include "tools/psid/psid_header.h"

using namespace sid;

namespace {

// Plays the probe program once through the emulated machine and keeps a copy of the SID registers
// and the instruction count after each play call. The tests only read this shared recording, by
// frame and voice, so they can run in any order. Their frame numbers follow the probe's row
// timing: a change to its tempo or order list shifts what several tests expect.
constexpr int kFrames = 100;

// Note 57 is A4 at 440 Hz, with twelve numbers to the octave. One hertz is about 16.955 register
// units, so A4 becomes 7460.
std::uint16_t noteFrequency(int note) {
    const double f = 440.0 * std::pow(2.0, (note - 57) / 12.0) * 268435456.0 / (359.0 * 44100.0);
    // Notes from 95 up exceed 16 bits, and converting such a double to the integer type would be
    // undefined, so the value stops at 65535.
    return static_cast<std::uint16_t>(std::min(65535.0, std::round(f)));
}
constexpr int C3 = 36, E3 = 40, G3 = 43, C4 = 48, E4 = 52, G4 = 55, A4 = 57, As4 = 58, C5 = 60, C7 = 84;

class RoutineTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, which is why the recording lives
    // in static members.
    static void SetUpTestSuite() {
        std::ifstream in(QV_PROBE_PRG, std::ios::binary);
        ASSERT_TRUE(in) << QV_PROBE_PRG;
        const std::vector<std::uint8_t> program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PsidFields fields;
        fields.title = "probe";
        fields.author = "tests";
        fields.initAddress = 0x1000;
        fields.playAddress = 0x1003;
        std::vector<std::uint8_t> image;
        source::Problems problems;
        ASSERT_TRUE(buildPsid(program, fields, "t.prg", image, problems)) << problems.text();
        // The machine is global state: it is reset first, then loaded and started, and every
        // playFrame call continues from the one before.
        resetMachine(kSampleRate);
        loadPsid(image.data(), image.size());
        startSong(0);
        std::vector<std::int16_t> samples(kFrameSamples);
        frames.clear();
        for (int f = 0; f < kFrames; ++f) {
            playFrame(samples.data(), kFrameSamples);
            frames.push_back(sidMachine.registers);
            instructions.push_back(sidMachine.lastCallInstructions);
        }
    }
    // Voices count from 1 here but from 0 in the register array. Frame 0 holds the registers after
    // the first play call.
    static const SidVoiceRegisters& voice(int frame, int v) { return frames[static_cast<std::size_t>(frame)].voice[v - 1]; }
    static inline std::vector<SidRegisters> frames;
    static inline std::vector<std::uint32_t> instructions;
};

TEST_F(RoutineTest, WaveProgramStartsWithNoiseThenHoldsPulse) {
    // In the control register bit 0 is the gate, bit 6 pulse and bit 7 noise, so 0x81 is gated
    // noise and 0x41 gated pulse.
    EXPECT_EQ(voice(0, 1).control, 0x81);
    EXPECT_EQ(voice(0, 1).frequency, noteFrequency(C7)) << "absolute note of the first pair";
    for (int f = 1; f < 6; ++f) {
        EXPECT_EQ(voice(f, 1).control, 0x41) << f;
        EXPECT_EQ(voice(f, 1).frequency, noteFrequency(C4)) << f;
    }
    EXPECT_EQ(voice(0, 1).attackDecay, 0x09);
    EXPECT_EQ(voice(0, 1).sustainRelease, 0xA9);
}

TEST_F(RoutineTest, TiedAndSlidNotesKeepTheGateAndSkipTheHardRestart) {
    // Frames 6 and 7 would be the hard restart before a new note.
    for (int f = 6; f < 26; ++f) {
        EXPECT_EQ(voice(f, 1).control & 1, 1) << f;
        EXPECT_EQ(voice(f, 1).attackDecay, 0x09) << f;
    }
    EXPECT_EQ(voice(8, 1).frequency, noteFrequency(E4));
}

// E4 is 5589 and G4 is 6646, a gap of 1057 units. Four steps of 252 cover 1008 and a fifth would
// overshoot, so reaching G4 exactly shows that the last step is cut short.
TEST_F(RoutineTest, SlideGlidesUpAndStopsOnTheNote) {
    // 63 * 4 = 252 units a frame from E4 towards G4.
    EXPECT_EQ(voice(12, 1).frequency, noteFrequency(E4) + 252);
    int arrived = -1;
    for (int f = 13; f < 26; ++f) {
        EXPECT_GE(voice(f, 1).frequency, voice(f - 1, 1).frequency) << f;
        EXPECT_LE(voice(f, 1).frequency, noteFrequency(G4)) << f;
        if (arrived < 0 && voice(f, 1).frequency == noteFrequency(G4)) arrived = f;
    }
    // Stops the test if the note was never reached, since the loop below would otherwise start at
    // frame -1.
    ASSERT_GT(arrived, 0);
    for (int f = arrived; f < 26; ++f) EXPECT_EQ(voice(f, 1).frequency, noteFrequency(G4)) << f;
}

TEST_F(RoutineTest, HardRestartTwoFramesAheadAndRest) {
    // The slid note ends at frame 28 with a rest: frames 26-27 release fast.
    for (int f = 26; f < 28; ++f) {
        EXPECT_EQ(voice(f, 1).control & 1, 0) << f;
        EXPECT_EQ(voice(f, 1).attackDecay, 0) << f;
        EXPECT_EQ(voice(f, 1).sustainRelease, 0) << f;
    }
    for (int f = 28; f < 32; ++f) EXPECT_EQ(voice(f, 1).control & 1, 0) << f;
}

// The noise frame stays at C7 because its note is absolute, while the pulse frames play C5. At
// frame 34 the gate is already off, two frames ahead of the note at 36.
TEST_F(RoutineTest, TransposeAndRepeatFromTheOrderList) {
    struct Case {
        int frame;
        std::uint8_t control;
        std::uint16_t frequency;
    };
    const Case cases[] = {
        {32, 0x81, noteFrequency(C7)}, {33, 0x41, noteFrequency(C5)}, {34, 0x40, noteFrequency(C5)},
        {36, 0x81, noteFrequency(C7)}, {37, 0x41, noteFrequency(C5)}, {40, 0x08, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(voice(c.frame, 1).control, c.control) << c.frame;
        // A frequency of 0 in the table means that only the control value is checked.
        if (c.frequency != 0) {
            EXPECT_EQ(voice(c.frame, 1).frequency, c.frequency) << c.frame;
        }
    }
    // OFF: the voice stays on the silent pair.
    for (int f = 40; f < kFrames; ++f) EXPECT_EQ(voice(f, 1).control, 0x08) << f;
}

TEST_F(RoutineTest, ArpeggioStepsEveryFrame) {
    const int chord[3] = {C3, E3, G3};
    for (int f = 0; f < 12; ++f) EXPECT_EQ(voice(f, 2).frequency, noteFrequency(chord[f % 3])) << f;
}

TEST_F(RoutineTest, GateOffTimer) {
    // Five frames with the gate, then released for the rest of the note.
    for (int f = 0; f < 5; ++f) EXPECT_EQ(voice(f, 2).control, 0x41) << f;
    for (int f = 5; f < 60; ++f) EXPECT_EQ(voice(f, 2).control, 0x40) << f;
}

// Frame 0 already shows 0x140, so the first step is applied in the first play call. Zero appears
// at both frame 19 and frame 20 because the turn itself takes a frame.
TEST_F(RoutineTest, PulseSweepBouncesBetweenItsBounds) {
    // From 0x100 by 0x40 a frame up to the upper bound (high byte 3), down
    // to below zero, which turns it without wrapping.
    const std::uint16_t widths[] = {0x140, 0x180, 0x1C0, 0x200, 0x240, 0x280, 0x2C0, 0x300, 0x2C0, 0x280,
                                    0x240, 0x200, 0x1C0, 0x180, 0x140, 0x100, 0x0C0, 0x080, 0x040, 0x000,
                                    0x000, 0x040, 0x080};
    for (int f = 0; f < 23; ++f) EXPECT_EQ(voice(f, 2).pulseWidth, widths[f]) << f;
    // The pulse width has 12 bits. A 16-bit wrap below zero would give 0xFFC0 and fail here.
    for (int f = 0; f < kFrames; ++f) EXPECT_LT(voice(f, 2).pulseWidth, 0x1000) << f;
}

// The low register holds the bottom three bits of the 11-bit cutoff, so the pairs read 0x80, 0x89,
// 0x92 and 0x9B: nine units a frame, then a hold.
TEST_F(RoutineTest, FilterProgramSetsSweepsAndHolds) {
    struct Case {
        int frame;
        std::uint8_t high, low;
    };
    const Case cases[] = {{0, 0x10, 0}, {1, 0x11, 1}, {2, 0x12, 2}, {3, 0x13, 3}, {4, 0x13, 3}, {50, 0x13, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(frames[static_cast<std::size_t>(c.frame)].cutoffHigh, c.high) << c.frame;
        EXPECT_EQ(frames[static_cast<std::size_t>(c.frame)].cutoffLow, c.low) << c.frame;
    }
    // The high nibble is resonance 4 and bit 1 routes voice 2 through the filter. The 0x1F below
    // is low-pass at full volume.
    EXPECT_EQ(frames[0].resonanceRouting, 0x42);
    EXPECT_EQ(frames[0].modeVolume, 0x1F);
}

TEST_F(RoutineTest, VibratoAfterItsDelayAroundTheNote) {
    const int base = noteFrequency(A4);
    // A quarter of the semitone above the note: (7904 - 7460) >> 2 = 111, so the frequency swings
    // between 7349 and 7571 in a cycle of four frames.
    const int step = (noteFrequency(As4) - noteFrequency(A4)) >> 2;
    for (int f = 0; f < 4; ++f) EXPECT_EQ(voice(f, 3).frequency, base) << f;
    const int shape[] = {+1, 0, -1, 0, +1, 0, -1, 0};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(voice(4 + k, 3).frequency, base + shape[k] * step) << 4 + k;
}

// With rows of four frames the second note would start at 68. That frame must have its gate off
// instead, which tells the two tempos apart.
TEST_F(RoutineTest, TempoChangeTakesEffectOnItsRow) {
    // Six frames a row from frame 64: C5 at 64 and 70.
    EXPECT_EQ(voice(64, 3).frequency, noteFrequency(C5));
    EXPECT_EQ(voice(64, 3).control & 1, 1);
    EXPECT_EQ(voice(68, 3).control & 1, 0) << "hard restart two frames ahead";
    EXPECT_EQ(voice(70, 3).control & 1, 1);
    EXPECT_EQ(voice(76, 3).control, 0x08) << "six frames later the pattern has ended";
}

TEST_F(RoutineTest, EveryFrameWellWithinBudget) {
    for (int f = 0; f < kFrames; ++f) EXPECT_LE(instructions[static_cast<std::size_t>(f)], 700u) << f;
}

}  // namespace
