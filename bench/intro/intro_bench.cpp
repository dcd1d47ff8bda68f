// One intro frame against copyScreen, measured in the same run.
//
//   intro_bench [benchmark flags]
//
// The frame is the intro's own (intro::frame: the update, the five drawing
// operations and the gradient), presented on the headless platform, in the
// middle of the scroller text with a font whose every glyph is a solid
// block (more set pixels than any real glyph). Prints the ratio of the two
// and whether it meets the target of at most 5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/services.h"
#include "assets/assets.h"
#include "display/headless.h"
#include "intro/intro.h"
#include "issue/content.h"

using namespace core;
using namespace issue;
using namespace intro;

namespace {

constexpr double kTarget = 5.0;

// Frames of 16.6 ms and the 1 ms pause: as at about 57 frames a second.
display::HeadlessPlatform headless(0.0166);
ScreenBuffer background;
ScreenBuffer screen;  // the frames are drawn here
std::vector<std::uint8_t> sheet(1888 * 32, 0);
std::vector<std::uint8_t> palette(768, 0);
const std::string scroller = std::string(66, ' ') +
                             "aTHE QUORVELINE CHARTS 42 ------------------ RELEASED BY THE QUORVELINE CHARTS STAFF ON "
                             "24 MAY IN 2010!! ------------------ THIS TIME I BRING YOU:     12 CLASSIC SID TUNES";

void setUpIntro(bool realFont = false) {
    display::setPlatform(&headless);
    resetIntroState();
    core::clearExitRequest();
    for (std::size_t c = 0; c < 3; ++c) palette[255 * 3 + c] = 255;
    for (int code = 33; code <= 90; ++code)
        for (int r = 0; r < 30; ++r)
            for (int j = 1; j <= 30; ++j) sheet[static_cast<std::size_t>(r * 1888 + (code - 32) * 32 + j)] = 255;
    introFontSource =
        realFont ? IntroFontSource{bigFontSheet, bigFontPalette} : IntroFontSource{sheet.data(), palette.data()};
    convertIntroFont();
    setupIssueStrings();  // the issue's own intro lines and scroller
    content.introScroller = scroller;
    seedRandom(1);
    initStars();
    intro::state.scrollIndex = 68;
    intro::state.scrollHoldUntil = -1;
    updateTitleLines();
}

void BM_CopyScreen(benchmark::State& state) {
    for (int i = 0; i < kScreenWords; ++i) background.pixels[i] = static_cast<std::uint32_t>(i) * 2654435761u;
    for (auto _ : state) {
        copyScreen(background, screen);
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyScreen);

void BM_IntroFrame(benchmark::State& state) {
    setUpIntro(state.range(0) != 0);
    for (auto _ : state) {
        if (intro::state.scrollIndex > 150) intro::state.scrollIndex = 68;
        intro::frame(screen);
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
}
// Argument 0: every glyph a solid block; 1: the compiled-in font.
BENCHMARK(BM_IntroFrame)->Arg(0)->Arg(1);

// The operations one at a time, to see where a frame's time goes.
template <void (*Op)()>
void BM_Operation(benchmark::State& state) {
    setUpIntro();
    updateWaveTables();
    for (auto _ : state) {
        intro::state.frameStep = 4.4;
        intro::state.time += 0.88;
        if (intro::state.scrollIndex > 150) intro::state.scrollIndex = 68;
        Op();
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
}
void sineBars() { drawSineBars(screen); }
void stars() {
    updateStars();
    drawStars(screen);
}
void titleLines() { drawTitleLines(screen); }
void scrollerStep() {
    updateScroller();
    drawScroller(screen);
}
void gradient() { drawGradient(screen); }
BENCHMARK(BM_Operation<sineBars>)->Name("drawSineBars");
BENCHMARK(BM_Operation<updateWaveTables>)->Name("updateWaveTables");
BENCHMARK(BM_Operation<stars>)->Name("drawStars");
BENCHMARK(BM_Operation<titleLines>)->Name("drawTitleLines");
BENCHMARK(BM_Operation<scrollerStep>)->Name("drawScroller");
BENCHMARK(BM_Operation<gradient>)->Name("drawGradient");

// Keeps the time per iteration of every benchmark it reports (the mean of
// the repetitions when there are several).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if ((r.run_type == Run::RT_Iteration && r.repetitions <= 1) ||
                (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean"))
                seconds[r.run_name.str()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto copy = reporter.seconds.find("BM_CopyScreen");
    if (copy == reporter.seconds.end() || copy->second <= 0) return 0;
    bool met = true;
    for (const char* name : {"BM_IntroFrame/0", "BM_IntroFrame/1"}) {
        const auto frame = reporter.seconds.find(name);
        if (frame == reporter.seconds.end()) continue;
        const double ratio = frame->second / copy->second;
        std::printf("%s (%s) / copyScreen = %.2f (target <= %.1f): %s\n", name,
                    name[14] == '0' ? "solid glyphs" : "compiled-in font", ratio, kTarget,
                    ratio <= kTarget ? "met" : "NOT met");
        met = met && ratio <= kTarget;
    }
    return met ? 0 : 1;
}
