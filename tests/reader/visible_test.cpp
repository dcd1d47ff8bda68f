// Every line of every article of the issue can be read: scrolled through
// with the Down arrow held, as a reader does, each line with text is shown
// whole (all twelve of its pixel rows inside the viewer's clip) at least once,
// the last line of a long article included.
#include <gtest/gtest.h>

#include "reader_support.h"

namespace {

// The text clip of skin 2; skin 1's ends one row higher, which can take only
// the lowest pixel row of a descender (g, j, p, q, y).
constexpr int kClipTop = 193, kClipBottom = 570;

bool hasText(int line) {
    for (int j = 1; j <= 80; ++j)
        if (viewer.glyphGrid[line][j] > ' ') return true;
    return false;
}

TEST(VisibleLines, HeldDownShowsEveryLineOfEverySlotWhole) {
    auto h = rt::freshReader();
    rt::realIssue();
    int frame = 0;
    for (int slot = 1; slot <= kMaxSlot; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        loadArticle(slot);
        const int count = viewer.lineCount;
        std::vector<bool> whole(static_cast<std::size_t>(count), false);
        auto note = [&] {
            for (int i = 0; i <= 32; ++i) {
                const int line = viewer.topLine + i, y = viewer.lineOffset + 175 + 12 * i;
                if (line < count && y >= kClipTop && y + 11 <= kClipBottom) whole[static_cast<std::size_t>(line)] = true;
            }
        };
        h->keyDown(frame, display::Key::Down);
        // Two frames a line, and a few more to settle at the end.
        for (int k = 0; k < 2 * count + 4; ++k) {
            ASSERT_EQ(rt::runFrames(1), 1);
            ++frame;
            note();
        }
        h->keyUp(frame, display::Key::Down);
        ASSERT_EQ(rt::runFrames(1), 1);
        ++frame;
        EXPECT_EQ(viewer.topLine, std::max(0, count - 33));
        for (int line = 0; line < count; ++line)
            EXPECT_TRUE(!hasText(line) || whole[static_cast<std::size_t>(line)])
                << "line " << line << " of " << count << " is never shown whole";
    }
}

}  // namespace
