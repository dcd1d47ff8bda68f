/*
 * Runs a short input script through the parser and the headless platform, then checks that
 * malformed lines are refused. The events take effect as presentFrame advances the frame count, so
 * the order of presents and queries matters: a key's fresh press shows at the first query after
 * it.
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
                                 "at 3\nmouse 10 20\nbutton down\nwheel +3\ncapture a.png\n"
                                 "at 5\nclick 30 40\nkey down Down\n",
                                 p, s, err))
        << err;
    ASSERT_EQ(s.captures.size(), 1u);
    EXPECT_EQ(s.captures[0].frame, 3);
    EXPECT_EQ(s.captures[0].file, "a.png");
    // The last commands are at frame 5; lastFrame is one more.
    EXPECT_EQ(s.lastFrame, 6);
    ASSERT_TRUE(p.openWindow("t", 800, 600));
    std::vector<std::uint32_t> f(800 * 600);
    p.presentFrame(f.data());
    p.presentFrame(f.data());
    EXPECT_EQ(p.keyState(display::Key::F12), display::kKeyFreshPress);
    p.presentFrame(f.data());
    // Zero rather than 0x8000: by frame 3 the key is up again, not held.
    EXPECT_EQ(p.keyState(display::Key::F12), 0);
    EXPECT_EQ(p.leftButton(), 1);
    EXPECT_EQ(p.wheelCount(), 3);
    // Still the 20 of frame 3, as the click at 30 40 waits for frame 5.
    EXPECT_EQ(p.pointerY(), 20);
}

TEST(InputScript, BadLinesAreRejectedWithTheirLineNumber) {
    const char* bad[] = {"at\n", "at -1\n", "press Space\n", "key sideways Up\n", "mouse 1\n",
                         "wheel 3\n", "wheel +x\n", "jump\n", "capture\n", "button middle\n", "press F13\n"};
    for (const char* text : bad) {
        display::HeadlessPlatform p;
        display::InputScript s;
        std::string err;
        const std::string script = std::string("at 1\n") + text;
        EXPECT_FALSE(display::parseInputScript(script, p, s, err)) << text;
        EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    }
}

}  // namespace
