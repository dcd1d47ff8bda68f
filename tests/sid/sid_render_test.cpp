// sid-render as the oracle of the audio path: the WAV it writes holds
// exactly the samples of reset, load, init and FRAMES play calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sid/sid_machine.h"
#include "tests/sid/psid_image.h"

using namespace sid;

#ifndef SID_RENDER_PATH
#error "SID_RENDER_PATH must name the sid-render program"
#endif

namespace {

// A path that cannot be opened gives an empty vector, so callers must check the size before
// indexing.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes through the shell, which splits the arguments at spaces, so paths in them must not contain
// any.
int run(const std::string& arguments) {
    const std::string command = std::string(SID_RENDER_PATH) + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // An exit status is 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string scratch(const char* name) {
    return ::testing::TempDir() + "sid_render_" + name;
}

TEST(SidRender, WritesTheRenderedFramesAsMonoWav) {
    const std::vector<std::uint8_t> tune = sweepTune(0x21);
    const std::string sid = scratch("sweep.sid"), wav = scratch("sweep.wav");
    {
        // The inner scope closes the stream, flushing the tune to disk before the program reads
        // it.
        std::ofstream out(sid, std::ios::binary);
        out.write(reinterpret_cast<const char*>(tune.data()), static_cast<std::streamsize>(tune.size()));
    }
    ASSERT_EQ(run(sid + " 25 " + wav), 0);
    const std::vector<std::uint8_t> file = readFile(wav);
    // 44 header bytes, then two bytes per sample. This must be an ASSERT, because the reads below
    // are not bounds-checked.
    ASSERT_EQ(file.size(), 44u + 25u * kFrameSamples * 2);
    // Little-endian: bytes 0x44 0xAC give 0xAC44, or 44100.
    auto u16 = [&](std::size_t at) { return file[at] | file[at + 1] << 8; };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(u16(20), 1);       // PCM
    EXPECT_EQ(u16(22), 1);       // mono
    EXPECT_EQ(u32(24), 44100u);  // rate
    EXPECT_EQ(u16(34), 16);      // bits

    std::vector<std::int16_t> expected;
    renderTuneHeadless(tune.data(), tune.size(), 25, &expected, nullptr);
    // The cast restores the sign: 0xFFFF read from the file compares as -1.
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(static_cast<std::int16_t>(u16(44 + 2 * i)), expected[i]) << i;
}

TEST(SidRender, Arguments) {
    const std::string wav = scratch("args.wav");
    struct Case {
        std::string arguments;
        int status;
    };
    // Status 2 covers tune numbers outside 1 to 12, bad frame counts and a missing output path; 1
    // is a tune file that does not exist. Zero frames is valid.
    for (const Case& c : {Case{"0 10 " + wav, 2}, Case{"13 10 " + wav, 2}, Case{"1 -1 " + wav, 2},
                          Case{"1 x " + wav, 2}, Case{"1 10", 2}, Case{scratch("missing.sid") + " 10 " + wav, 1},
                          Case{"12 0 " + wav, 0}, Case{"1 3 " + wav, 0}}) {
        EXPECT_EQ(run(c.arguments), c.status) << c.arguments;
    }
}

}  // namespace
