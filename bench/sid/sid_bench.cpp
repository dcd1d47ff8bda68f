// playFrame speed: nanoseconds per output sample and the multiple of real
// time (seconds of sound rendered per second), for a synthetic tune that
// exercises all three voices, sync, ring, the filter and a play routine of
// about 400 instructions, and for each embedded tune that is present.
// Target: at least 2000 x real time (a 160 ms buffer refilled in under 80 us).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "sid/sid_cpu.h"
#include "sid/sid_machine.h"

using namespace sid;

namespace {

// Assembled from:
//         * = $1000
//         jmp init
//         jmp play
// init    ldx #$18          ; copy the 25 register values
// -       lda regs,x
//         sta $d400,x
//         dex
//         bpl -
//         rts
// play    inc frame         ; move the frequencies, pulse width and cutoff
//         lda frame
//         sta $d401
//         eor #$ff
//         sta $d408
//         lsr a
//         sta $d40f
//         lda frame
//         sta $d403
//         sta $d416
//         ldy #$00          ; table work, as a player routine does
//         clc
// loop    lda table,y
//         adc frame
//         sta work,y
//         iny
//         cpy #$40
//         bne loop
//         rts
// frame   .byte 0
// regs    .byte $00,$10,$00,$08,$41,$09,$f0   ; voice 1 pulse
//         .byte $00,$20,$00,$00,$23,$0a,$a0   ; voice 2 sawtooth, synced
//         .byte $00,$08,$00,$00,$15,$08,$c0   ; voice 3 triangle, ring
//         .byte $00,$40,$f3,$1f                ; cutoff, resonance 15, low-pass
// table   .byte range(0, 256, 4)
// work    .fill 64, 0
const std::uint8_t kProgram[] = {
    0x4C, 0x06, 0x10, 0x4C, 0x12, 0x10, 0xA2, 0x18, 0xBD, 0x40, 0x10, 0x9D, 0x00, 0xD4, 0xCA, 0x10,
    0xF7, 0x60, 0xEE, 0x3F, 0x10, 0xAD, 0x3F, 0x10, 0x8D, 0x01, 0xD4, 0x49, 0xFF, 0x8D, 0x08, 0xD4,
    0x4A, 0x8D, 0x0F, 0xD4, 0xAD, 0x3F, 0x10, 0x8D, 0x03, 0xD4, 0x8D, 0x16, 0xD4, 0xA0, 0x00, 0x18,
    0xB9, 0x59, 0x10, 0x6D, 0x3F, 0x10, 0x99, 0x99, 0x10, 0xC8, 0xC0, 0x40, 0xD0, 0xF2, 0x60, 0x00,
    0x00, 0x10, 0x00, 0x08, 0x41, 0x09, 0xF0, 0x00, 0x20, 0x00, 0x00, 0x23, 0x0A, 0xA0, 0x00, 0x08,
    0x00, 0x00, 0x15, 0x08, 0xC0, 0x00, 0x40, 0xF3, 0x1F, 0x00, 0x04, 0x08, 0x0C, 0x10, 0x14, 0x18,
    0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30, 0x34, 0x38, 0x3C, 0x40, 0x44, 0x48, 0x4C, 0x50, 0x54, 0x58,
    0x5C, 0x60, 0x64, 0x68, 0x6C, 0x70, 0x74, 0x78, 0x7C, 0x80, 0x84, 0x88, 0x8C, 0x90, 0x94, 0x98,
    0x9C, 0xA0, 0xA4, 0xA8, 0xAC, 0xB0, 0xB4, 0xB8, 0xBC, 0xC0, 0xC4, 0xC8, 0xCC, 0xD0, 0xD4, 0xD8,
    0xDC, 0xE0, 0xE4, 0xE8, 0xEC, 0xF0, 0xF4, 0xF8, 0xFC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

std::vector<std::uint8_t> syntheticTune() {
    std::vector<std::uint8_t> image(0x7C, 0);
    image[0] = 'P'; image[1] = 'S'; image[2] = 'I'; image[3] = 'D';
    image[5] = 2;
    image[7] = 0x7C;
    image[10] = 0x10; image[11] = 0x00;  // init 0x1000
    image[12] = 0x10; image[13] = 0x03;  // play 0x1003
    image[15] = 1;
    image[17] = 1;
    image.push_back(0x00);
    image.push_back(0x10);
    image.insert(image.end(), std::begin(kProgram), std::end(kProgram));
    return image;
}

void setCounters(benchmark::State& state, std::int64_t frames) {
    const double samples = static_cast<double>(frames) * kFrameSamples;
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
    state.counters["ns_per_sample"] =
        benchmark::Counter(samples / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_real_time"] = benchmark::Counter(samples / kSampleRate, benchmark::Counter::kIsRate);
}

void runTune(benchmark::State& state, const std::uint8_t* image, std::size_t count) {
    resetMachine(kSampleRate);
    loadPsid(image, count);
    startSong(0);
    std::int16_t out[kFrameSamples];
    std::uint64_t instructions = 0;
    for (auto _ : state) {
        playFrame(out, kFrameSamples);
        benchmark::DoNotOptimize(out);
        instructions += sidMachine.lastCallInstructions;
    }
    setCounters(state, static_cast<std::int64_t>(state.iterations()));
    state.counters["instructions_per_play"] =
        static_cast<double>(instructions) / static_cast<double>(state.iterations());
}

void BM_PlayFrameSynthetic(benchmark::State& state) {
    static const std::vector<std::uint8_t> tune = syntheticTune();
    runTune(state, tune.data(), tune.size());
}
BENCHMARK(BM_PlayFrameSynthetic);

// A refill: the 8 frames of one 160 ms buffer.
void BM_RefillSynthetic(benchmark::State& state) {
    static const std::vector<std::uint8_t> tune = syntheticTune();
    resetMachine(kSampleRate);
    loadPsid(tune.data(), tune.size());
    startSong(0);
    static std::int16_t buffer[8 * kFrameSamples];
    for (auto _ : state) {
        for (int k = 0; k < 8; ++k) playFrame(buffer + k * kFrameSamples, kFrameSamples);
        benchmark::DoNotOptimize(buffer);
    }
    setCounters(state, static_cast<std::int64_t>(state.iterations()) * 8);
}
BENCHMARK(BM_RefillSynthetic)->Unit(benchmark::kMicrosecond);

// The synthesizer alone, for comparison with the full frame.
void BM_RenderSamplesSynthetic(benchmark::State& state) {
    static const std::vector<std::uint8_t> tune = syntheticTune();
    resetMachine(kSampleRate);
    loadPsid(tune.data(), tune.size());
    startSong(0);
    std::int16_t out[kFrameSamples];
    for (auto _ : state) {
        renderSamples(out, kFrameSamples);
        benchmark::DoNotOptimize(out);
    }
    setCounters(state, static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RenderSamplesSynthetic);

// The play routine alone: the processor's share of a frame.
void BM_PlayRoutineSynthetic(benchmark::State& state) {
    static const std::vector<std::uint8_t> tune = syntheticTune();
    resetMachine(kSampleRate);
    loadPsid(tune.data(), tune.size());
    startSong(0);
    std::uint64_t instructions = 0;
    for (auto _ : state) {
        callRoutine(sidMachine.playAddress, 0);
        instructions += sidMachine.lastCallInstructions;
    }
    state.counters["ns_per_instruction"] = benchmark::Counter(static_cast<double>(instructions) / 1e9,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayRoutineSynthetic);

void BM_PlayFrameEmbedded(benchmark::State& state) {
    const EmbeddedBlob& tune = tuneTable[static_cast<int>(state.range(0))];
    if (tune.size == 0) {
        state.SkipWithError("tune not embedded");
        for (auto _ : state) {
        }
        return;
    }
    runTune(state, tune.data, tune.size);
}
BENCHMARK(BM_PlayFrameEmbedded)->DenseRange(1, TuneTable::kTunes);

}  // namespace

BENCHMARK_MAIN();
