// Where things sit on the two skins: the button rectangles the reader clicks
// and tints, the black wells it draws into, and the decorative panels.
#pragma once

#include <array>

namespace artgen {

// Inclusive pixel bounds.
struct Rect {
    int x0, y0, x1, y1;
};

// Button rectangles as x, y, w, h per skin; the reader tints the closed
// rectangle x..x+w by y..y+h, and the painted button fills exactly that.
struct ButtonPlace {
    int x, y, w, h;
};
inline constexpr ButtonPlace kButtons[3][11] = {
    {},
    {{}, {35, 40, 88, 19}, {35, 65, 88, 19}, {35, 90, 88, 19}, {672, 65, 88, 19}, {672, 90, 88, 19},
     {672, 40, 88, 19}, {9, 132, 57, 19}, {73, 132, 57, 19}, {665, 132, 57, 19}, {729, 132, 57, 19}},
    {{}, {25, 49, 76, 19}, {25, 73, 76, 19}, {25, 97, 76, 19}, {698, 73, 76, 19}, {698, 97, 76, 19},
     {698, 49, 76, 19}, {18, 137, 43, 8}, {79, 137, 44, 8}, {669, 137, 44, 8}, {733, 137, 43, 8}},
};
inline constexpr const char* kButtonCaptions[11] = {
    "", "QUIT", "CHARTS", "ARTICLES", "RULES", "HELP", "MUTE", "MUSIC 1", "MUSIC 2", "MUSIC 3", "MUSIC 4",
};
inline constexpr Rect buttonRect(int skin, int button) {
    const ButtonPlace& b = kButtons[skin][button];
    return {b.x, b.y, b.x + b.w, b.y + b.h};
}

// Black wells: the menu box (heading, entries, separators, ticker, bars), the
// article area (text rows, bands, wipe) and the scrollbar track.
inline constexpr Rect kGrungeMenuWell = {142, 34, 653, 153};
inline constexpr Rect kGrungeArticleWell = {18, 189, 771, 578};
inline constexpr Rect kGrungeTrackWell = {776, 189, 790, 578};

inline constexpr Rect kCarbonBanner = {0, 0, 799, 35};
inline constexpr Rect kCarbonMenuFrame = {132, 36, 663, 161};
inline constexpr Rect kCarbonMenuWell = {142, 40, 653, 153};
inline constexpr Rect kCarbonArticleFrame = {8, 179, 799, 588};
inline constexpr Rect kCarbonArticleWell = {18, 189, 771, 578};
inline constexpr Rect kCarbonTrackWell = {781, 189, 795, 578};

// Recessed (skin 1) or raised (skin 2) plates behind the button groups.
inline constexpr std::array<Rect, 4> grungePanels() {
    return {{{27, 32, 131, 117}, {3, 125, 134, 158}, {664, 32, 768, 117}, {661, 125, 792, 158}}};
}
inline constexpr std::array<Rect, 4> carbonPanels() {
    return {{{19, 43, 107, 122}, {12, 131, 129, 151}, {692, 43, 780, 122}, {666, 131, 782, 151}}};
}

}  // namespace artgen
