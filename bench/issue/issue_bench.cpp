// loadArticle against copyScreen, measured in the same run. The ratios are
// printed after the benchmarks; the target is at most 10 for both slots.
// Filling the tables at start-up is shown alongside (it should stay a
// small fraction of a millisecond), and so is what `--issue DIR` adds to
// the start: reading, checking and building the repository's issue folder
// (BM_ReadEdition) and showing it in place of the compiled-in issue
// (BM_ShowEdition).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/screen.h"
#include "issue/content.h"
#include "issue/editions.h"
#include "issue/viewer.h"

using namespace core;
using namespace issue;

namespace {

std::unique_ptr<ScreenBuffer> from, target;

void BM_CopyScreen(benchmark::State& state) {
    for (auto _ : state) {
        copyScreen(*from, *target);
        benchmark::DoNotOptimize(target->pixels[12345]);
        benchmark::ClobberMemory();
    }
}

void BM_LoadArticle(benchmark::State& state) {
    const int slot = static_cast<int>(state.range(0));
    for (auto _ : state) {
        loadArticle(slot);
        benchmark::DoNotOptimize(viewer.lineCount);
        benchmark::ClobberMemory();
    }
}

void BM_FillArticleTables(benchmark::State& state) {
    for (auto _ : state) {
        fillArticleTables();
        benchmark::ClobberMemory();
    }
}

void BM_ReadEdition(benchmark::State& state) {
    const FolderSource folder(QV_SOURCE_DIR "/issue");
    for (auto _ : state) {
        Edition edition;
        source::Problems problems;
        if (!readEdition(folder, edition, problems)) state.SkipWithError(problems.text().c_str());
        benchmark::DoNotOptimize(edition.tables.lines.data());
    }
}

void BM_ShowEdition(benchmark::State& state) {
    const FolderSource folder(QV_SOURCE_DIR "/issue");
    Edition edition;
    source::Problems problems;
    if (!readEdition(folder, edition, problems)) state.SkipWithError(problems.text().c_str());
    loadArticle(slotNumber(Slot::Editorial));
    for (auto _ : state) {
        showEdition(&edition);
        benchmark::ClobberMemory();
    }
    showEdition(nullptr);
}

BENCHMARK(BM_CopyScreen);
BENCHMARK(BM_ReadEdition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowEdition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillArticleTables);
BENCHMARK(BM_LoadArticle)->Arg(4)->Arg(16);

// Collects the real time per iteration (in seconds) of every run to print
// the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration[r.benchmark_name()] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    from = std::make_unique<ScreenBuffer>();
    target = std::make_unique<ScreenBuffer>();
    for (int i = 0; i < kScreenWords; ++i) from->pixels[i] = static_cast<std::uint32_t>(i) * 2654435761u;
    fillArticleTables();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.perIteration["BM_CopyScreen"];
    if (copy > 0) {
        for (const char* name :
             {"BM_LoadArticle/4", "BM_LoadArticle/16", "BM_FillArticleTables", "BM_ReadEdition", "BM_ShowEdition"}) {
            const auto it = reporter.perIteration.find(name);
            if (it != reporter.perIteration.end())
                std::printf("%s / BM_CopyScreen = %.2f (%.3f ms)%s\n", name, it->second / copy, it->second * 1e3,
                            it->first.rfind("BM_LoadArticle", 0) == 0 ? " (target <= 10)" : "");
        }
    }
    benchmark::Shutdown();
    return 0;
}
