// Where things sit on the two skins besides the layout record: the button
// captions, the black wells the reader draws into (worked out from the
// record) and the decorative panels.
#pragma once

#include <array>

#include "tools/artgen/art.h"

namespace artgen {

// Inclusive pixel bounds.
struct Rect {
    int x0, y0, x1, y1;
};

// The captions of the buttons the layout record places.
inline constexpr core::EnumArray<reader::Button, const char*> kButtonCaptions = {{
    "QUIT", "CHARTS", "ARTICLES", "RULES", "HELP", "MUTE", "MUSIC 1", "MUSIC 2", "MUSIC 3", "MUSIC 4",
}};

// The black wells of a skin: the menu box (heading, entries, separators,
// ticker, bars), the article area (text rows, bands, wipe) and the
// scrollbar track.
struct Wells {
    Rect menu, article, track;
};
Wells wellsOf(const Layout& layout, reader::Skin skin);

inline constexpr Rect kCarbonBanner = {0, 0, 799, 35};
inline constexpr Rect kCarbonMenuFrame = {134, 36, 660, 161};
inline constexpr Rect kCarbonArticleFrame = {10, 182, 799, 585};

// Recessed (skin 1) or raised (skin 2) plates behind the button groups.
inline constexpr std::array<Rect, 4> grungePanels() {
    return {{{27, 32, 131, 117}, {3, 125, 134, 158}, {664, 32, 768, 117}, {661, 125, 792, 158}}};
}
inline constexpr std::array<Rect, 4> carbonPanels() {
    return {{{19, 43, 107, 122}, {12, 131, 129, 151}, {692, 43, 780, 122}, {666, 131, 782, 151}}};
}

}  // namespace artgen
