/*
 * Checks the random numbers, the clock and the pauses that the program's services give out. The
 * generator and the platform pointer are shared state, so a test seeds or sets them before use.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/services.h"
#include "display/headless.h"

using namespace app;

namespace {

TEST(Services, RandomUnitHas32768EvenSteps) {
    seedRandom(12345.9);
    std::set<double> seen;
    for (int i = 0; i < 200000; ++i) {
        const double v = randomUnit();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        ASSERT_EQ(v * 32768.0, static_cast<double>(static_cast<int>(v * 32768.0)));
        seen.insert(v);
    }
    // 200000 draws over 32768 steps are about six per step.
    EXPECT_GT(seen.size(), 30000u);
}

TEST(Services, SeedingUsesTheIntegerPart) {
    seedRandom(77.2);
    const double a = randomUnit(), b = randomUnit();
    seedRandom(77.9);
    EXPECT_EQ(randomUnit(), a);
    EXPECT_EQ(randomUnit(), b);
    seedRandom(78.0);
    EXPECT_NE(randomUnit(), a);
}

TEST(Services, ClockAndPauseGoThroughThePlatform) {
    HeadlessPlatform p;
    setPlatform(&p);
    const double t0 = clockSeconds();
    sleepMs(150);
    sleepMs(0);
    sleepMs(-4);
    // Just the 150 ms count; pauses of 0 and -4 add nothing.
    EXPECT_NEAR(clockSeconds() - t0, 0.150, 1e-12);
    // The platform is a local, so its pointer must not outlive the test.
    setPlatform(nullptr);
}

}  // namespace
