// The intro inside the whole program, run by the capture tool in a process
// of its own: it comes first, leaves on Escape and hands over to the reader,
// which a second Escape ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tools/png/png_writer.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::vector<std::uint32_t> frame;  // the captured intro frame
};

ProgramRun runProgram(const std::string& name, const std::string& scriptBody, int captureFrame) {
    const std::string dir = ::testing::TempDir() + std::to_string(::getpid()) + "_";
    const std::string script = dir + "quorveline_intro_" + name + ".txt";
    const std::string png = dir + "quorveline_intro_" + name + ".png";
    std::ofstream(script) << "at " << captureFrame << "\ncapture " << png << "\n" << scriptBody;
    const std::string command =
        std::string(QV_CAPTURE_TOOL) + " --no-audio --max-frames 3000 --script " + script + " 2>/dev/null";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    int w = 0, h = 0;
    source::Problems problems;
    if (!readPngXrgb(png, w, h, run.frame, problems) || w != 800 || h != 600) run.frame.clear();
    std::remove(script.c_str());
    std::remove(png.c_str());
    return run;
}

TEST(IntroInTheProgram, EscapeLeavesTheIntroAndASecondOneTheReader) {
    // Frame 1 is the extra clear, 2..88 the opening fades, the loop starts
    // at 89; Escape at 150 ends it, 174 closing fades follow.
    const ProgramRun both = runProgram("both", "at 150\npress Escape\nat 600\npress Escape\n", 120);
    EXPECT_EQ(both.status, 0);
    ASSERT_EQ(both.frame.size(), 800u * 600u);
    // An intro frame: the gradient at the top left, the row below it black.
    EXPECT_EQ(both.frame[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(both.frame[1 * 800] & 0xFFFFFF, 150u);
    EXPECT_EQ(both.frame[50 * 800] & 0xFFFFFF, 3u);
    EXPECT_EQ(both.frame[51 * 800] & 0xFFFFFF, 0u);

    // Without the second Escape the reader goes on until the frame limit.
    const ProgramRun one = runProgram("one", "at 150\npress Escape\n", 120);
    EXPECT_EQ(one.status, 124);
}

}  // namespace
