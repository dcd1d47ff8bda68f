// SDL's wheel events as the desktop counts them: by distance, whole notches
// out, natural scrolling turned round, a sideways scroll not at all. The
// message box the desktop draws: its layout and the keys that close it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/input_trackers.h"
#include "display/sdl_platform.h"

namespace {

// One scroll event as wheelNotches takes it: the precise distance, the whole notches and whether
// the direction is reversed. The whole notches count when the precise distance is 0, as in the
// case that expects 2.
struct WheelEvent {
    float preciseY;
    int y;
    bool flipped;
};

TEST(SdlWheel, MessagesComeFromTheDistanceScrolled) {
    struct Case {
        const char* what;
        std::vector<WheelEvent> events;
        int messages;  // each scrolls the reader 4 lines
    };
    // 0.04f lies a hair under 0.04, so the exact sum of 25 steps is just below 1, yet one notch is
    // expected.
    const std::vector<WheelEvent> swipe(25, WheelEvent{0.04f, 0, false});
    // In the last case 0.6 is dropped when -0.2 arrives, and -0.2 when 0.6 follows, which leaves
    // 0.6 and no notch. Plain adding would reach 1.0 and count one.
    const Case cases[] = {
        {"a mouse notch up", {{1.0f, 1, false}}, 1},
        {"a mouse notch down", {{-1.0f, -1, false}}, -1},
        {"three notches in one event", {{3.0f, 3, false}}, 3},
        {"25 touchpad steps of 0.04 (one notch of distance)", swipe, 1},
        {"fractional steps that make no notch", {{0.3f, 0, false}, {0.3f, 0, false}}, 0},
        {"natural scrolling: the notch is turned round", {{1.0f, 1, true}}, -1},
        {"a sideways scroll", {{0.0f, 0, false}}, 0},
        {"no precise amount (SDL before 2.0.18)", {{0.0f, 2, false}}, 2},
        {"a turn of direction drops the remainder", {{0.6f, 0, false}, {-0.2f, 0, false}, {0.6f, 0, false}}, 0},
    };
    for (const Case& c : cases) {
        // A new tracker for each case, since the fraction left over from one would carry into the
        // next.
        display::WheelTracker w;
        for (const WheelEvent& e : c.events) w.scroll(display::wheelNotches(e.preciseY, e.y, e.flipped));
        EXPECT_EQ(w.count, c.messages) << c.what;
    }
}

TEST(DrawnMessageBox, LaysOutTheTextInLinesAroundACentredOk) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string longWord(70, 'x');
    // A line holds 56 characters: the first part of the driver message has 55, so "machine" moves
    // down, and 70 x's split into 56 and 14. The two bytes of the accented letter stay together,
    // while the control byte becomes a question mark.
    const Case cases[] = {
        {"one short line", "Couldn't open audio device", {"Couldn't open audio device"}},
        {"broken at a space",
         "Audio target 'no-such-driver' not available because the machine has no sound card at all",
         {"Audio target 'no-such-driver' not available because the", "machine has no sound card at all"}},
        {"a word too long for a line is cut", longWord, {std::string(56, 'x'), std::string(14, 'x')}},
        {"bytes the font lacks", "caf\xc3\xa9\x01", {"caf\xc3\xa9?"}},
        {"empty", "", {""}},
        {"line breaks kept", "one\ntwo", {"one", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display::DrawnMessageBox box;
        box.layOut("Error", c.text.c_str(), 800, 600);
        EXPECT_EQ(box.lines(), c.lines);
        const display::BoxRect& r = box.box();
        // Twice the box's centre against the screen width; an odd difference cannot be halved
        // evenly, hence the tolerance of 1.
        EXPECT_LE(std::abs(r.x * 2 + r.w - 800), 1);  // centred (to a pixel)
        EXPECT_LE(std::abs(r.y * 2 + r.h - 600), 1);
        const display::BoxRect& ok = box.ok();
        // The far corner is at x + w - 1, because the right and bottom edges lie outside the
        // rectangle.
        EXPECT_TRUE(r.contains(ok.x, ok.y) && r.contains(ok.x + ok.w - 1, ok.y + ok.h - 1));
        EXPECT_FALSE(ok.contains(ok.x - 1, ok.y));
        EXPECT_TRUE(ok.contains(ok.x + ok.w / 2, ok.y + ok.h / 2));
    }
    // At most eight lines; the last says there was more.
    display::DrawnMessageBox box;
    std::string many;
    for (int i = 0; i < 20; ++i) many += "line\n";
    box.layOut("Error", many.c_str(), 800, 600);
    ASSERT_EQ(box.lines().size(), 8u);
    EXPECT_EQ(box.lines().back(), "line...");
}

TEST(DrawnMessageBox, ReturnSpaceAndEscapeCloseIt) {
    // Return and keypad Enter have different key codes in SDL, so both are listed.
    for (int key : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE, SDLK_ESCAPE}) EXPECT_TRUE(display::closesMessageBox(key)) << key;
    for (int key : {SDLK_F1, SDLK_a, SDLK_UP, SDLK_TAB}) EXPECT_FALSE(display::closesMessageBox(key)) << key;
}

}  // namespace
