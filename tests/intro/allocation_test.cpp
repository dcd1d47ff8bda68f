// Intro frames allocate nothing: every allocation of the process is counted
// while loop frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/services.h"
#include "intro/intro.h"
#include "support.h"

using namespace core;
using namespace intro;

namespace {
// Relaxed order is enough: only the total is read, and no other data is published through it.
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global operator new for the whole test program; the default array form calls it
// too, so arrays are counted. A zero size asks malloc for one byte, since malloc(0) may return
// null, which would be taken for failure.
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(IntroAllocation, LoopFramesAllocateNothing) {
    resetForIntroTest();
    IntroRun run;
    long atFrame2 = -1, atFrame40 = -1;
    run.onLoopStart = [](IntroRun& r) { r.headless.press(r.loopFrame(40), display::Key::Escape); };
    run.onFrame = [&](int frame, const std::uint32_t*) {
        if (run.framesBeforeLoop < 0) return;
        if (frame == run.loopFrame(2)) atFrame2 = allocations.load();
        if (frame == run.loopFrame(40)) atFrame40 = allocations.load();
    };
    run.run();
    // -1 means the frame was never seen; without these two checks, -1 minus -1 would pass as zero
    // allocations.
    ASSERT_GE(atFrame2, 0);
    ASSERT_GE(atFrame40, 0);
    EXPECT_EQ(atFrame40 - atFrame2, 0);
}

TEST(IntroAllocation, FadesAllocateNothing) {
    resetForIntroTest();
    display::HeadlessPlatform h;
    display::setPlatform(&h);
    h.openWindow("fade", 800, 600);
    const long before = allocations.load();
    noiseFade(screen, 10);
    noiseFade(screen, 2);
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
