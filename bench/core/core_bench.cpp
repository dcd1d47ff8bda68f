// Screen primitives and the pixel converters, each against copyScreen of a
// whole frame measured in the same run (the "ratio" counter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "core/screen.h"
#include "display/converters.h"

using namespace core;

namespace {

ScreenBuffer source;
ScreenBuffer destination;
ScreenBuffer screen;  // the target of blendRect and fillSpan

// The ratio of op to copyScreen, both timed in alternating rounds so that a
// busy machine slows both alike; the best round of each counts.
template <typename Op>
double ratioToCopy(Op op, int reps) {
    double bestOp = 1e9, bestCopy = 1e9;
    for (int round = 0; round < 30; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 8; ++i) {
            copyScreen(source, destination);
            benchmark::ClobberMemory();
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) {
            op();
            benchmark::ClobberMemory();
        }
        auto t2 = std::chrono::steady_clock::now();
        bestCopy = std::min(bestCopy, std::chrono::duration<double>(t1 - t0).count() / 8);
        bestOp = std::min(bestOp, std::chrono::duration<double>(t2 - t1).count() / reps);
    }
    return bestOp / bestCopy;
}

template <typename Op>
void run(benchmark::State& state, Op op, int reps) {
    for (auto _ : state) {
        op();
        benchmark::ClobberMemory();
    }
    state.counters["ratio"] = ratioToCopy(op, reps);
}

void BM_CopyScreen(benchmark::State& state) {
    run(state, [] { copyScreen(source, destination); }, 8);
}
BENCHMARK(BM_CopyScreen);

void BM_BlendRect246x11(benchmark::State& state) {
    run(state, [] { blendRect(screen, {144, 60, 246, 11}, {80, {100, 150, 250}}); }, 200);
}
BENCHMARK(BM_BlendRect246x11);

void BM_FillSpan750(benchmark::State& state) {
    run(state, [] { fillSpan(screen, 20, 300, 750, 0xFFFFFF); }, 2000);
}
BENCHMARK(BM_FillSpan750);

void BM_Convert(benchmark::State& state) {
    struct Format {
        int bits;
        std::uint32_t r, g, b;
        int bytes;
    };
    static const Format formats[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, 4}, {32, 0xFF, 0xFF00, 0xFF0000, 4}, {24, 0xFF0000, 0xFF00, 0xFF, 3},
        {24, 0xFF, 0xFF00, 0xFF0000, 3}, {16, 0xF800, 0x7E0, 0x1F, 2},    {16, 0x1F, 0x7E0, 0xF800, 2},
        {16, 0x7C00, 0x3E0, 0x1F, 2},    {16, 0x1F, 0x3E0, 0x7C00, 2},
    };
    const Format& f = formats[state.range(0) - 1];
    display::PixelConverter convert = display::chooseConverter(f.bits, f.r, f.g, f.b);
    // A display surface with its own pitch, as presentFrame sees it.
    const std::size_t pitch = static_cast<std::size_t>(kScreenWidth * f.bytes);
    static std::vector<std::uint8_t> surface(static_cast<std::size_t>(kScreenWidth) * 4 * kScreenHeight);
    run(
        state,
        [&] {
            for (int r = 0; r < kScreenHeight; ++r)
                convert(source.pixels + r * kScreenWidth, surface.data() + static_cast<std::size_t>(r) * pitch,
                        kScreenWidth);
        },
        4);
}
BENCHMARK(BM_Convert)->DenseRange(1, 8)->ArgName("format");

}  // namespace

int main(int argc, char** argv) {
    std::mt19937 rng(7);
    for (auto& p : source.pixels) p = rng() & 0xFFFFFFu;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
