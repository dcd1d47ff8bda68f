/*
 * Turns 16-bit samples into a picture of their spectrum in two passes. The first windows each
 * column's samples, transforms them with fftInPlace and keeps the peak power of every row's band.
 * The second sets each peak against the loudest of all columns and colours it through heat, so no
 * pixel can be settled before the first pass is over.
 */
#include "tools/sonogram/sonogram.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr int kFftSize = 4096;
constexpr double kRate = 44100.0;
constexpr double kLowHz = 40.0;
constexpr double kHighHz = 11000.0;
constexpr double kRangeDb = 60.0;

}  // namespace

void fftInPlace(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Bit-reversed order first: j counts along with i, but its carry runs from the top bit down.
    // For n = 8, i = 1, 2, 3 give j = 4, 2, 6. The i < j test swaps each pair once; without it the
    // second visit would undo the first.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * M_PI / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

namespace {

// Dark blue through magenta and orange to pale yellow.
std::uint32_t heat(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double r = std::clamp(1.6 * t - 0.1, 0.0, 1.0);
    const double g = std::clamp(2.0 * t - 1.0, 0.0, 1.0);
    // The first term falls to zero at t = 0.8 and the last one takes over blue. At t = 0 the
    // colour is 0x000040, at t = 1 it is 0xFFFF99.
    const double b = std::clamp(t < 0.4 ? 0.25 + 1.5 * t : 1.6 - 2.0 * t, 0.0, 1.0) * (1.0 - 0.6 * g) +
                     std::clamp(3.0 * t - 2.0, 0.0, 1.0) * 0.6;
    const auto c = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

SonogramSize renderSonogram(const std::vector<std::int16_t>& samples, int hop, int height,
                            std::vector<std::uint32_t>& pixels) {
    SonogramSize size;
    constexpr std::size_t n = kFftSize;
    if (hop <= 0 || height <= 1 || samples.size() < n) return size;
    const std::size_t step = static_cast<std::size_t>(hop), rows = static_cast<std::size_t>(height);
    // The guard above keeps this unsigned subtraction from wrapping. With a hop of 8820, 12916
    // samples give 8820 / 8820 + 1 = 2 columns.
    const std::size_t columns = (samples.size() - n) / step + 1;
    size.width = static_cast<int>(columns);
    size.height = height;

    std::vector<double> window(n);
    for (std::size_t i = 0; i < n; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));

    // Each row covers a band of bins between its lower and upper edge.
    std::vector<std::size_t> rowLow(rows), rowHigh(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const double f0 = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(row) / height);
        const double f1 = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(row + 1) / height);
        rowLow[row] = static_cast<std::size_t>(f0 * kFftSize / kRate);
        // A bin is about 10.8 Hz wide, so both edges of a low row can fall into the same one. The
        // loop over bins includes both ends and still reads it.
        rowHigh[row] = std::max(rowLow[row], static_cast<std::size_t>(f1 * kFftSize / kRate));
    }

    std::vector<double> levels(columns * rows, 0.0);
    std::vector<std::complex<double>> buffer(n);
    double loudest = 1e-12;
    for (std::size_t col = 0; col < columns; ++col) {
        const std::size_t start = col * step;
        for (std::size_t i = 0; i < n; ++i) buffer[i] = samples[start + i] * window[i];
        fftInPlace(buffer);
        for (std::size_t row = 0; row < rows; ++row) {
            double peak = 0.0;
            for (std::size_t bin = rowLow[row]; bin <= rowHigh[row]; ++bin) peak = std::max(peak, std::norm(buffer[bin]));
            levels[col * rows + row] = peak;
            loudest = std::max(loudest, peak);
        }
    }

    pixels.assign(columns * rows, 0);
    for (std::size_t col = 0; col < columns; ++col) {
        for (std::size_t row = 0; row < rows; ++row) {
            const double power = levels[col * rows + row];
            // The levels are squared magnitudes, hence 10 and not 20 before the logarithm. A
            // thousandth of the loudest power is -30 dB, which becomes level 0.5.
            const double db = 10.0 * std::log10(std::max(power, 1e-12) / loudest);
            // Row 0 is the lowest pitch, while pixel row 0 is the top of the picture.
            const std::size_t y = rows - 1 - row;
            // Sixteen shades keep the pictures small.
            const double level = std::floor(std::clamp(1.0 + db / kRangeDb, 0.0, 1.0) * 16.0) / 16.0;
            pixels[y * columns + col] = heat(level);
        }
    }
    return size;
}
