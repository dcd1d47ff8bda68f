/*
 * Feeds small text scripts to the parser and checks the InputScript it fills and, through the
 * headless platform, the input state that results. Parsing hands the events to the platform by
 * frame number; each presentFrame moves one frame on, and the queries then read what has been
 * applied so far. A refused script must return false and give its reason in the error string.
 */
#include <gtest/gtest.h>

#include "display/script.h"

namespace {

TEST(InputScript, CommandsBecomeEventsAtTheirFrames) {
    display::HeadlessPlatform p;
    display::InputScript s;
    std::string err;
    ASSERT_TRUE(display::parseInputScript("# comment\n"
                                 "at 2\n  press F12  # trailing comment\n"
                                 "at 3\nmouse 10 20\nbutton down\nwheel +3\nswipe -2\nswipe +7\ncapture a.png\n"
                                 "at 5\nclick 30 40\nkey down Down\n",
                                 p, s, err))
        << err;
    ASSERT_EQ(s.captures.size(), 1u);
    EXPECT_EQ(s.captures[0].frame, 3);
    EXPECT_EQ(s.captures[0].file, "a.png");
    // One past the last "at": the script stops at frame 5, so 6.
    EXPECT_EQ(s.lastFrame, 6);
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    std::vector<std::uint32_t> f(800 * 600);
    // Presents count from 1, so the second one reaches the events of "at 2".
    p.presentFrame(f.data());
    p.presentFrame(f.data());
    EXPECT_EQ(p.keyState(display::Key::F12), display::kKeyFreshPress);
    p.presentFrame(f.data());
    EXPECT_EQ(p.keyState(display::Key::F12), 0);
    EXPECT_EQ(p.leftButton(), 1);
    EXPECT_EQ(p.wheelCount(), 3);
    // Swipes within one frame add up: -2 + 7 = 5.
    EXPECT_EQ(p.swipeLines(), 5);
    // Frame 5 has not been presented, so its click at 30 40 has not moved the pointer yet.
    EXPECT_EQ(p.pointerY(), 20);
}

TEST(InputScript, BadLinesAreRejectedWithTheirLineNumber) {
    // 4294967596 is 2^32 + 300 and would pass as frame 300 if cut to 32 bits; 1073741824 is one
    // above the highest frame accepted.
    const char* bad[] = {"at\n", "at -1\n", "press Space\n", "key sideways Up\n", "mouse 1\n",
                         "wheel 3\n", "wheel +x\n", "jump\n", "capture\n", "button middle\n", "press F13\n",
                         // numbers that do not fit or are not written plainly
                         "at 4294967596\n", "at 1073741824\n", "at 1e3\n", "mouse 70000 5\n", "mouse 5 -1\n",
                         "click 1 65536\n", "press F01\n", "press F+1\n", "wheel +1000001\n", "wheel +-3\n",
                         "wheel ++3\n", "swipe 3\n", "swipe +\n", "swipe -1000001\n", "swipe +3 lines\n", "reload now\n"};
    for (const char* text : bad) {
        display::HeadlessPlatform p;
        display::InputScript s;
        std::string err;
        const std::string script = std::string("at 1\n") + text;
        EXPECT_FALSE(display::parseInputScript(script, p, s, err)) << text;
        EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    }
}

TEST(InputScript, TheLimitsThemselvesAreAccepted) {
    display::HeadlessPlatform p;
    display::InputScript s;
    std::string err;
    EXPECT_TRUE(display::parseInputScript("at 1073741823\npress F1\nmouse 65535 0\nwheel -1000000\nswipe +1000000\n", p, s, err)) << err;
    EXPECT_EQ(s.lastFrame, 1073741824);
}

TEST(InputScript, AScriptWithoutCommandsIsAnError) {
    for (const char* text : {"", "# only a comment\n\n   \n"}) {
        display::HeadlessPlatform p;
        display::InputScript s;
        std::string err;
        EXPECT_FALSE(display::parseInputScript(text, p, s, err)) << text;
        EXPECT_NE(err.find("no commands"), std::string::npos) << err;
    }
}

}  // namespace
