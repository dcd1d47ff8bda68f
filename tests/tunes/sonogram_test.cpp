// The sonogram pictures: where a tone lands, and that every tune's
// picture shows music that moves and differs from the other tunes'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/assets.h"
#include "sid/sid_machine.h"
#include "tools/sonogram/sonogram.h"

using namespace sid;

namespace {

// Checks the sonogram renderer first with generated sine tones, whose row can be calculated, and
// then with the embedded tunes, which are only compared by brightness. Pixels are read row by row
// from the top, so the width returned with a picture is needed to find a column. The helpers
// reduce colours to one number, and the thresholds in the tests are in those units.
std::vector<std::int16_t> tone(double hz, int samples) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * i / 44100.0));
    return s;
}

// Adds the three 8-bit channels, giving 0 to 765. The result is signed so that callers can
// subtract two values and take the absolute difference.
int brightness(std::uint32_t p) { return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)); }

// The row (from the top) holding the brightest pixel of column 0.
int brightestRow(const std::vector<std::uint32_t>& pixels, const SonogramSize& size) {
    // Only a strictly brighter pixel replaces the best one, so the upper row wins a tie.
    int best = 0;
    for (int y = 1; y < size.height; ++y)
        if (brightness(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width)]) >
            brightness(pixels[static_cast<std::size_t>(best) * static_cast<std::size_t>(size.width)]))
            best = y;
    return best;
}

TEST(Sonogram, TonesLandOnALogarithmicScale) {
    // 40 Hz .. 11 kHz over 192 rows: each octave takes the same height.
    struct Case {
        double hz;
    };
    const Case cases[] = {{110.0}, {220.0}, {440.0}, {880.0}, {1760.0}};
    std::vector<int> rows;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels;
        const SonogramSize size = renderSonogram(tone(c.hz, 8820), 4410, 192, pixels);
        ASSERT_EQ(size.height, 192);
        ASSERT_GT(size.width, 0);
        // Low tones lie at the bottom. For 440 Hz this is 191 - 192 * ln(11) / ln(275), about row
        // 109, and an octave is about 23.7 rows.
        const double expected = 191.0 - 192.0 * std::log(c.hz / 40.0) / std::log(11000.0 / 40.0);
        EXPECT_NEAR(brightestRow(pixels, size), expected, 2.5) << c.hz;
        rows.push_back(brightestRow(pixels, size));
    }
    // Compares each octave step with the next, which catches a bent scale even when every row is
    // within its own tolerance. The 2 allows for rounding to whole rows.
    for (std::size_t i = 1; i + 1 < rows.size(); ++i)
        EXPECT_NEAR(rows[i - 1] - rows[i], rows[i] - rows[i + 1], 2) << "octave steps differ";
}

TEST(Sonogram, TooLittleInputGivesNoPicture) {
    std::vector<std::uint32_t> pixels;
    // 4096 samples are the least that give a column, so 4095 give none. A column step of 0 or a
    // height of 1 is refused as well.
    EXPECT_EQ(renderSonogram(tone(440.0, 4095), 441, 64, pixels).width, 0);
    EXPECT_EQ(renderSonogram(tone(440.0, 44100), 0, 64, pixels).width, 0);
    EXPECT_EQ(renderSonogram(tone(440.0, 44100), 441, 1, pixels).width, 0);
    const SonogramSize one = renderSonogram(tone(440.0, 4096), 441, 64, pixels);
    EXPECT_EQ(one.width, 1);
    EXPECT_EQ(pixels.size(), 64u);
}

// One minute of a tune as a picture of 300 columns.
std::vector<std::uint32_t> tunePicture(int n, SonogramSize& size) {
    std::vector<std::int16_t> samples;
    // 3000 frames at 50 a second, with one column for every 8820 samples, or 0.2 s.
    renderTuneHeadless(tuneImages[n].data, tuneImages[n].size, 60 * 50, &samples, nullptr);
    std::vector<std::uint32_t> pixels;
    size = renderSonogram(samples, 8820, 96, pixels);
    return pixels;
}

// Mean brightness difference per pixel over the length both pictures share. Neither may be empty,
// or the division has no count; the caller's width check ensures that.
double difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(brightness(a[i]) - brightness(b[i]));
    return sum / static_cast<double>(std::min(a.size(), b.size()));
}

TEST(TuneSonograms, MoveAndDifferFromEachOther) {
    std::vector<std::vector<std::uint32_t>> pictures;
    for (int n = 1; n <= 12; ++n) {
        ASSERT_NE(tuneImages[n].data, nullptr);
        SonogramSize size;
        pictures.push_back(tunePicture(n, size));
        ASSERT_GT(size.width, 200);
        // Neighbouring columns a second apart differ: the music moves.
        int changed = 0;
        for (int col = 5; col < size.width; col += 5) {
            int diff = 0;
            for (int y = 0; y < size.height; ++y)
                diff += std::abs(brightness(pictures.back()[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(col)]) -
                                 brightness(pictures.back()[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(col) - 5]));
            // A column counts as changed when its pixels differ by more than 20 on average, a sum
            // of 1920 over 96 rows.
            if (diff > size.height * 20) ++changed;
        }
        // At 300 columns 59 pairs are compared, and more than 30 must have changed.
        EXPECT_GT(changed, size.width / 5 / 2) << "tune " << n;
    }
    // Pictures are stored from index 0 while tunes count from 1, hence the + 1 in the message.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            EXPECT_GT(difference(pictures[static_cast<std::size_t>(a)], pictures[static_cast<std::size_t>(b)]), 30.0) << "tunes " << a + 1 << " and " << b + 1;
}

}  // namespace
