// The twelve intro tunes as built: their PSID headers, and what they sound
// like over their first two minutes when played the way the intro plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "sid/sid_machine.h"
#include "tools/psid/psid_header.h"
#include "tools/source/source.h"

using namespace sid;

namespace {

constexpr int kTunes = 12;
constexpr int kFramesPerSecond = 50;
constexpr int kCheckFrames = 120 * kFramesPerSecond;
// The replay routine counts the order-list jumps it has taken here.
constexpr std::uint16_t kLoopCounter = 0x040F;

struct TuneHeader {
    int number;
    std::uint16_t load, init, play;
    std::uint32_t speed;
};

const TuneHeader kHeaders[kTunes] = {
    {1, 0x0C00, 0x0C00, 0x0C03, 0}, {2, 0x1000, 0x1000, 0x1003, 0}, {3, 0x1000, 0x1000, 0x1003, 0},
    {4, 0x1000, 0x1000, 0x1003, 0}, {5, 0x1000, 0x1000, 0x1003, 0}, {6, 0x1000, 0x1000, 0x1003, 0},
    {7, 0x1000, 0x2124, 0x1003, 1}, {8, 0x1000, 0x1000, 0x1003, 0}, {9, 0x1000, 0x1000, 0x1003, 0},
    {10, 0x1000, 0x1000, 0x1003, 0}, {11, 0x1000, 0x1000, 0x1003, 0}, {12, 0x1000, 0x1000, 0x1003, 0},
};

unsigned word(const std::uint8_t* p) { return static_cast<unsigned>((p[0] << 8) | p[1]); }

std::string textField(const std::uint8_t* p) {
    std::string s;
    for (int i = 0; i < 32 && p[i] != 0; ++i) s += static_cast<char>(p[i]);
    return s;
}

class TuneHeaderTest : public ::testing::TestWithParam<TuneHeader> {};

TEST_P(TuneHeaderTest, HeaderMatchesTheTuneTable) {
    const TuneHeader& h = GetParam();
    const EmbeddedBlob& blob = tuneImages[h.number];
    ASSERT_NE(blob.data, nullptr);
    ASSERT_GT(blob.size, 0x7Cu + 2u);
    const std::uint8_t* p = blob.data;
    EXPECT_EQ(std::string(p, p + 4), "PSID");
    EXPECT_EQ(word(p + 4), 2u);
    EXPECT_EQ(word(p + 6), 0x7Cu);
    EXPECT_EQ(word(p + 8), 0u) << "load address comes from the data";
    EXPECT_EQ(word(p + 10), h.init);
    EXPECT_EQ(word(p + 12), h.play);
    EXPECT_EQ(word(p + 14), 1u);
    EXPECT_EQ(word(p + 16), 1u);
    EXPECT_EQ((word(p + 18) << 16) | word(p + 20), h.speed);
    EXPECT_EQ(p[0x7C] | (p[0x7D] << 8), h.load);
    EXPECT_FALSE(textField(p + 22).empty());
    EXPECT_EQ(textField(p + 54), "Brakkus");
    EXPECT_EQ(textField(p + 86), "2010 The Quorveline Charts");
    EXPECT_GE(blob.size, 3500u);
    EXPECT_LE(blob.size, 7700u);
    EXPECT_LE(h.load + blob.size - 0x7C - 2, 0x10000u);
    // The program's own text names the composer and the replay routine's
    // author, as the credits do.
    const std::string bytes(reinterpret_cast<const char*>(p), blob.size);
    EXPECT_NE(bytes.find("REPLAY ROUTINE BY Quillon - MUSIC BY Brakkus"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(AllTunes, TuneHeaderTest, ::testing::ValuesIn(kHeaders),
                         [](const auto& test) { return "Tune" + std::to_string(test.param.number); });

TEST(TuneTitles, AreAllDifferent) {
    std::vector<std::string> titles;
    for (int n = 1; n <= kTunes; ++n) {
        ASSERT_NE(tuneImages[n].data, nullptr) << n;
        titles.push_back(textField(tuneImages[n].data + 22));
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(std::adjacent_find(titles.begin(), titles.end()), titles.end());
}

// One tune played for two minutes, frame by frame.
struct Playback {
    std::vector<std::int16_t> samples;
    std::vector<std::uint32_t> instructions;
    int loopFrame = -1;  // first frame after which the order lists jumped back
    int allLoopedFrame = -1;  // first frame after which all three had jumped
    // Per frame, what each sounding voice plays (frequency, control, AD
    // and SR folded into one word; 0 for a released voice).
    std::vector<std::array<std::uint32_t, 3>> notes;
};

Playback render(int n) {
    Playback out;
    const EmbeddedBlob& blob = tuneImages[n];
    resetMachine(kSampleRate);
    loadPsid(blob.data, blob.size);
    startSong(0);
    out.samples.resize(static_cast<std::size_t>(kCheckFrames) * kFrameSamples);
    for (int f = 0; f < kCheckFrames; ++f) {
        playFrame(out.samples.data() + static_cast<std::size_t>(f) * kFrameSamples, kFrameSamples);
        out.instructions.push_back(sidMachine.lastCallInstructions);
        if (out.loopFrame < 0 && sidMachine.memory[kLoopCounter] != 0) out.loopFrame = f;
        if (out.allLoopedFrame < 0 && sidMachine.memory[kLoopCounter] >= 3) out.allLoopedFrame = f;
        // A released voice only fades at the floor level, whatever it plays.
        std::array<std::uint32_t, 3> frameNotes{};
        for (int v = 0; v < 3; ++v) {
            const SidVoiceRegisters& r = sidMachine.registers.voice[v];
            if (r.control & 1)
                frameNotes[static_cast<std::size_t>(v)] = (static_cast<std::uint32_t>(r.frequency) << 16) ^ (static_cast<unsigned>(r.control << 16)) ^
                                (static_cast<unsigned>(r.attackDecay << 8)) ^ r.sustainRelease ^ 0x80000000u;
        }
        out.notes.push_back(frameNotes);
    }
    return out;
}

// Each tune is rendered once per run; the tests below share the renders.
const Playback& play(int n) {
    static std::array<Playback, kTunes + 1> cache;
    static std::array<bool, kTunes + 1> done{};
    if (!done[static_cast<std::size_t>(n)]) {
        cache[static_cast<std::size_t>(n)] = render(n);
        done[static_cast<std::size_t>(n)] = true;
    }
    return cache[static_cast<std::size_t>(n)];
}

// Frames from the earliest passage that the music after the loop point
// repeats to that point: the length of the part that loops; -1 if nothing
// repeats.
constexpr int kCompare = 250;
int loopBodyFrames(const Playback& p) {
    const int from = p.allLoopedFrame + 5;
    if (p.allLoopedFrame < 0 || from + kCompare > kCheckFrames) return -1;
    for (int t = 0; t + kCompare <= from; ++t)
        if (std::equal(p.notes.begin() + from, p.notes.begin() + from + kCompare, p.notes.begin() + t)) return from - t;
    return -1;
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

class TunePlaybackTest : public ::testing::TestWithParam<int> {};

TEST_P(TunePlaybackTest, SoundsLikeMusicForTwoMinutes) {
    const int n = GetParam();
    ASSERT_NE(tuneImages[n].data, nullptr);
    const Playback& p = play(n);

    // Every play call returns, within the frame budget.
    const std::uint32_t worst = *std::max_element(p.instructions.begin(), p.instructions.end());
    EXPECT_LE(worst, 700u);
    EXPECT_EQ(sidMachine.lastCallCutOff, 0);

    // Never more than 2 s of silence after the first second: 100 ms windows
    // below about -50 dB of full scale count as silent.
    const std::size_t window = kSampleRate / 10;
    int quietRun = 0, longestQuiet = 0;
    for (std::size_t at = kSampleRate; at + window <= p.samples.size(); at += window) {
        quietRun = rms(p.samples, at, window) < 100.0 ? quietRun + 1 : 0;
        longestQuiet = std::max(longestQuiet, quietRun);
    }
    EXPECT_LE(longestQuiet, 20) << "windows of 100 ms";

    // Loud, within 16 bits: the synthesizer wraps instead of clipping, so a
    // wrap shows as a jump of about the whole range between two samples.
    int nearLimit = 0, wraps = 0;
    for (std::size_t i = 1; i < p.samples.size(); ++i) {
        if (std::abs(p.samples[i]) >= 32000) ++nearLimit;
        if (std::abs(p.samples[i] - p.samples[i - 1]) > 49152) ++wraps;
    }
    EXPECT_EQ(wraps, 0);
    EXPECT_LE(nearLimit, static_cast<int>(p.samples.size() / 100000));
    EXPECT_GT(rms(p.samples, 0, p.samples.size()), 1500.0);

    // At least 90 s before the loop point, which comes within the two
    // minutes, and the music goes on after it.
    ASSERT_GE(p.loopFrame, 0) << "loop point not reached in 120 s";
    EXPECT_GE(p.loopFrame, 90 * kFramesPerSecond);
    // The three voices reach the loop point together (a voice takes the
    // next pattern up to a row ahead), so the loop is seamless.
    ASSERT_GE(p.allLoopedFrame, 0);
    EXPECT_LE(p.allLoopedFrame - p.loopFrame, 10);
    // After the loop point the three voices play, frame for frame, a passage
    // heard before: the loop lands where it should, with the voices aligned.
    const int from = p.allLoopedFrame + 5;
    ASSERT_LE(from + kCompare, kCheckFrames) << "loop point too late to compare";
    EXPECT_GT(loopBodyFrames(p), 0) << "the music after the loop point was not heard before";

    const std::size_t after = static_cast<std::size_t>(p.loopFrame + 1) * kFrameSamples;
    if (after + 2 * kSampleRate <= p.samples.size()) {
        EXPECT_GT(rms(p.samples, after, 2 * kSampleRate), 500.0);
    }

    std::printf("tune %d: %zu bytes, loop at %.2f s (a part of %.2f s), worst play call %u instructions, rms %.0f, "
                "peak %d\n",
                n, tuneImages[n].size, p.loopFrame / 50.0, loopBodyFrames(p) / 50.0, worst,
                rms(p.samples, 0, p.samples.size()),
                static_cast<int>(*std::max_element(p.samples.begin(), p.samples.end(),
                                                   [](int a, int b) { return std::abs(a) < std::abs(b); })));
}

INSTANTIATE_TEST_SUITE_P(AllTunes, TunePlaybackTest, ::testing::Range(1, kTunes + 1),
                         [](const auto& test) { return "Tune" + std::to_string(test.param); });

// Over its first two minutes no tune carries a DC offset above 4 % of full
// scale or reaches full scale. (How loud each one sounds, against the
// others and the songs, is music_loudness_tests' table.)
TEST(TuneLevels, AreCentredAndUnclipped) {
    for (int n = 1; n <= kTunes; ++n) {
        const Playback& p = play(n);
        double sum = 0;
        int peak = 0;
        for (const std::int16_t v : p.samples) {
            sum += v;
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        const double mean = sum / static_cast<double>(p.samples.size()) / 32768.0;
        const double db = 20.0 * std::log10(rms(p.samples, 0, p.samples.size()) / 32768.0);
        EXPECT_LE(std::abs(mean), 0.04) << "tune " << n;
        EXPECT_LT(peak, 32767) << "tune " << n;
        std::printf("tune %d: mean %+.4f, rms %.2f dBFS, peak %.2f dBFS\n", n, mean, db,
                    20.0 * std::log10(peak / 32768.0));
    }
}

// No two tunes reach their loop point within a second of each other, and no
// two loop a part of the same length (within a second).
TEST(TuneLoops, LengthsAreAtLeastASecondApart) {
    std::vector<int> seams, bodies;
    for (int n = 1; n <= kTunes; ++n) {
        ASSERT_GE(play(n).loopFrame, 0) << "tune " << n;
        seams.push_back(play(n).loopFrame);
        bodies.push_back(loopBodyFrames(play(n)));
        ASSERT_GT(bodies.back(), 0) << "tune " << n;
    }
    for (int a = 0; a < kTunes; ++a)
        for (int b = a + 1; b < kTunes; ++b) {
            EXPECT_GE(std::abs(seams[static_cast<std::size_t>(a)] - seams[static_cast<std::size_t>(b)]), kFramesPerSecond)
                << "tunes " << a + 1 << " and " << b + 1 << " loop at " << seams[static_cast<std::size_t>(a)] / 50.0 << " and "
                << seams[static_cast<std::size_t>(b)] / 50.0 << " s";
            EXPECT_GE(std::abs(bodies[static_cast<std::size_t>(a)] - bodies[static_cast<std::size_t>(b)]), kFramesPerSecond)
                << "tunes " << a + 1 << " and " << b + 1 << " loop parts of " << bodies[static_cast<std::size_t>(a)] / 50.0 << " and "
                << bodies[static_cast<std::size_t>(b)] / 50.0 << " s";
        }
}

// The wrapper's own rules.
TEST(PsidWrapper, BuildsHeaderAroundTheProgram) {
    PsidFields f;
    f.title = "T";
    f.author = "A";
    f.release = "R";
    f.initAddress = 0x2124;
    f.playAddress = 0x1003;
    f.speedBits = 1;
    std::vector<std::uint8_t> image;
    source::Problems problems;
    ASSERT_TRUE(buildPsid({0x00, 0x10, 0x60}, f, "t.prg", image, problems)) << problems.text();
    ASSERT_EQ(image.size(), 0x7Cu + 3u);
    EXPECT_EQ(word(image.data() + 10), 0x2124u);
    EXPECT_EQ(word(image.data() + 20), 1u);
    EXPECT_EQ(image[0x7C], 0x00);
    EXPECT_EQ(image[0x7D], 0x10);
}

TEST(PsidWrapper, RejectsWhatWouldNotLoad) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> program;
        std::string title;
        std::uint16_t play;
    };
    const Case cases[] = {
        {"too short", {0x00, 0x10}, "T", 0x1003},
        {"past 0xFFFF", {0xFF, 0xFF, 0x60, 0x60}, "T", 0x1003},
        {"title too long", {0x00, 0x10, 0x60}, std::string(32, 'x'), 0x1003},
        {"no play address", {0x00, 0x10, 0x60}, "T", 0},
    };
    for (const Case& c : cases) {
        PsidFields f;
        f.title = c.title;
        f.author = "A";
        f.initAddress = 0x1000;
        f.playAddress = c.play;
        std::vector<std::uint8_t> image;
        source::Problems problems;
        EXPECT_FALSE(buildPsid(c.program, f, "t.prg", image, problems)) << c.name;
        EXPECT_FALSE(problems.empty()) << c.name;
    }
}

TEST(PsidWrapper, ReadsCreditValues) {
    const std::string text = "# comment = no\nsid.composer = Brakkus\r\nsid.replay=Quillon\nother = x = y\n";
    source::Problems problems;
    source::KeyValues kv;
    source::parseKeyValues("credits.txt", text, source::Separator::Equals, kv, problems);
    auto creditValue = [&](const std::string&, const char* key) {
        const source::Entry* e = kv.find(key);
        return e != nullptr ? e->value : std::string();
    };
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(creditValue(text, "sid.composer"), "Brakkus");
    EXPECT_EQ(creditValue(text, "sid.replay"), "Quillon");
    EXPECT_EQ(creditValue(text, "other"), "x = y");
    EXPECT_EQ(creditValue(text, "# comment"), "");
    EXPECT_EQ(creditValue(text, "missing"), "");
}

}  // namespace
