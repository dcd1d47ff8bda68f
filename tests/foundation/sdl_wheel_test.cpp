// SDL's wheel events as the desktop counts them: by distance, whole notches
// out, natural scrolling turned round, a sideways scroll not at all.
#include <gtest/gtest.h>

#include <vector>

#include "display/input_trackers.h"
#include "display/sdl_platform.h"

namespace {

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
    const std::vector<WheelEvent> swipe(25, WheelEvent{0.04f, 0, false});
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
        display::WheelTracker w;
        for (const WheelEvent& e : c.events) w.scroll(display::wheelNotches(e.preciseY, e.y, e.flipped));
        EXPECT_EQ(w.count, c.messages) << c.what;
    }
}

}  // namespace
