// The two skins, the ten panel buttons with their glow, the program's own
// mouse pointer and the mouse poll.
#include <algorithm>

#include "core/services.h"
#include "assets/assets.h"
#include "display/platform.h"
#include "issue/slots.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

// The wipes run animate and drawPicture from inside an input handler, so this shared state must
// already be fit to draw when a handler opens an article.
ReaderState state;
// Holds finished 0xRRGGBB pixels once buildSkinBackgrounds has run; a change of skin then just
// picks the other buffer.
core::EnumArray<Skin, ScreenBuffer> skinBackground;

namespace {

// The pointer map, 11 x 11 codes; the hot spot is the top-left cell.
const std::uint8_t cursorMap[11][11] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {1, 2, 3, 3, 3, 3, 3, 1, 0, 0, 0}, {1, 4, 2, 2, 2, 2, 1, 0, 0, 0, 0},
    {1, 4, 2, 2, 2, 2, 3, 1, 0, 0, 0}, {1, 4, 2, 2, 2, 2, 2, 3, 1, 0, 0}, {1, 4, 2, 2, 2, 2, 2, 2, 3, 1, 0},
    {1, 4, 1, 4, 2, 2, 2, 2, 2, 3, 1}, {1, 1, 0, 1, 4, 2, 2, 2, 2, 1, 0}, {1, 0, 0, 0, 1, 4, 2, 2, 1, 0, 0},
    {0, 0, 0, 0, 0, 1, 4, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
};
// Indexed by map code. Entry 0 is a filler, since code 0 means a transparent cell.
const std::uint32_t normalSet[5] = {0, 0x111133, 0x8888AA, 0xCCCCEE, 0x555577};
const std::uint32_t hoverSet[5] = {0, 0x221100, 0xDDBB77, 0xFFEEAA, 0x995522};

// Row by row, cell (r, c) at r * 11 + c. A colour of 0 means transparent here, so a pointer cell
// can't be pure black.
std::uint32_t cursorNormal[121];
std::uint32_t cursorHover[121];

// The buttons lit when the reader starts: ARTICLES and MUSIC 1.
constexpr core::EnumArray<Button, int> kLitAtStart = {{0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
// The panel buttons (one of them lit at a time) and the song buttons.
constexpr core::EnumRange<Button> kPanelButtons(Button::Quit, Button::Help);
// songOf counts from Music1, so the song buttons must stay consecutive in the enum: Music3 gives 3
// - 1 + 1 = 3 when Music1 is 1.
constexpr core::EnumRange<Button> kSongButtons(Button::Music1, Button::Music4);

// A press acts once: whoever uses it sets mouseHeld, and pollMouse clears that at the release.
// Handlers ask again before each group of buttons because an earlier group may have used the
// press.
bool clickPossible() { return state.mouseButton != 0 && state.mouseHeld == 0; }

bool insideButton(Button button, int px, int py) { return shownLayout().button[button].contains(px, py); }

// Song 1..4 of a song button.
int songOf(Button button) { return static_cast<int>(button) - static_cast<int>(Button::Music1) + 1; }

// The two pointer colour arrays.
void buildCursorColours() {
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            const int code = cursorMap[r][c];
            // The range test keeps the lookup inside the five-entry sets.
            cursorNormal[r * 11 + c] = code >= 1 && code <= 4 ? normalSet[code] : 0;
            cursorHover[r * 11 + c] = code >= 1 && code <= 4 ? hoverSet[code] : 0;
        }
}

// Initial selections and glows of the button table.
void readButtonTable() {
    for (Button b : core::every<Button>()) {
        state.buttonSelected[b] = kLitAtStart[b];
        state.buttonGlow[b] = 0;
    }
}

}  // namespace

// Looked up afresh on each call, so hit tests and drawing follow a skin change at once.
const SkinLayout& shownLayout() { return skinLayouts[state.currentSkin]; }

void prepare() { prepare(fontSheet, fontPalette); }

// Makes the tables of both skins, so a later skin change needs no second call. The backgrounds are
// not included; buildSkinBackgrounds makes them.
void prepare(const std::uint8_t* sheet, const std::uint8_t* palette) {
    buildFontFrom(sheet, palette);
    buildCursorColours();
    fillBarRowColours();
    resetWheelCounts();
    readButtonTable();
    initBars();
}

// Sizes are one less than the count because both loops include their end: 799 copies 800 columns.
// Source and destination may hang over the screen's edges; those pixels are skipped.
void convertSkinPictures(const std::uint8_t* pictures, int sourceLeft, int sourceTop, int widthLess1,
                         int heightLess1, int destLeft, int destTop) {
    for (Skin skin : core::every<Skin>()) {
        const std::uint8_t* picture = pictures + static_cast<std::size_t>(skin) * kSkinPictureBytes;
        const std::uint8_t* palette = picture;
        const std::uint8_t* indices = picture + 768;
        for (int dy = 0; dy <= heightLess1; ++dy) {
            const int sy = sourceTop + dy, ty = destTop + dy;
            // Both rows are tested: the source row guards the read from the indices, the
            // destination row the write to the background.
            if (sy < 0 || sy >= kScreenHeight || ty < 0 || ty >= kScreenHeight) continue;
            for (int dx = 0; dx <= widthLess1; ++dx) {
                const int sx = sourceLeft + dx, tx = destLeft + dx;
                if (sx < 0 || sx >= kScreenWidth || tx < 0 || tx >= kScreenWidth) continue;
                const int index = indices[sy * kScreenWidth + sx];
                // Three palette bytes per index, so index 255 reads bytes 765 to 767, the
                // palette's last. Bytes 0x11, 0x22, 0x33 become 0x112233, with the top byte clear
                // as the blending expects.
                skinBackground[skin].at(tx, ty) = static_cast<std::uint32_t>(palette[3 * index]) * 65536u +
                                                  static_cast<std::uint32_t>(palette[3 * index + 1]) * 256u +
                                                  palette[3 * index + 2];
            }
        }
    }
}

void buildSkinBackgrounds() {
    convertSkinPictures(skinPictures, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0, 0);
}

void copySkinBackground(ScreenBuffer& target) { core::copyScreen(skinBackground[state.currentSkin], target); }

std::uint32_t cursorColour(CursorMode mode, int row, int column) {
    if (row < 0 || row > 10 || column < 0 || column > 10) return 0;
    return (mode == CursorMode::Hover ? cursorHover : cursorNormal)[row * 11 + column];
}

void fillBarRowColours() {
    const int top = screenLayout.bars.colourTop;
    for (Skin skin : core::every<Skin>()) {
        // Rows outside the sixteen coloured ones stay 0. The table ends at row 600, so colourTop +
        // 15 must not exceed that.
        state.barRowColour[skin].fill(0);
        for (int i = 0; i < 16; ++i)
            state.barRowColour[skin][static_cast<std::size_t>(top + i)] = skinLayouts[skin].barColour[i];
    }
}

void beginReading(const display::Input& input) { state.mouseHeld = input.leftButton != 0 ? 1 : 0; }

// The skin keys come first, so a press in the same frame is tested against the new skin's
// rectangles. If both keys are fresh, F2 wins.
void handleSkinKeysAndButtons(const display::Input& input, ScreenBuffer& screen) {
    if (input.freshPress(display::Key::F1)) state.currentSkin = Skin::Grunge;
    if (input.freshPress(display::Key::F2)) state.currentSkin = Skin::Carbon;

    // Panel buttons: quit, the two tabs, rules and help. A press acts where
    // it went down, also when it was made during a wipe and the pointer has
    // moved on since.
    const int px = state.pressX, py = state.pressY;
    if (clickPossible()) {
        for (Button b : kPanelButtons) {
            // A lit button ignores presses and leaves them unused.
            if (state.buttonSelected[b] != 0) continue;
            if (!insideButton(b, px, py)) continue;
            // Set before the action, so the wipes' own glow updates see a used press, and the mute
            // and song tests below can't take it as well.
            state.mouseHeld = 1;
            for (Button other : kPanelButtons) state.buttonSelected[other] = 0;
            // Lit before the switch, because Rules and Help draw whole pictures before they
            // return.
            state.buttonSelected[b] = 1;
            switch (b) {
            case Button::Quit: core::requestExit(); break;
            case Button::Charts: state.currentTab = Tab::Charts; break;
            case Button::Articles: state.currentTab = Tab::Articles; break;
            case Button::Rules:
                // currentTab is left alone, so the end of this function lights the tab's button
                // again beside this one.
                showArticleWithWipes(issue::slotNumber(issue::Slot::Rules), screen);
                clearCurrentMarks();
                break;
            case Button::Help:
                showArticleWithWipes(issue::slotNumber(issue::Slot::Help), screen);
                clearCurrentMarks();
                break;
            default: break;
            }
        }
    }
    // Mute, then unmute: the press that mutes cannot also unmute.
    if (clickPossible() && state.buttonSelected[Button::Mute] == 0 && insideButton(Button::Mute, px, py)) {
        // The mute state set below would satisfy the next test; mouseHeld is what makes
        // clickPossible false there.
        state.mouseHeld = 1;
        music::stopSong();
        state.buttonSelected[Button::Mute] = 1;
    }
    if (clickPossible() && state.buttonSelected[Button::Mute] == 1 && insideButton(Button::Mute, px, py)) {
        state.mouseHeld = 1;
        music::playSong();
        state.buttonSelected[Button::Mute] = 0;
    }
    // Songs.
    if (clickPossible()) {
        for (Button b : kSongButtons) {
            // Muting leaves the song's button lit, so pressing the current song while muted does
            // nothing; another song or the mute button brings the sound back.
            if (state.buttonSelected[b] != 0) continue;
            if (!insideButton(b, px, py)) continue;
            state.mouseHeld = 1;
            for (Button other : kSongButtons) state.buttonSelected[other] = 0;
            state.buttonSelected[Button::Mute] = 0;
            state.buttonSelected[b] = 1;
            // The new song's text may be shorter than the old position. animate copies this to the
            // shown position before the picture is drawn.
            state.tickerPosition = 1;
            state.tickerSong = songOf(b);
            music::selectSong(songOf(b));
        }
    }
    // The button of the menu on show is always lit.
    state.buttonSelected[state.currentTab == Tab::Charts ? Button::Charts : Button::Articles] = 1;
}

void updateButtonGlow() {
    // The mode starts over here in each picture, so the menu and scrollbar steps that may set
    // Hover must run after this one.
    state.cursorMode = CursorMode::Normal;
    for (Button b : core::every<Button>()) {
        // Decay comes before the rise, so a hovered button gains 7 a picture: 10, 17, 24. After
        // the pointer leaves, a glow of 125 takes 42 pictures to reach 0, the last step cut off at
        // 0.
        if (state.buttonGlow[b] > 0) {
            state.buttonGlow[b] -= 3;
            if (state.buttonGlow[b] < 0) state.buttonGlow[b] = 0;
        }
        // Copied between decay and rise, so the picture shows the new rise one update later, less
        // its decay: a glow held at 125 shows as 122.
        state.glowShown[b] = state.buttonGlow[b];
        if (state.buttonSelected[b] == 1) continue;
        if (insideButton(b, state.mouseX, state.mouseY)) {
            state.cursorMode = CursorMode::Hover;
            // While a used press is still held, the pointer keeps its hover shape but the glow no
            // longer rises.
            if (state.mouseHeld == 0) {
                state.buttonGlow[b] += 10;
                if (state.buttonGlow[b] > 125) state.buttonGlow[b] = 125;
            }
        }
    }
}

void drawButtonGlow(ScreenBuffer& target) {
    const SkinLayout& layout = shownLayout();
    for (Button b : core::every<Button>()) {
        const Rect& r = layout.button[b];
        if (state.buttonSelected[b] == 1) {
            // The fixed tint replaces the glow, which goes on fading unseen in updateButtonGlow.
            core::blendRect(target, r, layout.selected);
            continue;
        }
        // Alpha 0 leaves every pixel as it is (all words on screen have a
        // clear top byte), so a button without glow needs no blend.
        if (state.glowShown[b] > 0) core::blendRect(target, r, {state.glowShown[b], layout.glow});
    }
}

void drawPointer(ScreenBuffer& target, int x, int y) {
    const std::uint32_t* colours = state.cursorMode == CursorMode::Hover ? cursorHover : cursorNormal;
    // Tests the hot spot alone; the map's other cells reach up to ten pixels further right and
    // down.
    if (!screenLayout.pointer.drawn.contains(x, y)) return;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            const std::uint32_t colour = colours[r * 11 + c];
            if (colour != 0) target.at(x + c, y + r) = colour;
        }
}

void pollMouse(const display::Input& input) {
    // Cleared at the release, not after a time, so a button held for many frames still acts once.
    if (input.leftButton == 0 && state.mouseHeld != 0) state.mouseHeld = 0;
    // Positions are kept on the pointer's range.
    const Rect range = screenLayout.pointer.range;
    // Both ends count: a range from 0 with width 10 allows 0 to 10.
    state.mouseX = std::clamp(input.pointerX, range.x, range.x + range.w);
    state.mouseY = std::clamp(input.pointerY, range.y, range.y + range.h);
    // Reduced to 0 or 1, because the scrollbar code compares with 1.
    state.mouseButton = input.leftButton != 0 ? 1 : 0;
    // Kept apart from the pointer's position, since the handlers that use it run in the next
    // update.
    state.pressX = std::clamp(input.pressX, range.x, range.x + range.w);
    state.pressY = std::clamp(input.pressY, range.y, range.y + range.h);
    // Comes after the scrollbar drag, so a page key moves on from the line the drag has set.
    handlePageKeys(input);
}

}  // namespace reader
