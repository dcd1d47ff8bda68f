// A whole reader picture, from the skin copy to the pointer (no
// presentation), on three pages, against copyScreen in the same run.
//
// Each frame benchmark reports x_copyScreen: its time per frame divided by
// the time of one copyScreen measured in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/services.h"
#include "assets/assets.h"
#include "display/headless.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "reader/reader.h"

using namespace core;
using namespace issue;
using namespace reader;
using namespace music;

namespace {

display::HeadlessPlatform headless;
ScreenBuffer copySource;
ScreenBuffer screen;  // the frames are drawn here

bool anyNonZero(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 0) return true;
    return false;
}

// A stand-in font when the real sheet is not embedded: every glyph inked.
const std::uint8_t* standInSheet() {
    static std::uint8_t sheet[2048 * 28];
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 2048; ++x)
            sheet[y * 2048 + x] = static_cast<std::uint8_t>((y % 14) < 12 && (x + y) % 3 != 0 ? 1 + (x * 7 + y) % 11 : 0);
    return sheet;
}
const std::uint8_t* standInPalette() {
    static std::uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i * 37);
    return palette;
}

// Dense article lines: 80 characters, both faces, many colours.
std::vector<std::string> bandCodes;
void fillDenseArticle(int lines, const char* band) {
    bandCodes.assign(static_cast<std::size_t>(lines), band);
    for (int r = 0; r <= kMaxLine; ++r) {
        for (int j = 0; j <= 80; ++j) {
            const bool inside = r < lines && j >= 1;
            viewer.glyphGrid[r][j] = inside ? static_cast<std::uint8_t>(33 + (r * 7 + j * 3) % 90) : 0;
            viewer.colourGrid[r][j] = static_cast<std::uint8_t>(inside ? 1 + (r + j) % 30 : 1);
            viewer.faceGrid[r][j] = static_cast<std::uint8_t>(inside ? 1 + (j / 10) % 2 : 0);
        }
        viewer.bandList[r] = r < lines ? std::string_view(bandCodes[static_cast<std::size_t>(r)]) : std::string_view();
    }
    viewer.lineCount = lines;
    viewer.topLine = 0;
    viewer.lineOffset = 0;
}

void setUpReader() {
    static bool done = false;
    if (done) return;
    done = true;
    display::setPlatform(&headless);
    headless.openWindow("bench", kScreenWidth, kScreenHeight);
    issue::prepare();
    if (anyNonZero(fontSheet, sizeof fontSheet))
        reader::prepare();
    else
        reader::prepare(standInSheet(), standInPalette());
    buildSkinBackgrounds();
    if (!anyNonZero(skinPictures, sizeof skinPictures))
        for (ScreenBuffer& background : skinBackground)
            for (int i = 0; i < kScreenWords; ++i) background.pixels[i] = (static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFF;
    if (content.readerTitle.empty()) content.readerTitle = "THE QUORVELINE CHARTS ISSUE 42";
    static std::string ticker = std::string(65, ' ') + "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin";
    if (content.tickerText[1].empty()) content.tickerText[1] = ticker;
    reader::state.mouseX = 400;
    reader::state.mouseY = 300;
    reader::state.tickerPosition = 70;
}

double copyScreenSeconds() {
    static double seconds = 0;
    if (seconds > 0) return seconds;
    for (int i = 0; i < 20; ++i) copyScreen(copySource, screen);  // warm
    const int n = 400;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        copyScreen(copySource, screen);
        benchmark::ClobberMemory();
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    return seconds;
}

void drawOneFrame() {
    reader::animate();
    reader::updateScrollbarPointer();
    reader::drawFrame(screen);
    reader::dragScrollbar();
    reader::state.time += 4.1666;  // a 60 Hz frame
}

void runFrames(benchmark::State& state) {
    const double copy = copyScreenSeconds();
    for (int i = 0; i < 10; ++i) drawOneFrame();
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        drawOneFrame();
        benchmark::DoNotOptimize(screen.pixels[1000]);
        ++frames;
    }
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            static_cast<double>(frames);
    state.counters["x_copyScreen"] = perFrame / copy;
}

// True when the issue's content is embedded and loads.
bool loadSlot(int slot) {
    loadArticle(slot);
    return viewer.lineCount > 1;
}

void BM_CopyScreen(benchmark::State& state) {
    setUpReader();
    for (auto _ : state) {
        copyScreen(copySource, screen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyScreen);

void BM_FrameEditorial(benchmark::State& state) {
    setUpReader();
    if (!loadSlot(11)) fillDenseArticle(120, "0");
    viewer.lineOffset = 5;
    runFrames(state);
}
BENCHMARK(BM_FrameEditorial);

void BM_FrameSlot4Middle(benchmark::State& state) {
    setUpReader();
    if (!loadSlot(4)) fillDenseArticle(1310, "0");
    viewer.topLine = (viewer.lineCount - 33) / 2;
    viewer.lineOffset = 6;
    runFrames(state);
}
BENCHMARK(BM_FrameSlot4Middle);

// The editorial's text with a cycling band under every line: every glyph
// takes the transparent form over a band.
void BM_FrameCyclingBands(benchmark::State& state) {
    setUpReader();
    if (loadSlot(11)) {
        for (int r = 0; r < viewer.lineCount; ++r) viewer.bandList[r] = "8";
    } else {
        fillDenseArticle(200, "8");
    }
    viewer.lineOffset = 6;
    runFrames(state);
}
BENCHMARK(BM_FrameCyclingBands);

// Worst case for information: 80 characters on every line in 30 colours
// and both faces, all over cycling bands.
void BM_FrameDenseCyclingWorstCase(benchmark::State& state) {
    setUpReader();
    fillDenseArticle(200, "8");
    viewer.lineOffset = 6;
    runFrames(state);
}
BENCHMARK(BM_FrameDenseCyclingWorstCase);

}  // namespace

BENCHMARK_MAIN();
