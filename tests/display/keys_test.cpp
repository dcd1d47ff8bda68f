#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "display/input_trackers.h"

namespace {

TEST(KeyTracker, WordsFollowDownAndPressedSinceQuery) {
    display::KeyTracker t;
    EXPECT_EQ(t.query(display::Key::Escape), 0x0000);
    t.keyDown(display::Key::Escape);
    EXPECT_EQ(t.query(display::Key::Escape), display::kKeyFreshPress);  // first query after the press
    EXPECT_EQ(t.query(display::Key::Escape), 0x8000);          // held across queries: not fresh again
    t.keyDown(display::Key::Escape);                           // auto-repeat is no new press
    EXPECT_EQ(t.query(display::Key::Escape), 0x8000);
    t.keyUp(display::Key::Escape);
    EXPECT_EQ(t.query(display::Key::Escape), 0x0000);
    // Press and release between two queries: seen, but not as a fresh press.
    t.keyDown(display::Key::F3);
    t.keyUp(display::Key::F3);
    EXPECT_EQ(t.query(display::Key::F3), 0x0001);
    EXPECT_EQ(t.query(display::Key::F3), 0x0000);
    // Each key keeps its own bits; querying one does not clear another.
    t.keyDown(display::Key::Up);
    t.keyDown(display::Key::Down);
    EXPECT_EQ(t.query(display::Key::Up), display::kKeyFreshPress);
    EXPECT_EQ(t.query(display::Key::Down), display::kKeyFreshPress);
    EXPECT_EQ(display::functionKey(12), display::Key::F12);
}

TEST(KeyTracker, AnyPressSinceTheLastQueryIsAFreshPress) {
    EXPECT_TRUE(display::isFreshPress(display::kKeyFreshPress));  // down and pressed
    EXPECT_TRUE(display::isFreshPress(0x0001));          // a tap between two queries
    EXPECT_FALSE(display::isFreshPress(0x8000));         // held across queries
    EXPECT_FALSE(display::isFreshPress(0x0000));
}

// Events between frames ('d' down, 'u' up, '|' a new frame that asks once,
// '.' a new frame that does not ask) and the value each asking frame reads.
struct ButtonCase {
    const char* name;
    const char* events;
    const char* seen;
};

TEST(ButtonTracker, EveryPressIsSeenByOneAskingFrame) {
    const ButtonCase cases[] = {
        {"nothing", "|", "0"},
        {"held across frames", "d|||u|", "1110"},
        {"tap inside one frame", "du||", "10"},
        {"two taps inside one frame count once", "dudu||", "10"},
        {"tap while nobody asks, seen by the next asker", "d.u..|||", "100"},
        {"release and press again inside one frame", "d||ud||u|", "11010"},
        {"release, press and release inside one frame", "d|udu|||", "1010"},
        {"pressed since before the first frame", "d|", "1"},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        display::ButtonTracker t;
        std::string seen;
        for (const char* e = c.events; *e != '\0'; ++e) {
            switch (*e) {
            case 'd': t.buttonDown(); break;
            case 'u': t.buttonUp(); break;
            case '.': t.newFrame(); break;
            case '|':
                t.newFrame();
                seen += static_cast<char>('0' + t.query());
                EXPECT_EQ(t.query(), seen.back() - '0');  // one value for the whole frame
                break;
            }
        }
        EXPECT_EQ(seen, c.seen);
    }
}

// Where the press a frame reads went down: the press itself, whatever the
// pointer did before the frame asked; the held press while it is held.
TEST(ButtonTracker, APressKeepsThePlaceItWentDown) {
    struct Case {
        const char* name;
        const char* events;  // 'a', 'b', 'c' down at that place, 'u' up, '|' a frame that asks
        const char* places;  // the place each asking frame reads ('-': no press, the pointer)
    };
    const Case cases[] = {
        {"tap, then the pointer moves on", "au|", "a"},
        {"held while the pointer moves on", "a||u|", "aa-"},
        {"tap while nobody asks, then another place", "au.b|", "a"},
        {"a second tap before the frame is the same press", "aubu|", "a"},
        {"released and pressed elsewhere between two frames", "a|ub||", "a-b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display::ButtonTracker t;
        std::string places;
        for (const char* e = c.events; *e != '\0'; ++e) {
            if (*e >= 'a' && *e <= 'c') t.buttonDown(*e - 'a' + 1, 10 * (*e - 'a' + 1));
            if (*e == 'u') t.buttonUp();
            if (*e == '.') t.newFrame();
            if (*e == '|') {
                t.newFrame();
                const int x = t.pressX(-1), y = t.pressY(-10);
                places += x < 0 ? '-' : static_cast<char>('a' + x - 1);
                EXPECT_EQ(y, 10 * x);
            }
        }
        EXPECT_EQ(places, c.places);
    }
}

TEST(Trackers, ForgottenPressesAreNotSeenAndHeldOnesStayHeld) {
    display::ButtonTracker b;
    b.buttonDown(1, 1);
    b.buttonUp();
    b.newFrame();
    EXPECT_EQ(b.query(), 1);
    b.buttonDown(2, 2);  // a second click, after a release no frame has seen
    b.buttonUp();
    b.forgetPresses();
    EXPECT_EQ(b.query(), 0);
    b.newFrame();
    EXPECT_EQ(b.query(), 0);
    b.buttonDown(3, 3);
    b.forgetPresses();
    EXPECT_EQ(b.query(), 1);  // held: read as down, the press's place with it
    EXPECT_EQ(b.pressX(0), 3);

    display::KeyTracker k;
    k.keyDown(display::Key::Escape);
    k.keyUp(display::Key::Escape);
    k.keyDown(display::Key::Down);
    k.forgetPresses();
    EXPECT_EQ(k.query(display::Key::Escape), 0x0000);
    EXPECT_EQ(k.query(display::Key::Down), display::kKeyDown);
}

}  // namespace

// Notch sizes as the platforms send them: a mouse notch is 1, a touchpad's
// small steps add up, a turn of direction drops the remainder.
TEST(WheelTracker, CountsWholeNotchesOfDistance) {
    struct Case {
        const char* what;
        std::vector<double> events;
        int messages;
    };
    const Case cases[] = {
        {"one notch up", {1.0}, 1},
        {"one notch down", {-1.0}, -1},
        {"a notch of 2.5 steps", {2.5}, 2},
        {"25 steps of 0.04 (a gentle swipe of one notch)", std::vector<double>(25, 0.04), 1},
        {"100 steps of 0.01", std::vector<double>(100, 0.01), 1},
        {"half up then half down", {0.5, -0.5}, 0},
        {"0.9 up, a turn drops it", {0.9, -0.2, 0.9}, 0},
        {"three fractional up then a notch", {0.3, 0.3, 0.3, 1.0}, 1},
        {"nothing and not a number", {0.0, std::nan(""), -0.0}, 0},
        {"a huge event is bounded", {1e12}, 1000},
    };
    for (const Case& c : cases) {
        display::WheelTracker w;
        for (double e : c.events) w.scroll(e);
        EXPECT_EQ(w.count, c.messages) << c.what;
    }
}

TEST(WheelTracker, CountSaturatesInsteadOfWrapping) {
    display::WheelTracker w;
    w.count = INT32_MAX - 3;
    w.scroll(10.0);
    EXPECT_EQ(w.count, INT32_MAX);
    w.count = INT32_MIN + 1;
    w.scroll(-10.0);
    EXPECT_EQ(w.count, INT32_MIN);
}
