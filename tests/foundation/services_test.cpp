#include <gtest/gtest.h>

#include <set>

#include "app/services.h"
#include "display/headless.h"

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

TEST(Services, BarRowColours) {
    fillBarRowColours();
    EXPECT_EQ(app.barRowColour[1][135], 0xEEBB33u);
    EXPECT_EQ(app.barRowColour[2][135], 0x33BBEEu);
    EXPECT_EQ(app.barRowColour[1][148], 0x221111u);
    EXPECT_EQ(app.barRowColour[2][148], 0x111122u);
    EXPECT_EQ(app.barRowColour[1][147], 0x221111u);
    EXPECT_EQ(app.barRowColour[1][144], 0x552211u);
    EXPECT_EQ(app.barRowColour[2][140], 0x226699u);
    for (int row : {0, 132, 133, 134, 149, 600}) {
        EXPECT_EQ(app.barRowColour[1][row], 0u) << row;
        EXPECT_EQ(app.barRowColour[2][row], 0u) << row;
    }
}

}  // namespace
