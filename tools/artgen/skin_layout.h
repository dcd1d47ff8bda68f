// Where things sit on the two skins besides the layout record: the button
// captions, the black wells the reader draws into, and the decorative panels.
#pragma once

#include <array>

namespace artgen {

// Inclusive pixel bounds.
struct Rect {
    int x0, y0, x1, y1;
};

// The button rectangles come from the layout record in skins.txt (see
// assets/skin_layout.h); these are their captions, entries 1..10.
inline constexpr const char* kButtonCaptions[11] = {
    "", "QUIT", "CHARTS", "ARTICLES", "RULES", "HELP", "MUTE", "MUSIC 1", "MUSIC 2", "MUSIC 3", "MUSIC 4",
};

// Black wells: the menu box (heading, entries, separators, ticker, bars), the
// article area (text rows, bands, wipe) and the scrollbar track. The menu box
// is as wide as the separator lines and starts at the top of the text clip;
// the article area is exactly the band span by the text and wipe rows; the
// track holds the grip's whole travel.
inline constexpr Rect kGrungeMenuWell = {144, 40, 650, 149};
inline constexpr Rect kGrungeArticleWell = {20, 192, 769, 570};
inline constexpr Rect kGrungeTrackWell = {776, 192, 790, 577};

inline constexpr Rect kCarbonBanner = {0, 0, 799, 35};
inline constexpr Rect kCarbonMenuFrame = {134, 36, 660, 161};
inline constexpr Rect kCarbonMenuWell = {144, 40, 650, 151};
inline constexpr Rect kCarbonArticleFrame = {10, 182, 799, 585};
inline constexpr Rect kCarbonArticleWell = {20, 192, 769, 570};
inline constexpr Rect kCarbonTrackWell = {781, 192, 795, 577};

// Recessed (skin 1) or raised (skin 2) plates behind the button groups.
inline constexpr std::array<Rect, 4> grungePanels() {
    return {{{27, 32, 131, 117}, {3, 125, 134, 158}, {664, 32, 768, 117}, {661, 125, 792, 158}}};
}
inline constexpr std::array<Rect, 4> carbonPanels() {
    return {{{19, 43, 107, 122}, {12, 131, 129, 151}, {692, 43, 780, 122}, {666, 131, 782, 151}}};
}

}  // namespace artgen
