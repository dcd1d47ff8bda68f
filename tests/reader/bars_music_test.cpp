// The bars driven by the module player itself: the tests' module (its
// cells in tests/music/test_song.h), played on the headless platform's audio.
#include <gtest/gtest.h>

#include "reader_support.h"
#include "tests/music/test_song.h"

namespace {

TEST(BarsWithTheModulePlayer, TheHeardNoteRaisesItsBarAndItsNeighbours) {
    auto h = rt::freshReader();
    reader::state.channelSource = nullptr;  // the player's own channels and note read
    reader::state.noteSource = nullptr;
    static const std::vector<std::uint8_t> image = testsong::image();
    loadSongFromMemory(image.data(), image.size());
    playSong();
    ASSERT_EQ(channelCount(), 4);
    double lowest[40];
    for (double& l : lowest) l = 1000;
    for (int n = 0; n < 60; ++n) {
        rt::runFrames(1);
        for (int i = 0; i < 40; ++i) lowest[i] = std::min(lowest[i], reader::state.barLevel[i]);
    }
    stopSong();
    freeSong();
    // Row 0 is heard for 6 ticks (0.12 s, about 7 frames) with note bytes
    // 49 and 46 (bars 4 and 1): bar 4 climbs by 2 rows a frame, its
    // neighbours by 1. Later in the second (rows 2 and 5, the next order's
    // row 1) bars 38, 11 and 20 take their turn.
    EXPECT_LE(lowest[4], 141);
    EXPECT_GE(lowest[4], 133);
    EXPECT_LT(lowest[3], 148);
    EXPECT_LT(lowest[5], 148);
    EXPECT_GT(lowest[3], lowest[4]);
    for (int i : {7, 15, 25, 30, 35}) EXPECT_GE(lowest[i], 147) << "bar " << i << " has no note";
    // After the rows have passed, every bar sinks back to rest.
    for (int i = 0; i < 40; ++i) EXPECT_GE(reader::state.barLevel[i], 148) << i;
}

}  // namespace
