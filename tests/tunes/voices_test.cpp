// The intro tunes voice by voice: each voice rendered alone (tests/tunes/
// voices.h) over the first two minutes, measured where a listener hears
// the faults. The melody sits in front of the accompaniment; pitched notes
// start on a tone, not a click of noise; legato instruments join their
// notes without a dip; and no high note throws an alias above -40 dB of
// itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sid/sid_machine.h"
#include "tests/measure/loudness.h"
#include "tests/tunes/tune_source.h"
#include "tests/tunes/voices.h"
#include "tools/sonogram/sonogram.h"

namespace {

using tunevoices::kVoices;

constexpr int kTunes = 12;
constexpr int kFrames = 120 * tunevoices::kFramesPerSecond;
constexpr int kFrameSamples = sid::kFrameSamples;

// Tune n played for two minutes; with `voices`, each voice alone as well
// (three more renders, left out where a check reads only the routine).
const tunevoices::Playback& played(int n, bool voices = true) {
    static std::map<std::pair<int, bool>, tunevoices::Playback> cache;
    const auto key = std::make_pair(n, voices);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, tunevoices::play(n, kFrames, voices)).first;
    return it->second;
}

// The instrument a voice plays in a frame, as its source tags it.
const tunesource::Instrument* instrumentOf(const std::map<int, tunesource::Instrument>& table, int number) {
    auto it = table.find(number);
    return it == table.end() ? nullptr : &it->second;
}

// --- The melody in front ------------------------------------------------------

// K-weighted energy of the melody voices against that of the others, over
// the frames in which a melody instrument holds its gate: dB.
double melodyBalance(int n) {
    const tunevoices::Playback& p = played(n);
    const auto table = tunesource::instruments(n);
    std::array<measure::KWeighting, kVoices> weight{measure::KWeighting(44100), measure::KWeighting(44100),
                                                     measure::KWeighting(44100)};
    double lead = 0, rest = 0;
    for (std::size_t f = 0; f < p.frames.size(); ++f) {
        std::array<bool, kVoices> melody{};
        bool any = false;
        for (int v = 0; v < kVoices; ++v) {
            const tunevoices::VoiceFrame& vf = p.frames[f].voice[static_cast<std::size_t>(v)];
            const tunesource::Instrument* ins = instrumentOf(table, vf.instrument);
            melody[static_cast<std::size_t>(v)] = vf.gate && ins != nullptr && ins->is("melody");
            any |= melody[static_cast<std::size_t>(v)];
        }
        for (std::size_t i = f * kFrameSamples; i < (f + 1) * kFrameSamples; ++i) {
            double a = 0, b = 0;
            for (int v = 0; v < kVoices; ++v) {
                const double y = weight[static_cast<std::size_t>(v)](p.alone[static_cast<std::size_t>(v)][i] / 32768.0);
                (melody[static_cast<std::size_t>(v)] ? a : b) += y;
            }
            if (any) {
                lead += a * a;
                rest += b * b;
            }
        }
    }
    return 10 * std::log10((lead + 1e-30) / (rest + 1e-30));
}

class TuneVoices : public ::testing::TestWithParam<int> {};

TEST_P(TuneVoices, MelodySitsInFront) {
    const int n = GetParam();
    const double balance = melodyBalance(n);
    std::printf("tune %d: melody against the rest %+.2f dB (K-weighted, while it sounds)\n", n, balance);
    EXPECT_GE(balance, -2.0) << "tune " << n << ": the melody is buried";
}

// --- Articulation -------------------------------------------------------------

// A pitched note starts on its tone: only drums open with a frame of noise.
TEST_P(TuneVoices, OnlyDrumsStartWithNoise) {
    const int n = GetParam();
    const tunevoices::Playback& p = played(n, false);
    const auto table = tunesource::instruments(n);
    std::map<std::string, int> noisy;
    for (const tunevoices::Frame& fr : p.frames)
        for (const tunevoices::VoiceFrame& vf : fr.voice) {
            if (!vf.fetched || !vf.gate || (vf.control & 0x80) == 0) continue;
            const tunesource::Instrument* ins = instrumentOf(table, vf.instrument);
            if (ins == nullptr || !ins->is("drum")) ++noisy[ins ? ins->name : std::to_string(vf.instrument)];
        }
    for (const auto& [name, count] : noisy) ADD_FAILURE() << "tune " << n << ": " << count << " notes of " << name
                                                          << " start with noise";
}

double rmsOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

// A legato instrument goes from note to note at its level: in the half
// frame before a note that follows a held one, its voice keeps within 6 dB
// of the frame before.
TEST_P(TuneVoices, LegatoNotesJoinWithoutADip) {
    const int n = GetParam();
    const auto table = tunesource::instruments(n);
    if (std::none_of(table.begin(), table.end(), [](const auto& i) { return i.second.is("legato"); }))
        GTEST_SKIP() << "tune " << n << " has no legato instrument";
    const tunevoices::Playback& p = played(n);
    int changes = 0, dips = 0;
    double worst = 0;
    for (std::size_t f = 3; f < p.frames.size(); ++f)
        for (int v = 0; v < kVoices; ++v) {
            const tunevoices::VoiceFrame& now = p.frames[f].voice[static_cast<std::size_t>(v)];
            const tunevoices::VoiceFrame& before = p.frames[f - 2].voice[static_cast<std::size_t>(v)];
            const tunesource::Instrument* ins = instrumentOf(table, now.instrument);
            if (!now.fetched || !now.gate || !before.gate || ins == nullptr || !ins->is("legato")) continue;
            if (instrumentOf(table, before.instrument) != ins) continue;
            const std::vector<std::int16_t>& s = p.alone[static_cast<std::size_t>(v)];
            const std::size_t at = f * kFrameSamples;
            const double last = rmsOf(s, at - kFrameSamples / 2, kFrameSamples / 2);
            const double earlier = rmsOf(s, at - 2 * kFrameSamples, kFrameSamples);
            if (earlier < 200) continue;  // a note already faded: nothing to join
            const double dip = 20 * std::log10((last + 1) / earlier);
            ++changes;
            worst = std::min(worst, dip);
            if (dip < -6) ++dips;
        }
    if (changes > 0) std::printf("tune %d: %d legato note changes, deepest dip %.1f dB\n", n, changes, worst);
    EXPECT_EQ(dips, 0) << "tune " << n << ": " << dips << " of " << changes << " legato changes dip more than 6 dB";
}

INSTANTIATE_TEST_SUITE_P(AllTunes, TuneVoices, ::testing::Range(1, kTunes + 1),
                         [](const auto& test) { return "Tune" + std::to_string(test.param); });

// --- Aliasing -------------------------------------------------------------------

// The strongest spectral line of a stretch of samples that is not a
// harmonic of hz, against the fundamental: dB.
double aliasLevel(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count, double hz) {
    std::size_t n = 1;
    while (n * 2 <= count && n < 16384) n *= 2;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        a[i] = w * s[from + i];
    }
    fftInPlace(a);
    const double binHz = 44100.0 / static_cast<double>(n);
    std::vector<double> mag(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) mag[i] = std::abs(a[i]);
    // Each harmonic within the band, found near where the note puts it; the
    // window's main lobe is four bins either side.
    const auto peakNear = [&](double f) {
        const std::size_t c = static_cast<std::size_t>(f / binHz + 0.5);
        std::size_t best = c;
        for (std::size_t i = c > 8 ? c - 8 : 1; i <= c + 8 && i < n / 2; ++i)
            if (mag[i] > mag[best]) best = i;
        return best;
    };
    const std::size_t fundamental = peakNear(hz);
    const double measuredHz = static_cast<double>(fundamental) * binHz;
    std::vector<bool> harmonic(n / 2, false);
    for (int k = 1; measuredHz * k < 22050 - 6 * binHz; ++k) {
        const std::size_t c = peakNear(measuredHz * k);
        for (std::size_t i = c > 6 ? c - 6 : 0; i <= c + 6 && i < n / 2; ++i) harmonic[i] = true;
    }
    double worst = 0;
    const std::size_t low = static_cast<std::size_t>(40 / binHz) + 1;
    for (std::size_t i = low; i + 1 < n / 2; ++i)
        if (!harmonic[i] && mag[i] >= mag[i - 1] && mag[i] >= mag[i + 1]) worst = std::max(worst, mag[i]);
    return 20 * std::log10((worst + 1e-9) / mag[fundamental]);
}

// Tune 12's music box plays high: over every note it strikes, the worst
// alias stays 40 dB under the note.
TEST(TuneAliasing, MusicBoxStaysClean) {
    constexpr int n = 12;
    const tunevoices::Playback& p = played(n);
    const auto table = tunesource::instruments(n);
    int box = -1;
    for (const auto& [number, ins] : table)
        if (ins.name == "music box") box = number;
    ASSERT_GE(box, 0) << "tune 12 has no instrument named music box";
    double worst = -200;
    int notes = 0;
    for (int v = 0; v < kVoices; ++v)
        for (std::size_t f = 0; f < p.frames.size(); ++f) {
            const tunevoices::VoiceFrame& vf = p.frames[f].voice[static_cast<std::size_t>(v)];
            if (!vf.fetched || !vf.gate || vf.instrument != box) continue;
            // From after the strike to the next event of the voice.
            std::size_t end = f + 1;
            while (end < p.frames.size() && !p.frames[end].voice[static_cast<std::size_t>(v)].fetched) ++end;
            const std::size_t from = (f + 3) * kFrameSamples, to = end * kFrameSamples;
            if (end <= f + 3 || to - from < 4096) continue;
            const double hz = p.frames[f + 3].voice[static_cast<std::size_t>(v)].frequency * 359.0 * 44100.0 / 268435456.0;
            worst = std::max(worst, aliasLevel(p.alone[static_cast<std::size_t>(v)], from, to - from, hz));
            ++notes;
        }
    ASSERT_GT(notes, 0);
    std::printf("tune 12: %d music box notes, worst alias %.1f dB under the note\n", notes, -worst);
    EXPECT_LE(worst, -40.0);
}

}  // namespace

// --- Tune 10's build ------------------------------------------------------------

// Four rounds of the theme, 16 bars each, each faster and fuller than the
// one before: each must also be louder, by a listener's measure.
TEST(TuneBuild, Tune10GrowsLouderRoundByRound) {
    const tunevoices::Playback& p = played(10, false);
    std::vector<std::size_t> roundStart;  // frames
    int rows = 0;
    for (std::size_t f = 0; f < p.frames.size(); ++f)
        if (p.frames[f].newRow && rows++ % (16 * 16) == 0) roundStart.push_back(f);
    ASSERT_GE(roundStart.size(), 4u) << "four rounds within two minutes";
    roundStart.resize(5, p.frames.size());
    std::vector<double> level;
    for (int r = 0; r < 4; ++r) {
        measure::Loudness l(44100);
        l.add(p.mix.data() + roundStart[static_cast<std::size_t>(r)] * kFrameSamples, (roundStart[static_cast<std::size_t>(r + 1)] - roundStart[static_cast<std::size_t>(r)]) * kFrameSamples);
        level.push_back(l.integrated());
        std::printf("tune 10 round %d: %.1f s, %.2f LUFS\n", r + 1, static_cast<double>(roundStart[static_cast<std::size_t>(r)]) / 50.0, level.back());
    }
    for (std::size_t r = 1; r < 4; ++r) EXPECT_GE(level[r], level[r - 1] + 1.0) << "round " << r + 1 << " is no louder";
}
