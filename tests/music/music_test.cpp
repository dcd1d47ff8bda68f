/*
 * Checks the music layer from the bottom up: the in-memory file that feeds the module loader, the
 * header test that decides which images are accepted, and playing against a headless platform with
 * a virtual clock. The playing tests share one path: load or offer an image, start the song, move
 * the clock, then compare the cells read for the four channels with what the song holds at that
 * moment. The platform pointer and the music state are global, so a test must free its song while
 * its platform is still set, then unset the platform.
 */
#include <gtest/gtest.h>
#include <xmp.h>

#include <climits>
#include <cstring>
#include <vector>

#include "display/headless.h"
#include "music/memory_file.h"
#include "music/music.h"
#include "tests/music/test_song.h"

using namespace music;

namespace {

// ---------------------------------------------------------------- memory file

TEST(MemoryFile, ReadsAreClampedToTheLength) {
    const std::uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Items and bytes are kept apart because they differ when the data ends inside an item. From
    // position 5 with items of 2 bytes, five bytes remain: two whole items are returned, yet five
    // bytes are copied and the position ends at 10.
    struct Case {
        std::size_t start;
        unsigned long size, count;
        unsigned long items;      // returned
        std::size_t bytes;        // copied
        std::size_t end;          // position afterwards
    };
    const Case cases[] = {
        {0, 1, 4, 4, 4, 4},
        {8, 1, 4, 2, 2, 10},
        {5, 2, 3, 2, 5, 10},          // a partial item is copied but not counted
        {10, 1, 1, 0, 0, 10},
        {3, 4, ULONG_MAX, 1, 7, 10},  // a huge request does not overflow
        {2, 0, 5, 0, 0, 2},
    };
    for (const Case& c : cases) {
        MemoryFile f = openMemoryFile(data, sizeof data);
        f.position = c.start;
        std::uint8_t out[16];
        // The fill value does not occur in data, whose bytes run from 0 to 9, so a byte written
        // beyond the expected count shows up. The largest expected copy is 7 bytes, which leaves
        // room for the guard byte in out.
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(memoryFileRead(out, c.size, c.count, &f), c.items) << "start " << c.start;
        EXPECT_EQ(f.position, c.end);
        for (std::size_t i = 0; i < c.bytes; ++i) EXPECT_EQ(out[i], data[c.start + i]);
        EXPECT_EQ(out[c.bytes], 0xEE) << "copied past the end, start " << c.start;
    }
}

TEST(MemoryFile, SeekIsLimitedToTheImage) {
    const std::uint8_t data[10] = {};
    struct Case {
        std::size_t start;
        long offset;
        int origin;
        long expected;
    };
    // Results are held between 0 and the length, 10. The LONG_MIN and LONG_MAX rows ask for
    // targets where a plain addition would misbehave: 5 + LONG_MAX does not fit in a long, so the
    // limit has to be applied without forming that sum.
    const Case cases[] = {
        {5, 3, SEEK_SET, 3},  {5, 20, SEEK_SET, 10}, {5, -1, SEEK_SET, 0},  {5, -2, SEEK_CUR, 3},
        {5, -20, SEEK_CUR, 0}, {5, 9, SEEK_CUR, 10}, {5, 0, SEEK_END, 10}, {5, -4, SEEK_END, 6},
        {5, 5, SEEK_END, 10}, {5, LONG_MIN, SEEK_END, 0}, {5, LONG_MAX, SEEK_CUR, 10},
    };
    for (const Case& c : cases) {
        MemoryFile f = openMemoryFile(data, sizeof data);
        f.position = c.start;
        // A seek that had to be limited still reports success; only the position told afterwards
        // shows where it landed.
        EXPECT_EQ(memoryFileSeek(&f, c.offset, c.origin), 0);
        EXPECT_EQ(memoryFileTell(&f), c.expected) << c.offset << " from " << c.origin;
    }
}

TEST(MemoryFile, OpenStartsAtZeroAndCloseForgetsTheImage) {
    const std::uint8_t data[4] = {1, 2, 3, 4};
    MemoryFile f = openMemoryFile(data, 4);
    EXPECT_EQ(memoryFileTell(&f), 0);
    memoryFileClose(&f);
    EXPECT_EQ(f.data, nullptr);
    EXPECT_EQ(f.length, 0u);
    std::uint8_t out[4];
    // The array is still alive here, so the zero comes from the cleared length and not from the
    // data having gone.
    EXPECT_EQ(memoryFileRead(out, 1, 4, &f), 0u);
}

// ------------------------------------------------------------ the XM header

TEST(XmHeader, OnlyExtendedModulesOfVersionsOneTwoToOneFourPass) {
    const std::vector<std::uint8_t> song = testsong::image();
    // The unaltered image must pass first; otherwise the rejections below would succeed for an
    // unrelated reason.
    ASSERT_TRUE(isXmImage(song.data(), song.size()));
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    // Each row changes one field of a valid header. Multi-byte fields are little-endian: 0x10 at
    // offset 62 is the third byte of the header size and adds 0x100000, or 1048576, bytes to it.
    const Case cases[] = {
        {"magic changed", 3, 'x'},
        {"version 1.01", 58, 0x01},
        {"version 1.05", 58, 0x05},
        {"version 2.04", 59, 0x02},
        {"header size past the image", 62, 0x10},
        {"header size 19", 60, 19},
        {"no channels", 68, 0},
        {"65 channels", 68, 65},
        {"257 orders", 65, 0x01},
        {"257 patterns", 71, 0x01},
        {"256 instruments", 73, 0x01},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> image = song;
        // Some values need their other byte set too. With a 1 left in byte 61, a low byte of 19
        // would read as 256 + 19 = 275 instead of 19. Likewise 257 is 1 in the low byte and 1 in
        // the high byte, and 256 is 0 and 1.
        if (c.offset == 60) image[61] = 0;
        if (c.offset == 65) image[64] = 1;
        if (c.offset == 71) image[70] = 1;
        if (c.offset == 73) image[72] = 0;
        image[c.offset] = c.value;
        EXPECT_FALSE(isXmImage(image.data(), image.size())) << c.what;
    }
    // One byte short of offset 80, where the order table begins.
    EXPECT_FALSE(isXmImage(song.data(), 79)) << "cut inside the header";
    EXPECT_FALSE(isXmImage(nullptr, 0));
}

TEST(XmHeader, AModuleOfAnotherFormatNeverReachesThePlayer) {
    // A four-channel ProTracker module: 31 empty samples, one order, one
    // empty pattern, "M.K." at 1080. The player library reads it; the music
    // layer must not hand it over.
    std::vector<std::uint8_t> mod(1084 + 1024, 0);
    // Offset 950 holds the number of orders. The 1024 bytes after the 1084-byte header are one
    // pattern of 64 rows, 4 channels and 4 bytes a cell.
    mod[950] = 1;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    ASSERT_FALSE(isXmImage(mod.data(), mod.size()));
    xmp_context library = xmp_create_context();
    // Loading it directly proves that the library accepts this module, so the channel count of 0
    // below must come from the music layer's own refusal.
    ASSERT_EQ(xmp_load_module_from_memory(library, mod.data(), static_cast<long>(mod.size())), 0);
    xmp_release_module(library);
    xmp_free_context(library);
    display::HeadlessPlatform headless;
    display::setPlatform(&headless);
    loadSongFromMemory(mod.data(), mod.size());
    EXPECT_EQ(channelCount(), 0);
    freeSong();
    display::setPlatform(nullptr);
}

// ------------------------------------------------------- playing on the clock

class MusicOnHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        display::setPlatform(&headless);
        image = testsong::image();
    }
    // The song goes first, so that an open output is closed while the platform that opened it is
    // still set.
    void TearDown() override {
        freeSong();
        display::setPlatform(nullptr);
    }
    // Advance the virtual clock to t milliseconds after playSong.
    void advanceTo(int ms) {
        // Sleeps just the difference: going to 60 and then to 118 sleeps 60 and then 58 ms. Times
        // must therefore not decrease within one run of the song.
        headless.sleepMs(ms - elapsed);
        elapsed = ms;
    }
    std::vector<int> cells() {
        std::vector<int> v;
        for (int c = 0; c < 4; ++c) v.push_back(noteInCurrentRow(c));
        return v;
    }
    display::HeadlessPlatform headless;
    std::vector<std::uint8_t> image;
    // Counts from the last reset, not from playSong itself, so a test that restarts the song after
    // moving the clock has to set it back to 0.
    int elapsed = 0;
};

// A cell reads as instrument x 256 + note, so the first is 305 for instrument 1, note 49. A
// key-off reads as 255 and an empty cell as 0.
constexpr int kRow0[4] = {1 * 256 + 49, 2 * 256 + 46, 255, 0};

TEST_F(MusicOnHeadless, ReadsTheCellsOfTheRowBeingHeard) {
    loadSongFromMemory(image.data(), image.size());
    ASSERT_EQ(channelCount(), 4);
    playSong();
    struct Case {
        int ms;
        const char* where;
        std::vector<int> expected;
    };
    // One row lasts 120 ms. The output pulls 1024 samples ahead of what has
    // been heard, so at 118 ms row 1 is already mixed but row 0 is audible.
    const std::vector<Case> cases = {
        {60, "order 0 row 0", {kRow0[0], kRow0[1], kRow0[2], kRow0[3]}},
        {118, "order 0 row 0, row 1 mixed", {kRow0[0], kRow0[1], kRow0[2], kRow0[3]}},
        {180, "order 0 row 1", {0, 3 * 256, 1 * 256 + 1, 1 * 256 + 96}},
        {300, "order 0 row 2", {1 * 256 + 83, 0, 0, 0}},
        {420, "order 0 row 3", {0, 0, 0, 0}},
        {660, "order 0 row 5", {2 * 256 + 56, 0, 0, 0}},
        {780, "order 1 row 1 after the break", {1 * 256 + 65, 0, 0, 0}},
        {1500, "order 1 row 7", {0, 0, 2 * 256 + 60, 0}},
        {1620, "order 2 row 0", {kRow0[0], kRow0[1], kRow0[2], kRow0[3]}},
        {1740, "order 2 row 1", {0, 3 * 256, 1 * 256 + 1, 1 * 256 + 96}},
    };
    // Order 0 is heard for six rows, 720 ms, and the break then enters order 1 at row 1. So 780 ms
    // falls in row 1, and 1500 ms is six full rows later, (1500 - 720) / 120, in row 7. Order 2
    // follows at 1560 ms.
    for (const Case& c : cases) {
        advanceTo(c.ms);
        EXPECT_EQ(cells(), c.expected) << c.where << " at " << c.ms << " ms";
    }
}

// Order and row heard at sample t, from a separate player stepped tick by tick.
void referencePosition(const std::vector<std::uint8_t>& image, std::int64_t t, int& order, int& row) {
    xmp_context ctx = xmp_create_context();
    // A failed assertion returns from this helper alone; the caller goes on with the order and row
    // it passed in.
    ASSERT_EQ(xmp_load_module_from_memory(ctx, image.data(), static_cast<long>(image.size())), 0);
    xmp_start_player(ctx, 44100, XMP_FORMAT_MONO);
    std::int64_t at = 0;
    xmp_frame_info fi;
    for (;;) {
        xmp_play_frame(ctx);
        xmp_get_frame_info(ctx, &fi);
        // The buffer size is in bytes and a mono sample takes two. Leaving before the addition
        // keeps the frame info of the tick that contains sample t, with at <= t < at + its length.
        // Loops are not checked, so t may lie several passes into the song.
        if (at + fi.buffer_size / 2 > t) break;
        at += fi.buffer_size / 2;
    }
    order = fi.pos;
    row = fi.row;
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}

// Long after the tick ring has wrapped around many times, the cells read
// are still those of the row being heard.
TEST_F(MusicOnHeadless, FollowsTheHeardRowForLongPlay) {
    const xm::Module m = testsong::module();
    loadSongFromMemory(image.data(), image.size());
    playSong();
    // Each time is 8 ms before a row ends, when the next row is already mixed.
    for (int ms : {4912, 12352, 20032, 33352, 47032, 60112}) {
        advanceTo(ms);
        int order = 0, row = 0;
        // 44100 Hz is 44.1 samples per millisecond, so 4912 ms becomes sample 216619. At 5292
        // samples per 120 ms row, that is near the end of the 41st row played.
        referencePosition(image, static_cast<std::int64_t>(ms) * 441 / 10, order, row);
        const xm::Pattern& p = m.patterns[static_cast<std::size_t>(m.orders[static_cast<std::size_t>(order)])];
        std::vector<int> expected;
        for (int c = 0; c < 4; ++c) {
            // Cells are stored row by row, four to a row: row 2, channel 1 is index 9.
            const xm::Cell& cell = p.cells[static_cast<std::size_t>(row * 4 + c)];
            expected.push_back(cell.instrument * 256 + (cell.note == xm::kKeyOff ? 255 : cell.note));
        }
        EXPECT_EQ(cells(), expected) << ms << " ms: order " << order << " row " << row;
    }
}

TEST_F(MusicOnHeadless, StoppedReadsOrderAndRowZeroAndPlayRestartsFromTheTop) {
    loadSongFromMemory(image.data(), image.size());
    playSong();
    advanceTo(300);
    EXPECT_EQ(cells(), (std::vector<int>{1 * 256 + 83, 0, 0, 0}));
    stopSong();
    EXPECT_EQ(headless.openAudioDevices(), 0);
    // Stopping does not freeze the position at the row last heard; the reading returns to the
    // first row and stays there while the clock runs on.
    EXPECT_EQ(cells(), (std::vector<int>{kRow0[0], kRow0[1], kRow0[2], kRow0[3]}));
    advanceTo(600);
    EXPECT_EQ(cells(), (std::vector<int>{kRow0[0], kRow0[1], kRow0[2], kRow0[3]}));
    playSong();  // unmute: from order 0, row 0
    // Times now count from the second playSong. Without the reset, advanceTo(180) would ask for a
    // sleep of 180 - 600 = -420 ms.
    elapsed = 0;
    advanceTo(180);
    EXPECT_EQ(cells(), (std::vector<int>{0, 3 * 256, 1 * 256 + 1, 1 * 256 + 96}));
    advanceTo(300);
    EXPECT_EQ(cells(), (std::vector<int>{1 * 256 + 83, 0, 0, 0}));
}

TEST_F(MusicOnHeadless, OnlyOneOutputIsOpenAndItClosesWithTheSong) {
    loadSongFromMemory(image.data(), image.size());
    playSong();
    // A second start while playing must replace or keep the first output, never add another.
    playSong();
    EXPECT_EQ(headless.openAudioDevices(), 1);
    // Freed without a stopSong first, so freeSong has to close the output by itself.
    freeSong();
    EXPECT_EQ(headless.openAudioDevices(), 0);
    EXPECT_EQ(channelCount(), 0);
    playSong();  // nothing loaded: does nothing
    stopSong();
    EXPECT_EQ(headless.openAudioDevices(), 0);
}

TEST_F(MusicOnHeadless, OutOfRangeChannelsAndNoSongReadZero) {
    EXPECT_EQ(channelCount(), 0);
    EXPECT_EQ(noteInCurrentRow(0), 0);
    loadSongFromMemory(image.data(), image.size());
    playSong();
    advanceTo(60);
    // The song has channels 0 to 3, so 4 is the first one past it. 63 and 64 straddle the
    // library's limit of 64 channels, and the negative values must not be used as an index.
    for (int c : {-1, 4, 63, 64, 1000, INT_MIN}) EXPECT_EQ(noteInCurrentRow(c), 0) << c;
}

TEST_F(MusicOnHeadless, WithoutASoundDeviceTheSongIsSilentAndReadsNothing) {
    headless.audioAvailable = false;
    headless.captureAudio = true;
    loadSongFromMemory(image.data(), image.size());
    playSong();
    EXPECT_EQ(channelCount(), 4);
    advanceTo(500);
    // This differs from a stopped song, which reads its first row: here the song is loaded with
    // its four channels, but there is no output to follow and each cell reads 0.
    EXPECT_EQ(cells(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(headless.audio().empty());
}

TEST_F(MusicOnHeadless, PlaysAudibleSamples) {
    headless.captureAudio = true;
    loadSongFromMemory(image.data(), image.size());
    playSong();
    advanceTo(1000);
    int peak = 0;
    // The samples are widened to 32 bits before the sign is changed, so -32768 becomes 32768 and
    // fails the upper bound instead of overflowing.
    for (std::int32_t v : headless.audio()) peak = std::max(peak, v < 0 ? -v : v);
    EXPECT_GT(peak, 500);
    EXPECT_LT(peak, 32767);
}

// Damaged images are refused or loaded without harm; nothing is read or
// written outside the image and the module.
TEST_F(MusicOnHeadless, DamagedImagesAreHarmless) {
    std::vector<std::vector<std::uint8_t>> images;
    images.push_back({});
    // The cuts fall at the end of the identifying text, before the header size, before the order
    // table, before the first pattern, halfway through, and one byte short of the end.
    for (std::size_t n : {std::size_t{17}, std::size_t{60}, std::size_t{80}, std::size_t{336}, image.size() / 2,
                          image.size() - 1})
        images.emplace_back(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n));
    struct Poke {
        std::size_t offset;
        std::uint8_t value;
    };
    const Poke pokes[] = {
        {68, 0xFF},  {69, 0xFF},   // channel count
        {64, 0xFF},  {65, 0xFF},   // song length
        {70, 0xFF},  {71, 0xFF},   // pattern count
        {72, 0xFF},  {73, 0xFF},   // instrument count
        {80, 0xFF},                // first order names a missing pattern
        {336 + 5, 0xFF}, {336 + 6, 0xFF},  // rows of pattern 0
        {336 + 7, 0xFF}, {336 + 8, 0xFF},  // packed size of pattern 0
    };
    for (const Poke& p : pokes) {
        images.push_back(image);
        // Each poke gets its own fresh copy, so the damages do not add up and a failure points to
        // a single byte.
        images.back()[p.offset] = p.value;
    }
    std::vector<std::uint8_t> noise(4000);
    // A fixed seed gives the same noise on every run, so a failing image can be reproduced. The
    // top byte is taken because the low bits of such a generator repeat after short periods.
    std::uint32_t seed = 12345;
    for (auto& b : noise) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    // The first 60 bytes stay valid, so the identifying text and version match and the noise
    // begins at the header size.
    std::memcpy(noise.data(), image.data(), 60);
    images.push_back(noise);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& im = images[i];
        loadSongFromMemory(im.empty() ? nullptr : im.data(), im.size());
        const int channels = channelCount();
        // Whether a damaged image loads is left open; the test requires just a sensible count and
        // readings that fit one byte of instrument and one of note.
        EXPECT_GE(channels, 0) << "image " << i;
        playSong();
        // Thirty steps of 40 ms make 1200 ms, ten rows at the undamaged song's speed, so mixing
        // and reading both run on whatever was loaded.
        for (int t = 0; t < 30; ++t) {
            headless.sleepMs(40);
            for (int c = 0; c < 64; ++c) {
                const int v = noteInCurrentRow(c);
                EXPECT_GE(v, 0);
                EXPECT_LT(v, 256 * 256) << "image " << i;
            }
        }
        freeSong();
    }
}

// A song selected before its image is there (the page makes its songs
// while the program runs): silence until it arrives, then it plays from its
// first row, unless it was muted or another song was chosen meanwhile.
TEST_F(MusicOnHeadless, ASongSelectedBeforeItsImageStartsFromTheTopWhenItArrives) {
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; they act through
        // the music layer's global state.
        void (*meanwhile)();  // between the selection and the arrival
        bool plays;           // the song plays once its image is there
        int channels;         // the channel count afterwards
    };
    // Muting stops the start but not the taking of the image, hence four channels and no output.
    // Choosing song 3 leaves a selection without an image, and freeing the song drops the
    // selection, so both end with 0 channels.
    const Case cases[] = {
        {"nothing else", [] {}, true, 4},
        {"muted", [] { stopSong(); }, false, 4},
        {"muted and unmuted", [] { stopSong(); playSong(); }, true, 4},
        {"another song chosen", [] { selectSong(3); }, false, 0},
        {"the program ended", [] { stopSong(); freeSong(); }, false, 0},
    };
    for (const Case& c : cases) {
        // Clears the image offered in the previous case; were it still there, selectSong(2) would
        // play at once and the checks before the arrival would fail.
        state = MusicState{};
        selectSong(2);
        EXPECT_EQ(channelCount(), 0) << c.what;
        EXPECT_EQ(headless.openAudioDevices(), 0) << c.what;
        EXPECT_EQ(noteInCurrentRow(0), 0) << c.what;
        c.meanwhile();
        // The wait shows that the song starts when the image arrives: counted from the selection,
        // it would already be in its fifth row, since 500 / 120 is 4 full rows.
        advanceTo(elapsed + 500);
        offerSong(2, image.data(), image.size());
        EXPECT_EQ(headless.openAudioDevices(), c.plays ? 1 : 0) << c.what;
        EXPECT_EQ(channelCount(), c.channels) << c.what;
        if (c.plays) {
            const int start = elapsed;
            advanceTo(start + 60);
            EXPECT_EQ(cells(), (std::vector<int>{kRow0[0], kRow0[1], kRow0[2], kRow0[3]})) << c.what;
            advanceTo(start + 180);
            EXPECT_EQ(cells(), (std::vector<int>{0, 3 * 256, 1 * 256 + 1, 1 * 256 + 96})) << c.what;
        }
        freeSong();
    }
    // Once there, a song plays at once when it is selected; images that
    // are not a song's are not taken.
    state = MusicState{};
    // Songs are numbered 1 to 4, so 0 and 5 are refused, as are a null image with a size and an
    // image of size 0. The loop below confirms that no slot from 0 to 4 was filled.
    offerSong(0, image.data(), image.size());
    offerSong(5, image.data(), image.size());
    offerSong(1, nullptr, 10);
    offerSong(1, image.data(), 0);
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(state.song[k], nullptr) << k;
    offerSong(1, image.data(), image.size());
    // The reverse order of the cases above: with the image already offered, selecting the song
    // opens the output without a call to playSong.
    selectSong(1);
    EXPECT_EQ(headless.openAudioDevices(), 1);
    EXPECT_EQ(channelCount(), 4);
    state = MusicState{};
}

}  // namespace
