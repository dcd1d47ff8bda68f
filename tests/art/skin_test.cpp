// The two skin pictures as compiled in: black where the reader draws, raised
// captioned buttons exactly in the button rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "reader/layout.h"

namespace {

const std::uint8_t* picture(int skin) { return skinPictures + (static_cast<std::size_t>(skin - 1)) * kSkinPictureBytes; }

std::uint32_t colour(int skin, int x, int y) {
    const std::uint8_t* p = picture(skin);
    const int i = p[768 + y * 800 + x];
    return static_cast<std::uint32_t>((p[3 * i] << 16) | (p[3 * i + 1] << 8) | p[3 * i + 2]);
}
int luma(int skin, int x, int y) {
    const std::uint32_t c = colour(skin, x, y);
    return static_cast<int>((3 * ((c >> 16) & 255) + 6 * ((c >> 8) & 255) + (c & 255)) / 10);
}

struct BlackArea {
    const char* what;
    int skin, x0, y0, x1, y1;  // inclusive
};
constexpr BlackArea kBlack[] = {
    {"menu text and ticker clip", 1, 146, 40, 649, 145},
    {"music bars", 1, 158, 133, 636, 147},
    {"article text, bands and wipe", 1, 20, 192, 769, 569},
    {"scrollbar grip path", 1, 779, 195, 787, 575},
    {"menu text and ticker clip", 2, 146, 40, 649, 145},
    {"music bars", 2, 158, 135, 636, 149},
    {"article text, bands and wipe", 2, 20, 192, 769, 570},
    {"scrollbar grip path", 2, 783, 195, 792, 575},
};

class BlackAreas : public ::testing::TestWithParam<BlackArea> {};

TEST_P(BlackAreas, ArePureBlack) {
    const BlackArea& a = GetParam();
    int wrong = 0;
    for (int y = a.y0; y <= a.y1; ++y)
        for (int x = a.x0; x <= a.x1; ++x)
            if (colour(a.skin, x, y) != 0) {
                if (wrong++ < 3) ADD_FAILURE() << a.what << ": pixel " << x << "," << y << " is " << std::hex << colour(a.skin, x, y);
            }
    EXPECT_EQ(wrong, 0) << a.what << " of skin " << a.skin;
}

std::string areaName(const ::testing::TestParamInfo<BlackArea>& info) {
    std::string n = "Skin" + std::to_string(info.param.skin) + "_";
    for (const char* p = info.param.what; *p; ++p) n += std::isalnum((unsigned char)*p) ? *p : '_';
    return n;
}
INSTANTIATE_TEST_SUITE_P(Skins, BlackAreas, ::testing::ValuesIn(kBlack), areaName);

// The article area and the menu box are framed: just outside the black
// rectangle the reader fills (bands, separator lines) the skin shows its rim.
struct Framed {
    const char* what;
    int skin, x0, y0, x1, y1;  // the black rectangle; its outer ring must not be black
};
constexpr Framed kFramed[] = {
    {"article area", 1, 20, 192, 769, 570},
    {"article area", 2, 20, 192, 769, 570},
    {"menu box", 1, 144, 40, 650, 149},
    {"menu box", 2, 144, 40, 650, 151},
};

class Frames : public ::testing::TestWithParam<Framed> {};

TEST_P(Frames, SurroundTheBlackArea) {
    const Framed& f = GetParam();
    int ring = 0, black = 0;
    auto look = [&](int x, int y) {
        ++ring;
        black += colour(f.skin, x, y) == 0;
    };
    for (int x = f.x0 - 1; x <= f.x1 + 1; ++x) look(x, f.y0 - 1), look(x, f.y1 + 1);
    for (int y = f.y0; y <= f.y1; ++y) look(f.x0 - 1, y), look(f.x1 + 1, y);
    EXPECT_EQ(black, 0) << f.what << " of skin " << f.skin << ": " << black << " of " << ring << " rim pixels black";
    for (int y = f.y0; y <= f.y1; ++y)
        for (int x = f.x0; x <= f.x1; ++x) ASSERT_EQ(colour(f.skin, x, y), 0u) << f.what << " at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Skins, Frames, ::testing::ValuesIn(kFramed), [](const ::testing::TestParamInfo<Framed>& i) {
    return std::string(i.param.what[0] == 'a' ? "Article" : "Menu") + "Skin" + std::to_string(i.param.skin);
});

struct Button {
    const char* caption;
    int skin, x, y, w, h;
};
// Every button of both skins where the layout record puts it.
std::vector<Button> allButtons() {
    static const char* const kCaptions[11] = {"",     "QUIT",    "CHARTS",  "ARTICLES", "RULES",  "HELP",
                                              "MUTE", "MUSIC 1", "MUSIC 2", "MUSIC 3",  "MUSIC 4"};
    std::vector<Button> buttons;
    for (int skin = 1; skin <= 2; ++skin)
        for (int b = 1; b <= 10; ++b) {
            const reader::Rect& r = reader::skinLayouts[static_cast<reader::Skin>(skin - 1)].button[static_cast<reader::Button>(b - 1)];
            buttons.push_back({kCaptions[b], skin, r.x, r.y, r.w, r.h});
        }
    return buttons;
}

class Buttons : public ::testing::TestWithParam<Button> {};

double meanRow(int skin, int y, int x0, int x1) {
    double s = 0;
    for (int x = x0; x <= x1; ++x) s += luma(skin, x, y);
    return s / (x1 - x0 + 1);
}
double meanColumn(int skin, int x, int y0, int y1) {
    double s = 0;
    for (int y = y0; y <= y1; ++y) s += luma(skin, x, y);
    return s / (y1 - y0 + 1);
}

TEST_P(Buttons, RaisedPlateFillsExactlyTheRectangle) {
    const Button& b = GetParam();
    const int x1 = b.x + b.w, y1 = b.y + b.h;  // the tinted, closed rectangle
    // lit from the top left: top edge brighter than the bottom edge, left than right
    EXPECT_GT(meanRow(b.skin, b.y, b.x + 2, x1 - 2), meanRow(b.skin, y1, b.x + 2, x1 - 2) + 20) << b.caption;
    EXPECT_GT(meanColumn(b.skin, b.x, b.y + 2, y1 - 2), meanColumn(b.skin, x1, b.y + 2, y1 - 2) + 20) << b.caption;
    // the plate ends at the rectangle: the pixels just outside its lit edges are darker
    EXPECT_GT(meanRow(b.skin, b.y, b.x + 2, x1 - 2), meanRow(b.skin, b.y - 1, b.x + 2, x1 - 2) + 20) << b.caption;
    EXPECT_GT(meanColumn(b.skin, b.x, b.y + 2, y1 - 2), meanColumn(b.skin, b.x - 1, b.y + 2, y1 - 2) + 20) << b.caption;
    // and inside, the plate is bright metal, not black
    EXPECT_GT(meanRow(b.skin, (b.y + y1) / 2, b.x + 2, x1 - 2), 50) << b.caption;
}

TEST_P(Buttons, CarryACaptionInTheMiddle) {
    const Button& b = GetParam();
    // the caption stands out from the plate: many pixels far from the plate's median
    std::vector<int> l;
    const int inset = b.h < 10 ? 1 : 3;
    for (int y = b.y + inset; y <= b.y + b.h - inset; ++y)
        for (int x = b.x + inset; x <= b.x + b.w - inset; ++x) l.push_back(luma(b.skin, x, y));
    std::vector<int> sorted = l;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const int median = sorted[sorted.size() / 2];
    int contrast = 0;
    for (int v : l) contrast += std::abs(v - median) > 60;
    EXPECT_GE(contrast, b.h < 10 ? 25 : 60) << b.caption << " of skin " << b.skin;
    // centred: the ink balances left and right of the middle
    int left = 0, right = 0;
    const int mid = b.x + b.w / 2;
    for (int y = b.y + inset; y <= b.y + b.h - inset; ++y)
        for (int x = b.x + inset; x <= b.x + b.w - inset; ++x)
            if (std::abs(luma(b.skin, x, y) - median) > 60) (x <= mid ? left : right)++;
    EXPECT_LT(std::abs(left - right), (left + right) / 3 + 4) << b.caption << " of skin " << b.skin;
}

std::string buttonName(const ::testing::TestParamInfo<Button>& info) {
    std::string n = "Skin" + std::to_string(info.param.skin) + "_";
    for (const char* p = info.param.caption; *p; ++p) n += std::isalnum((unsigned char)*p) ? *p : '_';
    return n;
}
INSTANTIATE_TEST_SUITE_P(Skins, Buttons, ::testing::ValuesIn(allButtons()), buttonName);

TEST(Skins, AreTwoDifferentPictures) {
    int painted = 0, same = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (colour(1, x, y) == 0 && colour(2, x, y) == 0) continue;
            ++painted;
            same += colour(1, x, y) == colour(2, x, y);
        }
    EXPECT_GT(painted, 100000);
    EXPECT_LT(same, painted / 20);
}

TEST(Skins, CarbonHasItsBannerAcrossTheTop) {
    // the banner is bright steel across the full width above the menu box
    for (int x = 0; x < 800; x += 40) EXPECT_GT(meanColumn(2, x, 4, 30), 60) << "x " << x;
    // skin 1 has no banner: its top strip stays dark metal
    EXPECT_LT(meanRow(1, 20, 140, 660), 110);
}

}  // namespace
