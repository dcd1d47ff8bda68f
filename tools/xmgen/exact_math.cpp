#include "tools/xmgen/exact_math.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace xmath {

namespace {

constexpr double kLn2Hi = 6.93147180369123816490e-01;  // ln 2, upper 32 bits: k * kLn2Hi is exact
constexpr double kLn2Lo = 1.90821492927058770002e-10;  // ln 2 - kLn2Hi
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kPio2Hi = 1.57079632673412561417e+00;  // pi/2, upper 33 bits: n * kPio2Hi is exact
constexpr double kPio2Lo = 6.07710050650619224932e-11;  // pi/2 - kPio2Hi

// Horner's scheme over coefficients from the highest power down.
template <std::size_t N>
double horner(const double (&c)[N], double x) {
    double p = c[0];
    for (std::size_t i = 1; i < N; ++i) p = p * x + c[i];
    return p;
}

// e^r - 1 and e^r for |r| <= ln 2 / 2: Taylor series to r^13.
double expm1Kernel(double r) {
    static constexpr double kC[] = {1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,
                                    1.0 / 362880.0,     1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,
                                    1.0 / 120.0,        1.0 / 24.0,        1.0 / 6.0,        1.0 / 2.0,
                                    1.0};
    return r * horner(kC, r);
}
double expKernel(double r) { return 1.0 + expm1Kernel(r); }

// sin r and cos r for |r| <= pi/4: Taylor series to r^17 and r^18.
double sinKernel(double r) {
    static constexpr double kC[] = {1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0,
                                    -1.0 / 39916800.0,       1.0 / 362880.0,         -1.0 / 5040.0,
                                    1.0 / 120.0,             -1.0 / 6.0};
    const double z = r * r;
    return r + r * z * horner(kC, z);
}
double cosKernel(double r) {
    static constexpr double kC[] = {-1.0 / 6402373705728000.0, 1.0 / 20922789888000.0, -1.0 / 87178291200.0,
                                    1.0 / 479001600.0,         -1.0 / 3628800.0,       1.0 / 40320.0,
                                    -1.0 / 720.0,              1.0 / 24.0,             -1.0 / 2.0};
    const double z = r * r;
    return 1.0 + z * horner(kC, z);
}

// x = n * pi/2 + r with |r| <= pi/4 (about); returns r and n mod 4. The
// error grows with n: about 1e-27 * n, so a phase of a million turns is
// still good to 1e-20.
double reduceQuarter(double x, int& quadrant) {
    const double n = std::floor(x * kTwoOverPi + 0.5);
    quadrant = static_cast<int>(static_cast<long long>(std::fmod(n, 4.0)) & 3);
    return (x - n * kPio2Hi) - n * kPio2Lo;
}

}  // namespace

double exp(double x) {
    if (x != x) return x;
    if (x > 709.78) return std::numeric_limits<double>::infinity();
    if (x < -708.0) return 0.0;
    const double k = std::floor(x * kInvLn2 + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    return std::ldexp(expKernel(r), static_cast<int>(k));
}

double exp2(double x) {
    if (x != x) return x;
    if (x >= 1024.0) return std::numeric_limits<double>::infinity();
    if (x < -1021.0) return 0.0;
    const double k = std::floor(x + 0.5);
    return std::ldexp(expKernel((x - k) * kLn2), static_cast<int>(k));
}

double log2(double x) {
    if (x != x || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (x == std::numeric_limits<double>::infinity()) return x;
    int e = 0;
    double m = std::frexp(x, &e);  // 0.5 <= m < 1
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172: odd series to s^23.
    static constexpr double kC[] = {1.0 / 23.0, 1.0 / 21.0, 1.0 / 19.0, 1.0 / 17.0, 1.0 / 15.0, 1.0 / 13.0,
                                    1.0 / 11.0, 1.0 / 9.0,  1.0 / 7.0,  1.0 / 5.0,  1.0 / 3.0,  1.0};
    const double s = (m - 1.0) / (m + 1.0);
    const double lnM = 2.0 * s * horner(kC, s * s);
    return static_cast<double>(e) + lnM * kInvLn2;
}

double sin(double x) {
    if (x != x || x == std::numeric_limits<double>::infinity() || x == -std::numeric_limits<double>::infinity())
        return std::numeric_limits<double>::quiet_NaN();
    int q = 0;
    const double r = reduceQuarter(x, q);
    switch (q) {
    case 0: return sinKernel(r);
    case 1: return cosKernel(r);
    case 2: return -sinKernel(r);
    default: return -cosKernel(r);
    }
}

double cos(double x) {
    if (x != x || x == std::numeric_limits<double>::infinity() || x == -std::numeric_limits<double>::infinity())
        return std::numeric_limits<double>::quiet_NaN();
    int q = 0;
    const double r = reduceQuarter(x, q);
    switch (q) {
    case 0: return cosKernel(r);
    case 1: return -sinKernel(r);
    case 2: return -cosKernel(r);
    default: return sinKernel(r);
    }
}

double tanh(double x) {
    if (x != x) return x;
    const double a = x < 0 ? -x : x;
    double t;
    if (a > 22.0) {
        t = 1.0;
    } else if (a < 0.17) {  // (e^2a - 1) / (e^2a + 1) without the cancellation
        const double e = expm1Kernel(2.0 * a);
        t = e / (e + 2.0);
    } else {
        t = 1.0 - 2.0 / (exp(2.0 * a) + 1.0);
    }
    return x < 0 ? -t : t;
}

}  // namespace xmath
