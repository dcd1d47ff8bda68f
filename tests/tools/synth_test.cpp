// The song generator's synthesizer where the music depends on it: a sound
// that would carry DC comes out without it (its loop still seamless), and
// a snare's noise dies away over its ndecay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/xmgen/song.h"
#include "tools/xmgen/synth.h"

namespace {

synth::Params params(std::initializer_list<std::pair<const char*, const char*>> kv) {
    synth::Params p;
    for (const auto& [k, v] : kv) p.values[k] = v;
    return p;
}

double meanOf(const std::vector<std::int16_t>& d, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += d[i];
    return sum / static_cast<double>(to - from);
}

int peakOf(const std::vector<std::int16_t>& d) {
    int peak = 0;
    for (const std::int16_t v : d) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Two-operator FM with the modulator on the carrier's frequency has a DC
// term of its own (song 2's electric piano): looped or not, it comes out
// centred, and the loop joins without a step.
TEST(Synth, TakesTheDcOutOfWhatItSynthesizes) {
    const synth::Rendered looped =
        synth::tone(params({{"wave", "fm"}, {"ratio", "1"}, {"index", "1.3"}, {"idecay", "0.35"}, {"isus", "0.15"},
                            {"decay", "0.9"}, {"sustain", "0.4"}, {"hold", "0.8"}, {"rate", "16000"},
                            {"chord", "0,4,7,11,14"}}),
                    130.8, 7, song::kMaxInstrumentWork);
    ASSERT_GT(looped.loopLength, 0);
    const std::size_t start = static_cast<std::size_t>(looped.loopStart), end = start + static_cast<std::size_t>(looped.loopLength);
    const int peak = peakOf(looped.data);
    EXPECT_LT(std::fabs(meanOf(looped.data, start, end)), peak / 1000.0) << "the loop is centred";
    // The hold before the loop too, a tenth of a second at a time.
    for (std::size_t at = 0; at + 1600 <= start; at += 1600)
        EXPECT_LT(std::fabs(meanOf(looped.data, at, at + 1600)), peak / 200.0) << "at sample " << at;
    // The seam: the step from the loop's last sample to its first is no
    // larger than the steps inside the loop.
    int largest = 0;
    for (std::size_t i = start + 1; i < end; ++i)
        largest = std::max(largest, std::abs(looped.data[i] - looped.data[i - 1]));
    EXPECT_LE(std::abs(looped.data[start] - looped.data[end - 1]), largest);

    const synth::Rendered once = synth::tone(params({{"wave", "fm"}, {"ratio", "1"}, {"index", "2"}, {"loop", "0"},
                                                     {"length", "1"}, {"decay", "0.5"}, {"rate", "22050"}}),
                                             220, 9, song::kMaxInstrumentWork);
    EXPECT_LT(std::fabs(meanOf(once.data, 0, once.data.size())), peakOf(once.data) / 1000.0);
}

TEST(Synth, SnareNoiseFollowsItsNdecay) {
    auto tail = [](const char* ndecay) {
        const synth::Rendered r = synth::drum(
            params({{"type", "snare"}, {"noise", "0.8"}, {"ndecay", ndecay}, {"length", "0.6"}, {"rate", "44100"}}), 5, song::kMaxInstrumentWork);
        double sum = 0;
        for (std::size_t i = 44100 / 5; i < r.data.size(); ++i) sum += static_cast<double>(r.data[i]) * r.data[i];
        return sum;
    };
    // The noise after the first 200 ms: far less with a short ndecay.
    EXPECT_LT(tail("0.04"), tail("0.3") / 100);
    // Without ndecay the noise follows decay, and the sample lasts four
    // times the noise's decay.
    const synth::Rendered shortSnare = synth::drum(params({{"type", "snare"}, {"ndecay", "0.05"}}), 5, song::kMaxInstrumentWork);
    EXPECT_EQ(shortSnare.data.size(), static_cast<std::size_t>(std::lround((0.05 * 4 + 0.02) * 44100)));
}

}  // namespace
