// The loudness of the music as the program plays it: the twelve intro tunes
// (the SID player, as sid-render renders them) and the four reader songs
// (libxmp's own mixing), integrated over their first two minutes with the
// K-weighting and gating of BS.1770 (tests/measure/loudness.h). The intro
// hands over to a song without a jump: every piece sits within 1 LU of
// the median of all sixteen, with headroom under full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sid/sid_machine.h"
#include "tests/measure/loudness.h"
#include "tests/music/song_render.h"

namespace {

constexpr double kRate = 44100;
constexpr int kOpening = 120;  // seconds measured

// --- The weighting and the gate themselves --------------------------------

std::vector<double> sine(double hz, double amplitude, double seconds, double rate) {
    std::vector<double> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate);
    return out;
}

double loudnessOf(const std::vector<double>& x, double rate) {
    measure::Loudness l(rate);
    for (double v : x) l.add(v);
    return l.integrated();
}

// The weighting's gain at one frequency, in dB, from a steady sine.
double gainAt(double hz, double rate) {
    measure::KWeighting k(rate);
    const std::vector<double> x = sine(hz, 1.0, 2.0, rate);
    double in = 0, out = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double y = k(x[i]);
        if (i >= x.size() / 2) {
            in += x[i] * x[i];
            out += y * y;
        }
    }
    return 10 * std::log10(out / in);
}

TEST(Loudness, WeightingFollowsTheRecommendation) {
    // At 48 kHz the sections are the published ones.
    measure::KWeighting k(48000);
    EXPECT_NEAR(k.shelf.b0, 1.53512485958697, 1e-9);
    EXPECT_NEAR(k.shelf.b1, -2.69169618940638, 1e-9);
    EXPECT_NEAR(k.shelf.a2, 0.73248077421585, 1e-9);
    EXPECT_NEAR(k.highPass.a1, -1.99004745483398, 1e-9);
    EXPECT_NEAR(k.highPass.b2, 1.0, 1e-9);
    // The curve at 44100 Hz is the same curve: flat in the middle, +4 dB
    // at the top, falling away under 100 Hz.
    for (const double hz : {20.0, 50.0, 100.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0}) {
        SCOPED_TRACE(hz);
        EXPECT_NEAR(gainAt(hz, 44100), gainAt(hz, 48000), 0.02);
    }
    EXPECT_NEAR(gainAt(1000, 44100), 0.69, 0.05);
    EXPECT_NEAR(gainAt(8000, 44100), 4.0, 0.2);
    EXPECT_LT(gainAt(20, 44100), -10);
}

TEST(Loudness, GatesQuietPassagesAway) {
    // A 997 Hz sine at -20 dBFS reads -23 LUFS (mono, weight 1).
    EXPECT_NEAR(loudnessOf(sine(997, 0.1, 10, kRate), kRate), -23.0, 0.05);
    // Ten seconds of it and ten seconds 30 dB down: the quiet half falls
    // under the relative gate, silence under the absolute one.
    std::vector<double> x = sine(997, 0.1, 10, kRate);
    const std::vector<double> quiet = sine(997, 0.1 / 31.6, 10, kRate);
    x.insert(x.end(), quiet.begin(), quiet.end());
    x.insert(x.end(), static_cast<std::size_t>(10 * kRate), 0.0);
    // (The three blocks that straddle the step are kept, a little quieter.)
    EXPECT_NEAR(loudnessOf(x, kRate), -23.0, 0.1);
    // A passage 6 dB down is kept and pulls the result down.
    std::vector<double> y = sine(997, 0.1, 10, kRate);
    const std::vector<double> half = sine(997, 0.05, 10, kRate);
    y.insert(y.end(), half.begin(), half.end());
    EXPECT_NEAR(loudnessOf(y, kRate), -23.0 + 10 * std::log10((1 + 0.25) / 2), 0.05);
}

// --- The pieces -------------------------------------------------------------

struct Piece {
    std::string name;
    double lufs = 0;
    double peakDb = 0;
};

Piece measureSamples(const std::string& name, const std::int16_t* s, std::size_t n) {
    Piece p;
    p.name = name;
    measure::Loudness l(kRate);
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i) {
        l.add(s[i] / 32768.0);
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    }
    p.lufs = l.integrated();
    p.peakDb = 20 * std::log10(peak / 32768.0 + 1e-12);
    return p;
}

const std::vector<Piece>& pieces() {
    static std::vector<Piece> all;
    if (!all.empty()) return all;
    for (int n = 1; n <= 12; ++n) {
        std::vector<std::int16_t> samples;
        sid::renderTuneHeadless(tuneImages[n].data, tuneImages[n].size, kOpening * 50, &samples, nullptr);
        all.push_back(measureSamples("tune " + std::to_string(n), samples.data(), samples.size()));
    }
    for (int k = 1; k <= 4; ++k) {
        const songrender::Render r = songrender::render(k);
        const std::size_t n = std::min(r.samples.size(), static_cast<std::size_t>(kOpening * kRate));
        all.push_back(measureSamples("song " + std::to_string(k), r.samples.data(), n));
    }
    return all;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

TEST(MusicLoudness, EveryPieceWithinOneLuOfTheMedian) {
    std::vector<double> levels;
    for (const Piece& p : pieces()) levels.push_back(p.lufs);
    const double m = median(levels);
    std::printf("integrated loudness over the first %d s (median %.2f LUFS)\n", kOpening, m);
    for (const Piece& p : pieces()) {
        std::printf("  %-8s %7.2f LUFS  %+5.2f LU  peak %6.2f dBFS\n", p.name.c_str(), p.lufs, p.lufs - m, p.peakDb);
        EXPECT_LE(std::fabs(p.lufs - m), 1.0) << p.name << " at " << p.lufs << " LUFS, median " << m;
        EXPECT_LE(p.peakDb, -1.0) << p.name << ": less than 1 dB of headroom";
    }
}

// A song opens at the level of its body: the orders of its intro (counted
// in the table) at most 3 LU below the rest of its first two minutes.
TEST(MusicLoudness, SongsOpenAtTheLevelOfTheirBody) {
    const int introOrders[5] = {0, 2, 1, 3, 1};
    for (int k = 1; k <= 4; ++k) {
        const songrender::Render r = songrender::render(k);
        ASSERT_GT(r.orderStarts.size(), static_cast<std::size_t>(introOrders[k]));
        const std::size_t split = r.orderStarts[static_cast<std::size_t>(introOrders[k])];
        const std::size_t end = std::min(r.samples.size(), static_cast<std::size_t>(kOpening * kRate));
        measure::Loudness intro(kRate), body(kRate);
        intro.add(r.samples.data(), split);
        body.add(r.samples.data() + split, end - split);
        std::printf("song %d: intro %.1f s at %.2f LUFS, body %.2f LUFS\n", k, static_cast<double>(split) / kRate, intro.integrated(),
                    body.integrated());
        EXPECT_GE(intro.integrated(), body.integrated() - 3.0) << "song " << k;
    }
}

}  // namespace
