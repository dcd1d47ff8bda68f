#include <gtest/gtest.h>

#include <set>

#include "core/services.h"
#include "display/headless.h"

using namespace core;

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

// The intro seeds with whole seconds of uptime and draws the first tune at
// once: neighbouring seconds must give unrelated tunes, not a slowly
// growing series that repeats a tune for minutes and then steps 1, 2, 3.
TEST(Services, NeighbouringSeedsGiveUnrelatedFirstTunes) {
    auto firstTune = [](int seconds) {
        seedRandom(seconds + 0.75);
        return static_cast<int>(randomUnit() * 12.0) + 1;
    };
    std::set<int> inAMinute;
    for (int s = 1000; s < 1060; ++s) inAMinute.insert(firstTune(s));
    EXPECT_EQ(inAMinute.size(), 12u);  // every tune within one minute of launches
    int sameOrNext = 0;
    const int launches = 900;  // one a second over fifteen minutes
    for (int s = 0; s < launches; ++s) {
        const int d = (firstTune(s + 1) - firstTune(s) + 12) % 12;
        if (d == 0 || d == 1) ++sameOrNext;
    }
    // Independent tunes: 2 in 12 (150 of 900); the unmixed seed gave nearly all.
    EXPECT_LT(sameOrNext, 250);
}

TEST(Services, ClockAndPauseGoThroughThePlatform) {
    display::HeadlessPlatform p;
    display::setPlatform(&p);
    const double t0 = clockSeconds();
    sleepMs(150);
    sleepMs(0);
    sleepMs(-4);
    EXPECT_NEAR(clockSeconds() - t0, 0.150, 1e-12);
    display::setPlatform(nullptr);
}

}  // namespace
