// Reader frames allocate nothing: a counting allocator watches scripted
// frames with clicks, wipes, article loads, scrolling, drags and skin keys,
// and frames of the editors' preview.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "reader_support.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

long countedFrames(int n) {
    allocations = 0;
    counting = true;
    rt::runFrames(n);
    counting = false;
    return allocations.load();
}

TEST(ReaderAllocations, NoneInFramesWipesOrLoads) {
    auto h = rt::freshReader();
    rt::realIssue();
    rt::fakeChannelCount = 4;
    rt::fakeNotes[0] = 58;
    rt::fakeNotes[1] = 70;
    // Warm-up frame: first-use work of the platform is not the reader's.
    rt::runFrames(2);
    int f = h->framesPresented();
    h->click(f + 1, 200, 73);           // an article entry: wipes and a load
    h->keyDown(f + 160, display::Key::Down);      // arrow scrolling
    h->keyUp(f + 170, display::Key::Down);
    h->wheel(f + 172, -3);
    h->press(f + 175, display::Key::PageDown);
    h->press(f + 178, display::Key::End);
    h->press(f + 181, display::Key::Home);
    h->move(f + 184, 783, 300);          // a drag on the track
    h->buttonDown(f + 184);
    h->move(f + 186, 783, 500);
    h->buttonUp(f + 188);
    h->press(f + 190, display::Key::F2);
    h->click(f + 192, 520, 113);         // the tab switch
    h->click(f + 196, 716, 75);          // RULES: wipes and a load
    h->click(f + 360, 716, 50);          // MUTE
    h->move(f + 364, 79, 75);            // hover glow
    EXPECT_EQ(countedFrames(80), 0);
    EXPECT_GE(h->framesPresented(), f + 380) << "the scripted actions ran";
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Rules], 1);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Mute], 1);
}

// The editors' preview between changes: the box of errors drawn, the
// watched folder asked after every frame.
TEST(ReaderAllocations, NoneWithTheProblemBoxOverThePageAndAFolderWatched) {
    auto h = rt::freshReader();
    rt::realIssue();
    char folder[] = "/tmp/qv-alloc-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char error[128];
    ASSERT_TRUE(h->watchFolder(folder, ".txt", error, sizeof error)) << error;
    std::vector<std::string> problems;
    for (int i = 1; i <= 40; ++i) problems.push_back("slots/11-editorial.txt:" + std::to_string(i) + ": content after %end");
    reader::showProblems(problems);
    rt::runFrames(2);
    allocations = 0;
    counting = true;
    int changes = 0;
    for (int i = 0; i < 60 && reader::frame(screen); ++i) changes += h->folderChanged() ? 1 : 0;
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(reader::problemsShown());
    reader::showProblems({});
    rmdir(folder);
}

}  // namespace
