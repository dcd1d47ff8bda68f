// The machine: memory map, PSID loader edge cases, the tune table, and
// small 6502 programs that write the SID and are checked by their samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "sid/sid_cpu.h"
#include "sid/sid_machine.h"
#include "sid/sid_voice.h"
#include "tests/sid/psid_image.h"

using namespace sid;

namespace {

SidMachine& m = sidMachine;

class Machine : public ::testing::Test {
protected:
    void SetUp() override { resetMachine(44100); }
};

TEST_F(Machine, MemoryMap) {
    struct Case {
        std::uint16_t address;
        bool stored;
    };
    for (Case c : {Case{0xD3FF, true}, Case{0xD400, false}, Case{0xD405, false}, Case{0xD41B, false},
                   Case{0xD7FF, false}, Case{0xD800, true}, Case{0xDC00, true}, Case{0x0000, true},
                   Case{0xFFFF, true}}) {
        writeByte(c.address, 0x5A);
        EXPECT_EQ(readByte(c.address), c.stored ? 0x5A : 0x00) << std::hex << c.address;
    }
    EXPECT_EQ(m.registers.voice[0].attackDecay, 0x5A);
}

TEST_F(Machine, ResetClearsEverythingButTheSampleValue) {
    m.memory[0x1234] = 1;
    m.pc = 0x4000;
    m.registers.modeVolume = 0x0F;
    m.loadAddress = 0x1000;
    m.framesPlayed = 3;
    resetMachine(44100);
    EXPECT_EQ(m.memory[0x1234], 0);
    EXPECT_EQ(m.pc, 0);
    EXPECT_EQ(m.s, 0xFF);
    EXPECT_EQ(m.registers.modeVolume, 0);
    EXPECT_EQ(m.loadAddress, 0);
    EXPECT_EQ(m.framesPlayed, 0u);
    EXPECT_EQ(m.filterEnabled, 1);
}

TEST_F(Machine, LoaderPlacesTheProgramAndTakesTheAddresses) {
    std::vector<std::uint8_t> image = makePsid(0x0C00, 0x0C00, 0x0C03, {0x4C, 0x06, 0x0C, 0x60, 0xEA, 0xEA, 0x60});
    image[8] = 0x12;  // the header's load address is never used
    image[9] = 0x34;
    loadPsid(image.data(), image.size());
    EXPECT_EQ(m.loadAddress, 0x0C00);
    EXPECT_EQ(m.initAddress, 0x0C00);
    EXPECT_EQ(m.playAddress, 0x0C03);
    EXPECT_EQ(m.memory[0x0C00], 0x4C);
    EXPECT_EQ(m.memory[0x0C06], 0x60);
    EXPECT_EQ(m.memory[0x0C07], 0x00);
    EXPECT_EQ(m.memory[0x0BFF], 0x00);
    EXPECT_EQ(m.memory[0x1234], 0x00);
}

TEST_F(Machine, LoaderReadsOnlyTheLowByteOfTheDataOffset) {
    std::vector<std::uint8_t> image(0x40, 0);
    image[6] = 0x01;  // high byte ignored
    image[7] = 0x20;
    image[11] = 0x10;
    image[13] = 0x03;
    image[0x20] = 0x00;
    image[0x21] = 0x20;
    image[0x22] = 0xAB;
    loadPsid(image.data(), image.size());
    EXPECT_EQ(m.loadAddress, 0x2000);
    EXPECT_EQ(m.initAddress, 0x0010);
    EXPECT_EQ(m.playAddress, 0x0003);
    EXPECT_EQ(m.memory[0x2000], 0xAB);
}

// Images the loader must take without writing outside memory or reading
// past their end (run under AddressSanitizer in CI).
struct LoaderCase {
    const char* name;
    std::size_t size;
    std::uint16_t load;
    std::uint8_t dataOffset;
    std::uint16_t expectLoad;
    std::uint32_t expectBytesPlaced;  // counted from the load address
};
const LoaderCase kLoaderCases[] = {
    {"empty", 0, 0, 0, 0, 0},
    {"header only, short", 5, 0, 0, 0, 0},
    {"offset past the end", 0x20, 0x1000, 0xF0, 0, 0},
    {"load address half past the end", 0x7D, 0x1234, 0x7C, 0x0034, 0},
    {"exactly the header and load address", 0x7E, 0x1000, 0x7C, 0x1000, 0},
    {"runs past 0xFFFF", 0x7E + 100, 0xFFF0, 0x7C, 0xFFF0, 16},
    {"ends at 0xFFFF", 0x7E + 16, 0xFFF0, 0x7C, 0xFFF0, 16},
    {"larger than 64 KB", 0x10000 + 0x7E + 10, 0x1000, 0x7C, 0x1000, 10},
};

class Loader : public Machine, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(Loader, StaysInsideMemoryAndImage) {
    const LoaderCase& c = GetParam();
    // The image lives in a heap block of exactly its size, so a read past it is caught.
    std::vector<std::uint8_t> image(c.size, 0xEE);
    for (std::size_t i = 0; i < std::min<std::size_t>(c.size, 0x7C); ++i) image[i] = 0;
    if (c.size > 7) image[7] = c.dataOffset;
    if (c.size > 13) image[13] = 0x03;  // play address 0x0003
    if (c.size > c.dataOffset) image[c.dataOffset] = static_cast<std::uint8_t>(c.load);
    if (c.size > c.dataOffset + 1u) image[c.dataOffset + 1u] = static_cast<std::uint8_t>(c.load >> 8);
    loadPsid(c.size ? image.data() : nullptr, c.size);
    EXPECT_EQ(m.loadAddress, c.expectLoad) << c.name;
    std::uint32_t placed = 0;
    for (std::uint32_t a = 0; a < 65536; ++a) placed += m.memory[a] == 0xEE;
    EXPECT_EQ(placed, c.expectBytesPlaced) << c.name;
    for (std::uint32_t i = 0; i < c.expectBytesPlaced; ++i) EXPECT_EQ(m.memory[(c.expectLoad + i) & 0xFFFF], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, Loader, ::testing::ValuesIn(kLoaderCases),
                         [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::to_string(info.index); });

TEST_F(Machine, PlayAddressZeroRunsInitAndTakesTheInterruptVector) {
    // init: INC $20; LDA #$34; STA $0314; LDA #$12; STA $0315; RTS
    std::vector<std::uint8_t> image = makePsid(0x1000, 0x1000, 0x0000,
                                               {0xE6, 0x20, 0xA9, 0x34, 0x8D, 0x14, 0x03, 0xA9, 0x12, 0x8D, 0x15,
                                                0x03, 0x60});
    loadPsid(image.data(), image.size());
    EXPECT_EQ(m.playAddress, 0x1234);
    EXPECT_EQ(m.memory[0x20], 1);
    startSong(0);
    EXPECT_EQ(m.memory[0x20], 2);  // the init routine ran twice
}

TEST_F(Machine, StartSongPassesTheSongNumberInA) {
    // init: STA $20; RTS
    std::vector<std::uint8_t> image = makePsid(0x1000, 0x1000, 0x1003, {0x85, 0x20, 0x60, 0x60});
    loadPsid(image.data(), image.size());
    startSong(7);
    EXPECT_EQ(m.memory[0x20], 7);
}

TEST_F(Machine, EmptyImageStillRendersSilence) {
    loadPsid(nullptr, 0);
    startSong(0);
    std::int16_t out[kFrameSamples];
    for (int k = 0; k < 4; ++k) {
        playFrame(out, kFrameSamples);
        for (std::int16_t s : out) ASSERT_EQ(s, 0);
    }
    EXPECT_EQ(m.framesPlayed, 4u);
}

TEST(Tunes, TableHoldsTheTwelveEmbeddedImages) {
    for (int n = 1; n <= TuneTable::kTunes; ++n) {
        EXPECT_EQ(tuneTable[n].data, tuneImages[n].data);
        EXPECT_EQ(tuneTable[n].size, tuneImages[n].size);
        // Whatever is embedded, a start and a few frames must be safe.
        std::vector<std::uint32_t> instructions;
        renderTuneHeadless(tuneTable[n].data, tuneTable[n].size, 3, nullptr, &instructions);
        EXPECT_EQ(instructions.size(), 3u);
    }
}

// Small programs. Voices 2 and 3 are kept out of the mix where a test
// looks at voice 1 alone: voice 3 off, voice 2 routed into a filter with no
// mode selected.
class Program : public Machine {
protected:
    std::vector<std::int16_t> run(const std::vector<std::uint8_t>& image, int frames,
                                  std::vector<std::uint32_t>* instructions = nullptr) {
        std::vector<std::int16_t> samples;
        renderTuneHeadless(image.data(), image.size(), frames, &samples, instructions);
        return samples;
    }
};

TEST_F(Program, SawtoothToneWrapsAtItsFrequency) {
    // init: voice 1 sawtooth, frequency 0x1CD6, attack 0 / decay 15, sustain 15
    const std::vector<std::uint8_t> init = {
        0xA9, 0x8F, 0x8D, 0x18, 0xD4,  // LDA #$8F STA $D418  voice 3 off, volume 15
        0xA9, 0x02, 0x8D, 0x17, 0xD4,  // LDA #$02 STA $D417  voice 2 into the filter
        0xA9, 0xD6, 0x8D, 0x00, 0xD4,  // frequency low
        0xA9, 0x1C, 0x8D, 0x01, 0xD4,  // frequency high
        0xA9, 0x0F, 0x8D, 0x05, 0xD4,  // attack 0, decay 15
        0xA9, 0xF0, 0x8D, 0x06, 0xD4,  // sustain 15
        0xA9, 0x21, 0x8D, 0x04, 0xD4,  // sawtooth, gate
        0xA9, 0xF0, 0x8D, 0x0C, 0xD4,  // voice 2: slow attack
        0x60,
    };
    std::vector<std::uint8_t> code = init;
    const std::uint16_t play = static_cast<std::uint16_t>(0x1000 + code.size());
    code.push_back(0x60);  // play: RTS
    std::vector<std::int16_t> s = run(makePsid(0x1000, 0x1000, play, code), 2);
    ASSERT_EQ(s.size(), 2u * kFrameSamples);
    // After the attack (100 samples) the sawtooth falls sharply once per period.
    const std::uint32_t step = 0x1CD6 * 359u;
    int drops = 0;
    for (std::size_t i = 101; i < s.size(); ++i)
        if (s[i] - s[i - 1] < -5000) ++drops;
    const int expected = static_cast<int>((2ull * kFrameSamples * step >> 28) - (101ull * step >> 28));
    EXPECT_EQ(drops, expected);
    // The waveform is the sawtooth of the phase at the envelope level.
    for (int i : {150, 400, 881, 1000}) {
        const std::uint32_t phase = static_cast<std::uint32_t>((static_cast<unsigned long long>(i) + 1) * step) & kPhaseMask;
        const std::int32_t level = kFullLevel - 15 * (i - 99);
        EXPECT_EQ(s[static_cast<std::size_t>(i)], voiceLevel((phase >> 20) & 0xFF, level) * 15) << i;
    }
}

TEST_F(Program, OnlyTheLastWriteOfAPlayCallIsHeardButGateChangesActAtOnce) {
    const std::vector<std::uint8_t> code = {
        // init (0x1000): volume 15, RTS
        0xA9, 0x0F, 0x8D, 0x18, 0xD4, 0x60,
        // play (0x1006): frequency 0x0100 then 0x2000; gate off then on
        0xA9, 0x01, 0x8D, 0x01, 0xD4,  // LDA #$01 STA $D401
        0xA9, 0x20, 0x8D, 0x01, 0xD4,  // LDA #$20 STA $D401
        0xA9, 0x20, 0x8D, 0x04, 0xD4,  // sawtooth, gate off: Release
        0xA9, 0x21, 0x8D, 0x04, 0xD4,  // gate on: Attack again
        0x60,
    };
    run(makePsid(0x1000, 0x1000, 0x1006, code), 1);
    EXPECT_EQ(m.oscillator[0].frequencyStep, 0x2000u * 359u);
    EXPECT_EQ(m.oscillator[0].waveform, 0x21);
    // Attack ran through the frame from level 0: full after 100 samples, then decay.
    EXPECT_NE(m.oscillator[0].envelopePhase, Release);
}

TEST_F(Program, TuneReadsOfTheSidWindowYieldZero) {
    const std::vector<std::uint8_t> code = {
        0xA9, 0x77, 0x8D, 0x1B, 0xD4,  // STA $D41B (to the synthesizer)
        0xAD, 0x1B, 0xD4, 0x85, 0x20,  // LDA $D41B STA $20
        0xAD, 0x1C, 0xD4, 0x85, 0x21,  // LDA $D41C STA $21
        0xA9, 0x99, 0x8D, 0x00, 0xD8,  // STA $D800
        0xAD, 0x00, 0xD8, 0x85, 0x22,  // LDA $D800 STA $22
        0x60,
    };
    run(makePsid(0x1000, 0x1000, 0x1019, code), 0);
    EXPECT_EQ(m.memory[0x20], 0);
    EXPECT_EQ(m.memory[0x21], 0);
    EXPECT_EQ(m.memory[0x22], 0x99);
}

TEST_F(Program, PlayCallsAreCountedOnePerFrame) {
    std::vector<std::uint32_t> instructions;
    std::vector<std::int16_t> s = run(sweepTune(), 50, &instructions);
    EXPECT_EQ(s.size(), 50u * kFrameSamples);
    ASSERT_EQ(instructions.size(), 50u);
    for (std::uint32_t n : instructions) EXPECT_EQ(n, 9u);  // INC LDA STA ASL STA LDA EOR STA RTS
    EXPECT_EQ(m.framesPlayed, 50u);
    EXPECT_EQ(m.memory[0x10], 50);
}

TEST_F(Program, EndlessPlayRoutineIsCutOffAndTheSoundGoesOn) {
    // init: volume 15, voice 1 pulse wave; play: JMP to itself.
    const std::vector<std::uint8_t> code = {0xA9, 0x0F, 0x8D, 0x18, 0xD4, 0x60, 0x4C, 0x06, 0x10};
    std::vector<std::uint32_t> instructions;
    std::vector<std::int16_t> s = run(makePsid(0x1000, 0x1000, 0x1006, code), 2, &instructions);
    ASSERT_EQ(instructions.size(), 2u);
    EXPECT_EQ(instructions[0], kMaxRoutineInstructions);
    EXPECT_EQ(m.lastCallCutOff, 1);
    EXPECT_NE(s[200], 0);
}

TEST_F(Program, SampleChannelDrivenByATune) {
    // Four bytes at 0x2000 played as nibbles, period 0x0100, started by the init routine.
    const std::vector<std::uint8_t> code = {
        0xA9, 0x00, 0x8D, 0x1E, 0xD4, 0xA9, 0x20, 0x8D, 0x1F, 0xD4,  // start 0x2000
        0xA9, 0x04, 0x8D, 0x3D, 0xD4, 0xA9, 0x20, 0x8D, 0x3E, 0xD4,  // end 0x2004
        0xA9, 0x00, 0x8D, 0x5D, 0xD4, 0xA9, 0x01, 0x8D, 0x5E, 0xD4,  // period 0x0100
        0xA9, 0xFE, 0x8D, 0x1D, 0xD4,                                // start command
        0x60,
    };
    std::vector<std::uint8_t> program(0x1004, 0xEA);
    std::copy(code.begin(), code.end(), program.begin());
    const std::uint8_t nibbles[4] = {0xF0, 0x3C, 0x5A, 0x69};  // at 0x2000
    std::copy(nibbles, nibbles + 4, program.begin() + 0x1000);
    std::vector<std::int16_t> s = run(makePsid(0x1000, 0x1000, 0x1023, program), 1);
    // High nibble of 0xF0 first (order 0 starts on index 1 after the first step).
    EXPECT_EQ(s[12], (0xF - 7) * 1024);
    EXPECT_EQ(s[24], (0xC - 7) * 1024);  // then the low nibble of 0x3C
    // 8 nibbles, about 92 samples; silent afterwards.
    for (std::size_t i = 100; i < kFrameSamples; ++i) EXPECT_EQ(s[i], 0) << i;
}

}  // namespace
