// Loudness as a listener weighs it: the K-weighting filter and the gated
// integration of ITU-R BS.1770, written out from the recommendation's own
// definition, for the music tests of the tunes and the songs.
//
// The recommendation defines the K-weighting by two second-order sections
// at 48 kHz: a high shelf of about +4 dB above 1.5 kHz (the head's effect)
// and a high-pass near 38 Hz (the "revised low-frequency B-curve"). For
// another sample rate each section is carried back through the bilinear
// transform to the analogue filter it came from, and forward again at the
// new rate: the same analogue curve, sampled at 44100 Hz.
//
// Integrated loudness: mean squares of the weighted signal over blocks of
// 400 ms that overlap by 75 %; blocks below -70 LUFS are dropped (the
// absolute gate), then blocks more than 10 LU below the loudness of those
// left (the relative gate); the loudness of the rest is the result. A
// channel's loudness is -0.691 + 10 log10 of its mean square. Everything
// here is mono, as the program plays it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace measure {

// One second-order section, direct form I.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

namespace detail {

struct Complex {
    double re, im;
};

// The roots of z^2 + p z + q (as a pair; complex ones are conjugate).
inline void roots(double p, double q, Complex& r1, Complex& r2) {
    const double d = p * p / 4 - q;
    if (d >= 0) {
        r1 = {-p / 2 + std::sqrt(d), 0};
        r2 = {-p / 2 - std::sqrt(d), 0};
    } else {
        r1 = {-p / 2, std::sqrt(-d)};
        r2 = {-p / 2, -std::sqrt(-d)};
    }
}

inline Complex divide(Complex a, Complex b) {
    const double n = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / n, (a.im * b.re - a.re * b.im) / n};
}

// A root at rate `from` moved to rate `to` through the analogue plane:
// s = 2 from (z - 1) / (z + 1), then z' = (2 to + s) / (2 to - s).
inline Complex moveRoot(Complex z, double from, double to) {
    const Complex s = divide({z.re - 1, z.im}, {z.re + 1, z.im});
    const Complex sa = {s.re * 2 * from, s.im * 2 * from};
    return divide({2 * to + sa.re, sa.im}, {2 * to - sa.re, -sa.im});
}

// The monic quadratic with roots r1 and r2: z^2 + p z + q.
inline void fromRoots(Complex r1, Complex r2, double& p, double& q) {
    p = -(r1.re + r2.re);
    q = r1.re * r2.re - r1.im * r2.im;
}

// A 48 kHz section carried to `rate`, with the same gain at the top of the
// band (z = -1, the analogue filter's infinity, fixed under both transforms).
inline Biquad resample(double b0, double b1, double b2, double a1, double a2, double rate) {
    constexpr double kDefined = 48000;
    Complex z1, z2, p1, p2;
    roots(b1 / b0, b2 / b0, z1, z2);
    roots(a1, a2, p1, p2);
    Biquad f;
    double zp = 0, zq = 0, pp = 0, pq = 0;
    fromRoots(moveRoot(z1, kDefined, rate), moveRoot(z2, kDefined, rate), zp, zq);
    fromRoots(moveRoot(p1, kDefined, rate), moveRoot(p2, kDefined, rate), pp, pq);
    const double topBefore = (b0 - b1 + b2) / (1 - a1 + a2);
    const double topAfter = (1 - zp + zq) / (1 - pp + pq);
    const double g = topBefore / topAfter;
    f.b0 = g;
    f.b1 = g * zp;
    f.b2 = g * zq;
    f.a1 = pp;
    f.a2 = pq;
    return f;
}

}  // namespace detail

// The two K-weighting sections at a sample rate.
struct KWeighting {
    Biquad shelf, highPass;
    explicit KWeighting(double rate)
        : shelf(detail::resample(1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                                 0.73248077421585, rate)),
          highPass(detail::resample(1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621, rate)) {}
    double operator()(double x) { return highPass(shelf(x)); }
};

inline double lufs(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare + 1e-30); }

// Gated integrated loudness of a mono signal in full-scale units (1.0 is
// full scale): feed it the samples in order, then ask.
class Loudness {
public:
    explicit Loudness(double rate) : weight_(rate), quarter_(static_cast<std::size_t>(rate * 0.1)) {}

    void add(double x) {
        const double y = weight_(x);
        sum_ += y * y;
        if (++count_ == quarter_) {
            quarters_.push_back(sum_ / static_cast<double>(quarter_));
            sum_ = 0;
            count_ = 0;
        }
    }
    void add(const std::int16_t* samples, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) add(samples[i] / 32768.0);
    }

    // Mean squares of the 400 ms blocks, one every 100 ms.
    std::vector<double> blocks() const {
        std::vector<double> out;
        for (std::size_t i = 3; i < quarters_.size(); ++i)
            out.push_back((quarters_[i - 3] + quarters_[i - 2] + quarters_[i - 1] + quarters_[i]) / 4);
        return out;
    }

    // Integrated loudness of the blocks from `first` to `last` (indices of
    // 100 ms steps; the whole signal by default), LUFS.
    double integrated(std::size_t first = 0, std::size_t last = SIZE_MAX) const {
        const std::vector<double> all = blocks();
        std::vector<double> b;
        for (std::size_t i = first; i < all.size() && i < last; ++i)
            if (lufs(all[i]) > -70) b.push_back(all[i]);
        if (b.empty()) return -70;
        double mean = 0;
        for (double z : b) mean += z;
        const double relativeGate = lufs(mean / static_cast<double>(b.size())) - 10;
        double sum = 0;
        std::size_t n = 0;
        for (double z : b)
            if (lufs(z) > relativeGate) {
                sum += z;
                ++n;
            }
        return n == 0 ? -70 : lufs(sum / static_cast<double>(n));
    }

private:
    KWeighting weight_;
    std::size_t quarter_;
    std::size_t count_ = 0;
    double sum_ = 0;
    std::vector<double> quarters_;
};

}  // namespace measure
