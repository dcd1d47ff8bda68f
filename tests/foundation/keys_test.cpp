#include <gtest/gtest.h>

#include <string>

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

}  // namespace
