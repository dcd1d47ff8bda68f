// The four embedded songs: each loads through the memory-file loader, has
// the shape the reader expects, plays for 2 to 4 minutes before it loops,
// stays clear of clipping with no offset, and moves every one of the 40
// bars.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/services.h"
#include "assets/assets.h"
#include "display/headless.h"
#include "music/memory_file.h"
#include "music/music.h"
#include "tests/music/song_render.h"
#include "tools/source/source.h"

using namespace core;
using namespace music;

namespace {

struct SongCase {
    int k;
    int orders;
};
const SongCase kSongs[] = {{1, 19}, {2, 18}, {3, 21}, {4, 14}};

std::map<std::string, std::string> credits() {
    std::map<std::string, std::string> out;
    source::KeyValues kv;
    source::Problems problems;
    source::readKeyValues(QV_CREDITS_FILE, source::Separator::Equals, kv, problems);
    EXPECT_TRUE(problems.empty()) << problems.text();
    for (const source::Entry& e : kv.entries) out[e.key] = e.value;
    return out;
}

// The order a song loops back to, as its module says.
int songRestart(int k) {
    xmp_context ctx = xmp_create_context();
    MemoryFile file = openMemoryFile(moduleImages[k].data, moduleImages[k].size);
    xmp_callbacks cb{memoryFileRead, memoryFileSeek, memoryFileTell, memoryFileClose};
    int restart = -1;
    if (xmp_load_module_from_callbacks(ctx, &file, cb) == 0) {
        xmp_module_info info;
        xmp_get_module_info(ctx, &info);
        restart = info.mod->rst;
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    return restart;
}

struct Render {
    double seconds = 0;
    int peak = 0;
    std::size_t fullScale = 0;
    std::size_t samples = 0;
    double longestQuiet = 0;
    // Over the first two minutes, in full-scale units: what a listener
    // hears when the reader opens on a song.
    double openingMean = 0;
    int openingPeak = 0;
};

double dbfs(double fullScaleUnits) { return 20 * std::log10(fullScaleUnits + 1e-12); }

// One pass through song k with libxmp's loop detection ending it.
Render renderOnce(int k) {
    Render r;
    const songrender::Render pass = songrender::render(k);
    std::size_t quiet = 0, longest = 0;
    const std::size_t opening = 44100u * 120;
    double sum = 0;
    for (std::size_t i = 0; i < pass.loopAt; ++i) {
        const int a = std::abs(static_cast<int>(pass.samples[i]));
        r.peak = std::max(r.peak, a);
        if (a >= 32767) ++r.fullScale;
        quiet = a < 100 ? quiet + 1 : 0;
        longest = std::max(longest, quiet);
        if (i < opening) {
            sum += pass.samples[i];
            r.openingPeak = std::max(r.openingPeak, a);
        }
    }
    r.samples = pass.loopAt;
    r.seconds = static_cast<double>(r.samples) / 44100.0;
    r.longestQuiet = static_cast<double>(longest) / 44100.0;
    const double n = static_cast<double>(std::min(r.samples, opening));
    if (n > 0) r.openingMean = sum / n / 32768.0;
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

// Headroom below full scale and no offset to thump when a song starts or
// stops. (How loud each song sounds next to the intro's tunes is
// music_loudness_tests' table.)
TEST_P(Songs, KeepHeadroomAndNoOffset) {
    const Render r = renderOnce(GetParam().k);
    ASSERT_GE(r.seconds, 120.0);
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
    ASSERT_EQ(music::channelCount(), 4);
    bool bumped[40] = {};
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
        headless.presentFrame(nullptr);
        for (int ch = 0; ch < music::channelCount(); ++ch) {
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

// No offset under the music: over every second of the song the mean stays
// under 0.5 % of full scale (a synthesized sound that carried DC would show
// here, as song 2's piano once did).
TEST_P(Songs, CarryNoDcSecondBySecond) {
    const songrender::Render r = songrender::render(GetParam().k);
    double worst = 0;
    for (std::size_t at = 0; at + 44100 <= r.loopAt; at += 44100) {
        double sum = 0;
        for (std::size_t i = at; i < at + 44100; ++i) sum += r.samples[i];
        worst = std::max(worst, std::fabs(sum / 44100 / 32768));
    }
    std::printf("song %d: largest one-second mean %.4f of full scale\n", GetParam().k, worst);
    EXPECT_LT(worst, 0.005);
}

double rmsOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

// No voice is left sounding: at the end of the pass every channel that is
// still heard struck its note within the last ten seconds, and after the
// loop each channel sounds as it did when the song first played there
// (a note left hanging would sound on over the restart).
TEST_P(Songs, LeaveNoVoiceSoundingAtTheEndOrAcrossTheLoop) {
    const int k = GetParam().k;
    const songrender::Render whole = songrender::render(k);
    ASSERT_TRUE(whole.loaded);
    const std::size_t window = 8820;  // 200 ms
    for (int ch = 0; ch < songrender::kChannels; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch + 1));
        const songrender::Render r = songrender::render(k, ch, 4.0);
        const std::size_t end = r.loopAt;
        ASSERT_GT(end, 44100u * 10);
        // At the end.
        const double last = rmsOf(r.samples, end - window, window);
        const auto& strikes = r.strikes[static_cast<std::size_t>(ch)];
        const double since = strikes.empty() ? 1e9 : static_cast<double>(end - strikes.back()) / 44100;
        if (last > 100) {
            EXPECT_LT(since, 10.0) << "a note struck " << since << " s before the end still sounds";
        }
        // Across the loop: the restart order played the first time, against
        // the same stretch played after the loop.
        const int restartOrder = songRestart(k);
        ASSERT_GE(restartOrder, 0);
        ASSERT_LT(static_cast<std::size_t>(restartOrder), r.orderStarts.size());
        const std::size_t restart = r.orderStarts[static_cast<std::size_t>(restartOrder)];
        for (std::size_t w = 0; w * window + window <= 44100u * 3; ++w) {
            const double first = rmsOf(r.samples, restart + w * window, window);
            const double again = rmsOf(r.samples, end + w * window, window);
            EXPECT_LT(again, std::max(2.0 * first, 300.0))
                << "at " << static_cast<double>(w) * 0.2 << " s after the loop the channel sounds on (" << again << " against " << first
                << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFour, Songs, ::testing::ValuesIn(kSongs),
                         [](const auto& info) { return "song" + std::to_string(info.param.k); });

}  // namespace
