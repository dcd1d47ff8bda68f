// Scrolling by arrow keys, wheel, page keys, Home and End, and the
// scrollbar grip and drag, across reader frames.
#include <gtest/gtest.h>

#include "reader_support.h"

namespace {

// Each test drives a reader made afresh by freshReader, so the frame numbers given to the input
// calls count from that reader's start. Input takes effect at the present of the frame it names,
// so the reader acts on it one frame later.
struct ScrollTest : ::testing::Test {
    std::unique_ptr<display::HeadlessPlatform> h;
    void SetUp() override { h = rt::freshReader(); }
    // Background pixel the reader starts from at x, y; comparing a drawn pixel with it tells
    // whether something was painted there.
    static std::uint32_t skin(int x, int y, int s = 1) { return rt::skinPixel(s, x, y); }
};

// With 20 lines every way of scrolling is tried and none may move the top line. The first frame is
// still drawn at offset 0; from the second the text sits at offset 5, the resting place of an
// article of up to 32 lines.
TEST_F(ScrollTest, ShortArticleDoesNotScrollAndSettlesAtOffsetFive) {
    rt::setPlainArticle(20);
    h->keyDown(0, display::Key::Down);
    h->wheel(1, -2);
    h->press(2, display::Key::PageDown);
    h->press(4, display::Key::End);
    std::vector<std::uint32_t> first, second;
    h->onFrame = [&](int n, const std::uint32_t* p) {
        if (n == 1) first.assign(p, p + kScreenWords);
        if (n == 2) second.assign(p, p + kScreenWords);
    };
    rt::runFrames(8);
    EXPECT_EQ(viewer.topLine, 0);
    EXPECT_EQ(viewer.lineOffset, 5);
    // Line 1 ("Line 1", opaque) is drawn 5 pixels higher in the first frame.
    for (int j = 0; j < 9; ++j)
        for (int row = 193; row < 199; ++row) {
            const int v1 = rt::syntheticShade('L', 1, row - 187, j);
            const int v2 = rt::syntheticShade('L', 1, row - 192, j);
            ASSERT_EQ(first[static_cast<std::size_t>(row * 800 + 32 + j)], v1 ? rampColour(v1, 2) : 0u);
            ASSERT_EQ(second[static_cast<std::size_t>(row * 800 + 32 + j)], v2 ? rampColour(v2, 2) : 0u);
        }
    // No grip on the track.
    for (int y = 195; y < 215; ++y) EXPECT_EQ(second[static_cast<std::size_t>(y * 800 + 780)], skin(780, y));
}

// One scroll action on an article of the given length. The last allowed top line is lines - 33, so
// 100 lines stop at 67, 34 at 1, and 33 or fewer at 0.
struct KeyCase {
    const char* what;
    int lines;
    int startTop;
    enum { PageUp, PageDown, Home, End, Wheel, Swipe } action;
    int notches;  // for the wheel: negative = towards the user; for a swipe: lines, positive = on
    int wantTop;
};

// A page is 33 lines and a wheel notch is 4, both cut off at the limits: page down from 60 would
// reach 93 but stops at 67, and three notches from 0 give 12.
TEST_F(ScrollTest, PageKeysHomeEndAndWheelKeepTheLimits) {
    const KeyCase cases[] = {
        {"page down from 60", 100, 60, KeyCase::PageDown, 0, 67},
        {"page down from 0", 100, 0, KeyCase::PageDown, 0, 33},
        {"page up from 50", 100, 50, KeyCase::PageUp, 0, 17},
        {"page up from 10", 100, 10, KeyCase::PageUp, 0, 0},
        {"end", 100, 5, KeyCase::End, 0, 67},
        {"home", 100, 50, KeyCase::Home, 0, 0},
        {"one notch towards the user", 100, 0, KeyCase::Wheel, -1, 4},
        {"three notches between two frames", 100, 0, KeyCase::Wheel, -3, 12},
        {"notch towards the user near the end", 100, 65, KeyCase::Wheel, -1, 67},
        {"notch away near the top", 100, 2, KeyCase::Wheel, 1, 0},
        {"notch away at the top", 100, 0, KeyCase::Wheel, 1, 0},
        {"two notches away", 100, 30, KeyCase::Wheel, 2, 22},
        {"33 lines: page down", 33, 0, KeyCase::PageDown, 0, 0},
        {"33 lines: end", 33, 0, KeyCase::End, 0, 0},
        {"33 lines: wheel", 33, 0, KeyCase::Wheel, -1, 0},
        {"34 lines: end", 34, 0, KeyCase::End, 0, 1},
        {"34 lines: page down", 34, 0, KeyCase::PageDown, 0, 1},
        {"34 lines: wheel", 34, 0, KeyCase::Wheel, -5, 1},
        {"20 lines: end", 20, 0, KeyCase::End, 0, 0},
        // A finger moves the text line by line, as far as it went.
        {"swipe of 7 lines on", 100, 10, KeyCase::Swipe, 7, 17},
        {"swipe of 7 lines back", 100, 10, KeyCase::Swipe, -7, 3},
        {"swipe past the end", 100, 60, KeyCase::Swipe, 500, 67},
        {"swipe past the top", 100, 5, KeyCase::Swipe, -1000000, 0},
        {"swipe back at the top", 100, 0, KeyCase::Swipe, -3, 0},
        {"33 lines: swipe", 33, 0, KeyCase::Swipe, 4, 0},
        {"34 lines: swipe", 34, 0, KeyCase::Swipe, 4, 1},
    };
    for (const KeyCase& c : cases) {
        // A new reader for each case restarts the frame count, so input set for frame 1 still lies
        // ahead, and no scroll state is left over from the case before.
        h = rt::freshReader();
        rt::setPlainArticle(c.lines);
        viewer.topLine = c.startTop;
        // 6 differs from both 0 and 5, so the check below notices if the action resets the offset
        // or the short article rule replaces it.
        viewer.lineOffset = 6;
        switch (c.action) {
        case KeyCase::PageUp: h->press(1, display::Key::PageUp); break;
        case KeyCase::PageDown: h->press(1, display::Key::PageDown); break;
        case KeyCase::Home: h->press(1, display::Key::Home); break;
        case KeyCase::End: h->press(1, display::Key::End); break;
        case KeyCase::Wheel: h->wheel(1, c.notches); break;
        case KeyCase::Swipe: h->swipe(1, c.notches); break;
        }
        rt::runFrames(4);
        EXPECT_EQ(viewer.topLine, c.wantTop) << c.what;
        // Articles of up to 32 lines are left out because their offset is set to 5 whatever the
        // action.
        if (c.lines > 32) {
            EXPECT_EQ(viewer.lineOffset, 6) << c.what << ": the offset is left alone";
        }
    }
}

TEST_F(ScrollTest, HeldArrowKeysMoveSixPixelsAFrame) {
    rt::setPlainArticle(100);
    // Held from the present of frame 1, so frames 2, 3 and 4 scroll.
    h->keyDown(1, display::Key::Down);
    h->keyUp(4, display::Key::Down);
    rt::runFrames(1);
    EXPECT_EQ(viewer.topLine, 0);
    EXPECT_EQ(viewer.lineOffset, 0);
    rt::runFrames(1);
    EXPECT_EQ(viewer.topLine, 1);
    EXPECT_EQ(viewer.lineOffset, 6);
    rt::runFrames(1);
    EXPECT_EQ(viewer.topLine, 2);
    EXPECT_EQ(viewer.lineOffset, 12);
    rt::runFrames(1);
    EXPECT_EQ(viewer.topLine, 2);
    EXPECT_EQ(viewer.lineOffset, 6);
    rt::runFrames(1);  // released at the present of frame 4
    EXPECT_EQ(viewer.lineOffset, 6);
    // Up: 6 + 6 = 12 steps back a line.
    h->keyDown(6, display::Key::Up);
    h->keyUp(10, display::Key::Up);
    rt::runFrames(1);
    const int expect[][2] = {{1, 0}, {1, 6}, {0, 0}, {0, 0}};
    for (const auto& e : expect) {
        rt::runFrames(1);
        EXPECT_EQ(viewer.topLine, e[0]);
        EXPECT_EQ(viewer.lineOffset, e[1]);
    }
}

// The last top line is 1 here, so one step in either direction reaches a limit. Down is handled
// before Up within a frame, and the result depends on that order.
TEST_F(ScrollTest, ArrowKeysStopAtTheLimitsKeepingTheOffset) {
    rt::setPlainArticle(34);
    h->keyDown(1, display::Key::Down);
    h->keyDown(1, display::Key::Up);  // both act in one frame
    rt::runFrames(2);
    // Down: -6 -> top 1, offset 6; then Up: +6 = 12 -> top 0, offset 0.
    EXPECT_EQ(viewer.topLine, 0);
    EXPECT_EQ(viewer.lineOffset, 0);
    h->keyUp(2, display::Key::Up);
    rt::runFrames(4);
    EXPECT_EQ(viewer.topLine, 1);
    EXPECT_EQ(viewer.lineOffset, 6);
}

// Checks the grip for each top line of a 100 line article in both skins: its row, its corners and
// the pixels just outside it.
TEST_F(ScrollTest, GripPositionFollowsItsOwnFormula) {
    rt::setPlainArticle(100);
    // The loop variable hides the fixture's skin() helper, so the body calls rt::skinPixel
    // directly.
    for (int skin = 1; skin <= 2; ++skin)
        for (int top = 0; top <= 67; ++top) {
            reader::state.currentSkin = rt::skinNumbered(skin);
            viewer.topLine = top;
            // The 361 rows of travel are shared among 67 steps: top 1 gives 5.39, so row 200, and
            // top 67 gives row 556.
            const int want = 195 + rt::nearest(361.0 / 67.0 * top);
            ASSERT_EQ(gripY(), want);
            // The grip is blended over what is already on the screen, so the background has to be
            // restored on each pass or the tints would add up.
            copySkinBackground(screen);
            drawScrollGrip(screen);
            // Both edge columns belong to the grip, so gw is one less than its width: columns 779
            // to 787 in skin 1 and 783 to 792 in skin 2.
            const int gx = skin == 1 ? 779 : 783, gw = skin == 1 ? 8 : 9;
            const int g = skin == 1 ? 150 : 150, r = skin == 1 ? 100 : 50;
            for (int y : {want, want + 19})
                for (int x : {gx, gx + gw})
                    ASSERT_EQ(screen.at(x, y), rt::blend(rt::skinPixel(skin, x, y), 80, r, g, 250)) << top;
            ASSERT_EQ(screen.at(gx, want - 1), rt::skinPixel(skin, gx, want - 1));
            ASSERT_EQ(screen.at(gx, want + 20), rt::skinPixel(skin, gx, want + 20));
            ASSERT_EQ(screen.at(gx - 1, want), rt::skinPixel(skin, gx - 1, want));
            ASSERT_EQ(screen.at(gx + gw + 1, want), rt::skinPixel(skin, gx + gw + 1, want));
        }
    viewer.topLine = 67;
    EXPECT_EQ(gripY(), 556);
}

TEST_F(ScrollTest, GripHighlightLayerUsesItsAlpha) {
    rt::setPlainArticle(100);
    reader::state.gripHighlight = 45;
    copySkinBackground(screen);
    drawScrollGrip(screen);
    EXPECT_EQ(screen.at(780, 200), rt::blend(rt::blend(skin(780, 200), 80, 100, 150, 250), 45, 100, 125, 200));
}

// Two limits differ by a line: the scrollbar handler runs from 33 lines, but there is nothing to
// scroll, and so no grip, until 34.
TEST_F(ScrollTest, ThirtyThreeLinesTakeTheScrollbarPathWithoutAGrip) {
    rt::setPlainArticle(33);
    h->move(0, 783, 300);
    std::vector<std::uint32_t> f;
    h->onFrame = [&](int n, const std::uint32_t* p) {
        if (n == 5) f.assign(p, p + kScreenWords);
    };
    rt::runFrames(5);
    // Frame 1 still has the pointer at 0, 0; frames 2 to 5 add 5 each, which makes 20.
    EXPECT_EQ(reader::state.gripHighlight, 20) << "the drag handler runs";
    EXPECT_EQ(viewer.lineOffset, 0) << "the offset is not set to 5";
    for (int y = 195; y < 215; ++y) EXPECT_EQ(f[static_cast<std::size_t>(y * 800 + 779)], skin(779, y));
    // 32 lines: the handler does not run.
    h = rt::freshReader();
    rt::setPlainArticle(32);
    h->move(0, 783, 300);
    rt::runFrames(5);
    EXPECT_EQ(reader::state.gripHighlight, 0);
    EXPECT_EQ(viewer.lineOffset, 5);
}

// While the drag lasts the top line is (y - 200) * 68 / 352, rounded and then limited to 0..67,
// whatever the pointer's column.
TEST_F(ScrollTest, DragMapsThePointerRowToTheTopLine) {
    struct Step {
        int x, y;
        int wantTop;
    };
    rt::setPlainArticle(100);
    viewer.lineOffset = 6;
    h->move(0, 783, 300);
    h->buttonDown(0);
    // Halves round to the even number, which is why 8.5 goes down and 25.5 goes up.
    const Step steps[] = {
        {783, 300, 19},  // 100 * 68 / 352 = 19.3
        {783, 200, 0},   {783, 201, 0},  {783, 206, 1},  {783, 244, 8},   // 8.5 rounds to 8
        {783, 332, 26},  // 25.5 rounds to 26
        {783, 376, 34},  {783, 560, 67}, // 69.55 rounds to 70, limited to 67
        {400, 400, 39},  // the drag goes on off the track
        {400, 50, 0},    // above the track: limited to 0
    };
    rt::runFrames(2);
    // Each step is timed from the frames presented so far: the move lands in the next frame, and
    // the one after that acts on it.
    int frame = h->framesPresented();
    for (const Step& s : steps) {
        h->move(frame + 1, s.x, s.y);
        rt::runFrames(2);
        frame = h->framesPresented();
        EXPECT_EQ(viewer.topLine, s.wantTop) << s.x << "," << s.y;
        EXPECT_EQ(reader::state.dragActive, 1);
        EXPECT_EQ(reader::state.cursorMode, CursorMode::Normal);
        EXPECT_EQ(viewer.lineOffset, 6);
    }
    // Released off the track: the drag ends, the view stays.
    h->buttonUp(frame + 1);
    h->move(frame + 3, 400, 500);
    rt::runFrames(4);
    EXPECT_EQ(reader::state.dragActive, 0);
    EXPECT_EQ(viewer.topLine, 0);
}

// The button is pressed off the track and still held when the pointer arrives at frame 3. Frame 4
// takes this as the start of a drag: (376 - 200) * 68 / 352 = 34.
TEST_F(ScrollTest, PressThatBeganElsewhereDragsOnceOnTheTrack) {
    rt::setPlainArticle(100);
    h->move(0, 400, 300);
    h->buttonDown(0);
    h->move(3, 783, 376);
    rt::runFrames(3);
    EXPECT_EQ(reader::state.dragActive, 0);
    EXPECT_EQ(viewer.topLine, 0);
    rt::runFrames(1);
    EXPECT_EQ(reader::state.dragActive, 1);
    EXPECT_EQ(viewer.topLine, 34);
}

// The highlight gains 5 in each frame with the pointer on the track, up to 125, and loses 5 in
// each frame off it, down to 0.
TEST_F(ScrollTest, HighlightRisesAndFallsInStepsOfFive) {
    rt::setPlainArticle(100);
    h->move(0, 783, 300);
    h->move(30, 400, 300);
    std::vector<int> seen;
    for (int n = 0; n < 60; ++n) {
        rt::runFrames(1);
        seen.push_back(reader::state.gripHighlight);
    }
    // Frame 1 sees the pointer at 0, 0 (off the track).
    EXPECT_EQ(seen[0], 0);
    // seen is indexed from 0, so frame n is at n - 1. Frame 2 is the first on the track with 5,
    // and frame 26 reaches 25 * 5 = 125.
    for (int n = 2; n <= 26; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n - 1)], 5 * (n - 1)) << n;
    EXPECT_EQ(seen[25], 125);
    EXPECT_EQ(seen[29], 125);
    // The move away at frame 30 is seen in frame 31, which gives 120; frame 55 is back at 0.
    for (int n = 31; n <= 55; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n - 1)], 125 - 5 * (n - 30)) << n;
    EXPECT_EQ(seen[59], 0);
}

// The bounds themselves are off the track: in skin 1, x must be above 775 and y between 200 and
// 561, and in skin 2, x must be above 780.
TEST_F(ScrollTest, TrackBoundsAreStrictPerSkin) {
    const struct {
        int skin, x, y;
        bool on;
    } cases[] = {{1, 775, 300, false}, {1, 776, 300, true},  {1, 790, 300, true},  {1, 791, 300, true} /* polled as 789 */,
                 {1, 783, 200, false}, {1, 783, 201, true},  {1, 783, 560, true},  {1, 783, 561, false},
                 {2, 780, 300, false}, {2, 781, 300, true},  {2, 789, 300, true},  {2, 776, 300, false}};
    for (const auto& c : cases) {
        h = rt::freshReader();
        rt::setPlainArticle(100);
        reader::state.currentSkin = rt::skinNumbered(c.skin);
        h->move(0, c.x, c.y);
        rt::runFrames(2);
        // Only the second frame sees the pointer, so a hit shows as exactly one highlight step.
        EXPECT_EQ(reader::state.gripHighlight, c.on ? 5 : 0) << c.skin << ": " << c.x << "," << c.y;
    }
}

}  // namespace
