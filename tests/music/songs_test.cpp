// The four embedded songs: each loads through the memory-file loader, has
// the shape the reader expects, plays for 2 to 4 minutes before it loops,
// stays clear of clipping, sits at the level the intro tunes hand over at
// and moves every one of the 40 bars.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/services.h"
#include "assets/assets.h"
#include "display/headless.h"
#include "music/memory_file.h"
#include "music/music.h"
#include "tools/source/source.h"

using namespace app;
using namespace music;

namespace {

struct SongCase {
    int k;
    int orders;
};
const SongCase kSongs[] = {{1, 19}, {2, 18}, {3, 21}, {4, 14}};

std::map<std::string, std::string> credits() {
    std::map<std::string, std::string> out;
    for (const source::Entry& e : source::readKeyValues(QV_CREDITS_FILE).entries) out[e.key] = e.value;
    return out;
}

struct Render {
    double seconds = 0;
    int peak = 0;
    std::size_t fullScale = 0;
    std::size_t samples = 0;
    double longestQuiet = 0;
    // Over the first two minutes, in full-scale units: what a listener
    // hears when the reader opens on a song.
    double openingRms = 0;
    double openingMean = 0;
    int openingPeak = 0;
};

double dbfs(double fullScaleUnits) { return 20 * std::log10(fullScaleUnits + 1e-12); }

// One pass through song k with libxmp's loop detection ending it.
Render renderOnce(int k) {
    Render r;
    xmp_context ctx = xmp_create_context();
    MemoryFile file = openMemoryFile(moduleImages[k].data, moduleImages[k].size);
    xmp_callbacks cb{memoryFileRead, memoryFileSeek, memoryFileTell, memoryFileClose};
    if (xmp_load_module_from_callbacks(ctx, &file, cb) != 0) {
        xmp_free_context(ctx);
        return r;
    }
    xmp_start_player(ctx, 44100, XMP_FORMAT_MONO);
    xmp_frame_info fi;
    std::size_t quiet = 0, longest = 0;
    const std::size_t opening = 44100u * 120;
    double sum = 0, squares = 0;
    while (xmp_play_frame(ctx) == 0) {
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0 || r.samples > 44100u * 600) break;
        const auto* b = static_cast<const std::int16_t*>(fi.buffer);
        for (int i = 0; i < fi.buffer_size / 2; ++i) {
            const int a = std::abs(static_cast<int>(b[i]));
            r.peak = std::max(r.peak, a);
            if (a >= 32767) ++r.fullScale;
            quiet = a < 100 ? quiet + 1 : 0;
            longest = std::max(longest, quiet);
            if (r.samples + static_cast<std::size_t>(i) < opening) {
                sum += b[i];
                squares += static_cast<double>(b[i]) * b[i];
                r.openingPeak = std::max(r.openingPeak, a);
            }
        }
        r.samples += static_cast<std::size_t>(fi.buffer_size / 2);
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    r.seconds = static_cast<double>(r.samples) / 44100.0;
    r.longestQuiet = static_cast<double>(longest) / 44100.0;
    const double n = static_cast<double>(std::min(r.samples, opening));
    if (n > 0) {
        r.openingRms = std::sqrt(squares / n) / 32768.0;
        r.openingMean = sum / n / 32768.0;
    }
    return r;
}

class Songs : public ::testing::TestWithParam<SongCase> {};

TEST_P(Songs, HaveTheShapeTheReaderExpects) {
    const SongCase c = GetParam();
    const EmbeddedBlob& blob = moduleImages[c.k];
    ASSERT_GT(blob.size, 336u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data), 17), "Extended Module: ");
    EXPECT_EQ(blob.data[58] | blob.data[59] << 8, 0x0104) << "XM version";
    const auto names = credits();
    const std::string key = "song" + std::to_string(c.k);
    auto field = [&](std::size_t offset) {
        std::string s(reinterpret_cast<const char*>(blob.data) + offset, 20);
        return s.substr(0, s.find('\0'));
    };
    EXPECT_EQ(field(17), names.at(key + ".title").substr(0, 20));
    EXPECT_EQ(field(38), names.at(key + ".composer").substr(0, 20));

    xmp_context ctx = xmp_create_context();
    MemoryFile file = openMemoryFile(blob.data, blob.size);
    xmp_callbacks cb{memoryFileRead, memoryFileSeek, memoryFileTell, memoryFileClose};
    ASSERT_EQ(xmp_load_module_from_callbacks(ctx, &file, cb), 0);
    xmp_module_info info;
    xmp_get_module_info(ctx, &info);
    EXPECT_EQ(info.mod->chn, 4);
    EXPECT_EQ(info.mod->len, c.orders);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}

TEST_P(Songs, PlayTwoToFourMinutesWithoutClipping) {
    const SongCase c = GetParam();
    const Render r = renderOnce(c.k);
    EXPECT_GE(r.seconds, 120.0);
    EXPECT_LE(r.seconds, 240.0);
    EXPECT_LE(r.fullScale, r.samples / 10000) << "peak " << r.peak;
    EXPECT_GT(r.peak, 8000) << "too quiet";
    EXPECT_LT(r.longestQuiet, 2.0) << "a silent gap";
}

// The intro's tunes play at -16 dBFS RMS; the songs that follow them keep
// that level within a decibel, with headroom below full scale and no
// offset to thump when a song starts or stops.
TEST_P(Songs, OpenAtTheLevelOfTheTunes) {
    const Render r = renderOnce(GetParam().k);
    ASSERT_GE(r.seconds, 120.0);
    EXPECT_NEAR(dbfs(r.openingRms), -16.0, 1.0) << "RMS over the first two minutes, dBFS";
    EXPECT_LE(dbfs(r.openingPeak / 32768.0), -1.0) << "peak " << r.openingPeak;
    EXPECT_LE(dbfs(r.peak / 32768.0), -1.0) << "peak over the whole song " << r.peak;
    EXPECT_LT(std::fabs(r.openingMean), 0.02) << "mean, in full-scale units";
}

// Played through the music layer as the reader plays it: one note read per
// channel every 1/60 s frame, over the whole song.
TEST_P(Songs, BumpEveryBarOverTheirLength) {
    const SongCase c = GetParam();
    const double seconds = renderOnce(c.k).seconds;
    display::HeadlessPlatform headless;
    display::setPlatform(&headless);
    music::offerSong(c.k, moduleImages[c.k].data, moduleImages[c.k].size);
    selectSong(c.k);
    ASSERT_EQ(music::state.channelCount, 4);
    bool bumped[40] = {};
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
        headless.presentFrame(nullptr);
        for (int ch = 0; ch < music::state.channelCount; ++ch) {
            const int i = noteInCurrentRow(ch) % 256 - 45;
            if (i > 0 && i < 39) bumped[i - 1] = bumped[i] = bumped[i + 1] = true;
        }
    }
    stopSong();
    freeSong();
    display::setPlatform(nullptr);
    std::string missing;
    for (int i = 0; i < 40; ++i)
        if (!bumped[i]) {
            missing += ' ';
            missing += std::to_string(i);
        }
    EXPECT_TRUE(missing.empty()) << "bars never bumped:" << missing;
}

INSTANTIATE_TEST_SUITE_P(AllFour, Songs, ::testing::ValuesIn(kSongs),
                         [](const auto& info) { return "song" + std::to_string(info.param.k); });

}  // namespace
