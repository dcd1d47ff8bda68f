// The same measurements natively and in WebAssembly, for the web edition's
// figures: bench/web/compare.sh runs this program both ways in one go and
// prints the ratios (WebAssembly time / native time).
//
//   web_bench [--async]
//
// Prints one line per measurement: name, seconds per operation. The
// operations: copyScreen (the reference), a reader frame on the editorial,
// an intro frame with the compiled-in font, and SID playFrame of 882
// samples on tune 1. --async (the asyncify build only) installs the browser
// platform first, so that the asyncify build's instrumented paths are taken;
// the intro frame presents, so it runs on the headless platform always.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/screen.h"
#include "core/services.h"
#include "assets/assets.h"
#include "display/headless.h"
#include "intro/intro.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/reader.h"
#include "sid/sid_machine.h"

using namespace core;
using namespace issue;
using namespace sid;

namespace {

// Frames of 16.6 ms and the 1 ms pause: the intro as at about 57 frames a second.
display::HeadlessPlatform headless(0.0166);
ScreenBuffer source;
ScreenBuffer screen;  // the frames are drawn here
volatile std::uint32_t sink;

template <class F>
double secondsPer(F&& op, double minSeconds = 0.5) {
    for (int i = 0; i < 10; ++i) op();
    long n = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
        for (int i = 0; i < 20; ++i) op();
        n += 20;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < minSeconds);
    return elapsed / static_cast<double>(n);
}

void setUpReader() {
    issue::prepare();
    reader::prepare();
    reader::buildSkinBackgrounds();
    loadArticle(11);
    setLineOffset(5);
    reader::state.mouseX = 400;
    reader::state.mouseY = 300;
}

void setUpIntro() {
    intro::resetIntroState();
    intro::introFontSource = intro::IntroFontSource{bigFontSheet, bigFontPalette};
    intro::convertIntroFont();
    seedRandom(1);
    intro::initStars();
    intro::state.scrollIndex = 68;
    intro::state.scrollHoldUntil = -1;
}

}  // namespace

#if defined(QV_WEB_BENCH_ASYNC)
#include "display/web_platform.h"
#endif

int main(int argc, char** argv) {
    const bool async = argc > 1 && std::strcmp(argv[1], "--async") == 0;
#if defined(QV_WEB_BENCH_ASYNC)
    if (async) display::setPlatform(&display::webPlatform());
    else display::setPlatform(&headless);
#else
    if (async) {
        std::fprintf(stderr, "web_bench: --async is for the asyncify build\n");
        return 2;
    }
    display::setPlatform(&headless);
#endif
    for (int i = 0; i < kScreenWords; ++i) source.pixels[i] = static_cast<std::uint32_t>(i) * 2654435761u;
    const double copy = secondsPer([] {
        copyScreen(source, screen);
        sink = screen.pixels[1234];
    });
    std::printf("copyScreen %.9f\n", copy);

    setUpReader();
    const double readerFrame = secondsPer([] {
        reader::animate();
        reader::updateScrollbarPointer();
        reader::drawFrame(screen);
        reader::dragScrollbar();
        reader::state.time += 4.1666;
        sink = screen.pixels[1000];
    });
    std::printf("readerFrame %.9f\n", readerFrame);

    setUpIntro();
    display::setPlatform(&headless);
    const double introFrame = secondsPer([] {
        if (intro::state.scrollIndex > 150) intro::state.scrollIndex = 68;
        intro::frame(screen);
        sink = screen.pixels[1000];
    });
    std::printf("introFrame %.9f\n", introFrame);

    const EmbeddedBlob& tune = tuneTable[1];
    resetMachine(44100);
    loadPsid(tune.data, tune.size);
    startSong(0);
    static std::int16_t out[882];
    const double play = secondsPer([] {
        playFrame(out, 882);
        sink = static_cast<std::uint32_t>(out[100]);
    });
    std::printf("playFrame %.9f\n", play);
    std::printf("playFrameRealTime %.1f\n", (882.0 / 44100.0) / play);
    return 0;
}
