// The bars driven by the module player itself: a small module with one
// known note, played on the headless platform's audio.
#include <gtest/gtest.h>

#include "reader_support.h"
#include "tools/xmgen/xm_writer.h"

namespace {

// One channel holds note byte 58 in row 0 and nothing else; the
// other three channels are empty.
std::vector<std::uint8_t> oneNoteModule() {
    xm::Module m;
    m.name = "one note";
    m.tracker = "tests";
    m.channels = 4;
    m.speed = 6;
    m.bpm = 125;
    xm::Instrument in;
    in.name = "square";
    xm::Sample s;
    for (int k = 0; k < 64; ++k) s.data.push_back(k < 32 ? 4000 : -4000);
    s.loopLength = 64;
    s.volume = 32;
    in.samples.push_back(s);
    m.instruments.push_back(in);
    const int p = m.addPattern(64);
    xm::Cell& c = m.patterns[static_cast<std::size_t>(p)].at(0, 0, m.channels);
    c.note = 58;
    c.instrument = 1;
    m.orders = {p};
    return xm::write(m);
}

TEST(BarsWithTheModulePlayer, TheHeardNoteRaisesItsBarAndItsNeighbours) {
    auto h = rt::freshReader();
    reader::state.channelSource = nullptr;  // the player's own channels and note read
    reader::state.noteSource = nullptr;
    static const std::vector<std::uint8_t> image = oneNoteModule();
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
    // Row 0 is heard for 6 ticks (0.12 s, about 7 frames): bar 13 climbs by
    // 2 rows a frame, its neighbours by 1.
    EXPECT_LE(lowest[13], 141);
    EXPECT_GE(lowest[13], 133);
    EXPECT_LT(lowest[12], 148);
    EXPECT_LT(lowest[14], 148);
    EXPECT_GT(lowest[12], lowest[13]);
    for (int i : {0, 11, 15, 30, 39}) EXPECT_GE(lowest[i], 147) << "bar " << i << " has no note";
    // After the row has passed, every bar sinks back to rest.
    for (int i = 0; i < 40; ++i) EXPECT_GE(reader::state.barLevel[i], 148) << i;
}

}  // namespace
