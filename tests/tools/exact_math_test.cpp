// The synthesizer's own transcendental functions: close to the C library's
// everywhere the songs use them, exact where the answer is exact, and
// defined at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "tools/xmgen/exact_math.h"

namespace {

// Distance in units of the last place of `want`, or of its neighbourhood
// near zero (an absolute error of 1e-300 counts as none).
double ulps(double got, double want) {
    if (got == want) return 0;
    const double ulp = std::fabs(std::nextafter(want, std::numeric_limits<double>::infinity()) - want);
    return std::fabs(got - want) / std::max(ulp, 1e-300);
}

struct Function {
    const char* name;
    double (*ours)(double);
    double (*library)(double);
    double low, high;
    double maxUlps;       // relative bound against the C library
    double maxAbsolute;   // or an absolute one, for results near zero
};

TEST(ExactMath, AgreesWithTheCLibraryAcrossTheRangesTheSynthesizerUses) {
    const Function functions[] = {
        {"exp", xmath::exp, [](double x) { return std::exp(x); }, -700, 700, 2, 0},
        {"exp2", xmath::exp2, [](double x) { return std::exp2(x); }, -1000, 1000, 2, 0},
        {"log2", xmath::log2, [](double x) { return std::log2(x); }, 1e-6, 1e6, 4, 0},
        {"sin", xmath::sin, [](double x) { return std::sin(x); }, -1e6, 1e6, 4, 1e-18},
        {"cos", xmath::cos, [](double x) { return std::cos(x); }, -1e6, 1e6, 4, 1e-18},
        {"tanh", xmath::tanh, [](double x) { return std::tanh(x); }, -30, 30, 8, 0},
    };
    std::uint64_t state = 88172645463325252ull;
    for (const Function& f : functions) {
        for (int i = 0; i < 200000; ++i) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            const double u = static_cast<double>(state >> 11) / 9007199254740992.0;  // 0 .. 1
            const double x = f.name[0] == 'l' ? std::exp(std::log(f.low) + u * std::log(f.high / f.low))
                                              : f.low + u * (f.high - f.low);
            const double want = f.library(x), got = f.ours(x);
            const bool close = ulps(got, want) <= f.maxUlps || std::fabs(got - want) <= f.maxAbsolute;
            ASSERT_TRUE(close) << f.name << "(" << x << ") = " << got << ", the C library says " << want;
        }
    }
}

TEST(ExactMath, ExactValuesAndEdges) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(xmath::sin(0.0), 0.0);
    EXPECT_EQ(xmath::cos(0.0), 1.0);
    EXPECT_EQ(xmath::exp(0.0), 1.0);
    EXPECT_EQ(xmath::exp2(10.0), 1024.0);
    EXPECT_EQ(xmath::exp2(-3.0), 0.125);
    EXPECT_EQ(xmath::log2(8.0), 3.0);
    EXPECT_EQ(xmath::log2(1.0), 0.0);
    EXPECT_EQ(xmath::log2(0.0), -inf);
    EXPECT_TRUE(std::isnan(xmath::log2(-1.0)));
    EXPECT_EQ(xmath::exp(1000.0), inf);
    EXPECT_EQ(xmath::exp(-1000.0), 0.0);
    EXPECT_EQ(xmath::tanh(100.0), 1.0);
    EXPECT_EQ(xmath::tanh(-100.0), -1.0);
    EXPECT_EQ(xmath::tanh(1e-20), 1e-20);
    for (double (*f)(double) : {xmath::sin, xmath::cos, xmath::exp, xmath::exp2, xmath::tanh})
        EXPECT_TRUE(std::isnan(f(std::nan(""))));
    EXPECT_TRUE(std::isnan(xmath::sin(inf)));
    EXPECT_TRUE(std::isnan(xmath::cos(-inf)));
}

}  // namespace
