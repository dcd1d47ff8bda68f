// The two skins, the ten panel buttons with their glow, the program's own
// mouse pointer and the mouse poll.
#include "core/services.h"
#include "assets/assets.h"
#include "display/platform.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "reader/layout.h"
#include "reader/reader.h"

namespace reader {

ReaderState state;
ScreenBuffer skinBackground[3];

namespace {

// The pointer map, 11 x 11 codes; the hot spot is the top-left cell.
const std::uint8_t cursorMap[11][11] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {1, 2, 3, 3, 3, 3, 3, 1, 0, 0, 0}, {1, 4, 2, 2, 2, 2, 1, 0, 0, 0, 0},
    {1, 4, 2, 2, 2, 2, 3, 1, 0, 0, 0}, {1, 4, 2, 2, 2, 2, 2, 3, 1, 0, 0}, {1, 4, 2, 2, 2, 2, 2, 2, 3, 1, 0},
    {1, 4, 1, 4, 2, 2, 2, 2, 2, 3, 1}, {1, 1, 0, 1, 4, 2, 2, 2, 2, 1, 0}, {1, 0, 0, 0, 1, 4, 2, 2, 1, 0, 0},
    {0, 0, 0, 0, 0, 1, 4, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
};
const std::uint32_t normalSet[5] = {0, 0x111133, 0x8888AA, 0xCCCCEE, 0x555577};
const std::uint32_t hoverSet[5] = {0, 0x221100, 0xDDBB77, 0xFFEEAA, 0x995522};

std::uint32_t cursorNormal[121];
std::uint32_t cursorHover[121];

bool clickPossible() { return state.mouseButton != 0 && state.mouseHeld == 0; }

const ButtonRect& rectOf(int button) { return state.buttonRect[shownSkin()][button]; }

}  // namespace

void prepare() { prepare(fontSheet, fontPalette); }

void prepare(const std::uint8_t* sheet, const std::uint8_t* palette) {
    buildFontFrom(sheet, palette);
    buildCursorColours();
    fillBarRowColours();
    resetWheelCounts();
    readButtonTable();
    initBars();
}

void convertSkinPictures(const std::uint8_t* pictures, int sourceLeft, int sourceTop, int widthLess1,
                         int heightLess1, int destLeft, int destTop) {
    for (int skin = 1; skin <= 2; ++skin) {
        const std::uint8_t* picture = pictures + (skin - 1) * kSkinPictureBytes;
        const std::uint8_t* palette = picture;
        const std::uint8_t* indices = picture + 768;
        for (int dy = 0; dy <= heightLess1; ++dy) {
            const int sy = sourceTop + dy, ty = destTop + dy;
            if (sy < 0 || sy >= kScreenHeight || ty < 0 || ty >= kScreenHeight) continue;
            for (int dx = 0; dx <= widthLess1; ++dx) {
                const int sx = sourceLeft + dx, tx = destLeft + dx;
                if (sx < 0 || sx >= kScreenWidth || tx < 0 || tx >= kScreenWidth) continue;
                const int index = indices[sy * kScreenWidth + sx];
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

void copySkinBackground(ScreenBuffer& target) { core::copyScreen(skinBackground[shownSkin()], target); }

void buildCursorColours() {
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            const int code = cursorMap[r][c];
            cursorNormal[r * 11 + c] = code >= 1 && code <= 4 ? normalSet[code] : 0;
            cursorHover[r * 11 + c] = code >= 1 && code <= 4 ? hoverSet[code] : 0;
        }
}

std::uint32_t cursorColour(CursorMode mode, int row, int column) {
    if (row < 0 || row > 10 || column < 0 || column > 10) return 0;
    return (mode == CursorMode::Hover ? cursorHover : cursorNormal)[row * 11 + column];
}

void readButtonTable() {
    for (int i = 1; i <= 10; ++i) {
        state.buttonRect[1][i] = skinLayout(1).button[i];
        state.buttonRect[2][i] = skinLayout(2).button[i];
        state.buttonSelected[i] = kButtonLitAtStart[i];
        state.buttonGlow[i] = 0;
    }
}

void fillBarRowColours() {
    for (int skin = 1; skin <= 2; ++skin) {
        for (int row = 0; row <= 600; ++row) state.barRowColour[skin][row] = 0;
        for (int i = 0; i < 16; ++i) state.barRowColour[skin][133 + i] = skinLayout(skin).barColour[i];
    }
}

void beginReading(const display::Input& input) { state.mouseHeld = input.leftButton != 0 ? 1 : 0; }

bool insideButton(int button, int px, int py) {
    const ButtonRect& r = rectOf(button);
    return px > r.x && px < r.x + r.w && py > r.y && py < r.y + r.h;
}

void handleSkinKeysAndButtons(const display::Input& input, ScreenBuffer& screen) {
    if (input.freshPress(display::Key::F1)) state.currentSkin = 1;
    if (input.freshPress(display::Key::F2)) state.currentSkin = 2;

    // Panel buttons: quit, the two tabs, rules and help. A press acts where
    // it went down, also when it was made during a wipe and the pointer has
    // moved on since.
    const int px = state.pressX, py = state.pressY;
    if (clickPossible()) {
        for (int i = 1; i <= 5; ++i) {
            if (state.buttonSelected[i] != 0) continue;
            if (!insideButton(i, px, py)) continue;
            state.mouseHeld = 1;
            for (int j = 1; j <= 5; ++j) state.buttonSelected[j] = 0;
            state.buttonSelected[i] = 1;
            switch (i) {
            case 1: core::requestExit(); break;
            case 2: state.currentTab = 1; break;
            case 3: state.currentTab = 2; break;
            case 4:
                showArticleWithWipes(12, screen);
                clearCurrentMarks();
                break;
            case 5:
                showArticleWithWipes(10, screen);
                clearCurrentMarks();
                break;
            }
        }
    }
    // Mute, then unmute: the press that mutes cannot also unmute.
    if (clickPossible() && state.buttonSelected[6] == 0 && insideButton(6, px, py)) {
        state.mouseHeld = 1;
        music::stopSong();
        state.buttonSelected[6] = 1;
    }
    if (clickPossible() && state.buttonSelected[6] == 1 && insideButton(6, px, py)) {
        state.mouseHeld = 1;
        music::playSong();
        state.buttonSelected[6] = 0;
    }
    // Songs.
    if (clickPossible()) {
        for (int i = 7; i <= 10; ++i) {
            if (state.buttonSelected[i] != 0) continue;
            if (!insideButton(i, px, py)) continue;
            state.mouseHeld = 1;
            for (int j = 7; j <= 10; ++j) state.buttonSelected[j] = 0;
            state.buttonSelected[6] = 0;
            state.buttonSelected[i] = 1;
            state.tickerPosition = 1;
            state.tickerSong = i - 6;
            music::selectSong(i - 6);
        }
    }
    // The button of the menu on show is always lit.
    if (state.currentTab == 1) state.buttonSelected[2] = 1;
    if (state.currentTab == 2) state.buttonSelected[3] = 1;
}

void updateButtonGlow() {
    state.cursorMode = CursorMode::Normal;
    for (int i = 1; i <= 10; ++i) {
        if (state.buttonGlow[i] > 0) {
            state.buttonGlow[i] -= 3;
            if (state.buttonGlow[i] < 0) state.buttonGlow[i] = 0;
        }
        state.glowShown[i] = state.buttonGlow[i];
        if (state.buttonSelected[i] == 1) continue;
        if (insideButton(i, state.mouseX, state.mouseY)) {
            state.cursorMode = CursorMode::Hover;
            if (state.mouseHeld == 0) {
                state.buttonGlow[i] += 10;
                if (state.buttonGlow[i] > 125) state.buttonGlow[i] = 125;
            }
        }
    }
}

void drawButtonGlow(ScreenBuffer& target) {
    const SkinLayout& layout = skinLayout(state.currentSkin);
    for (int i = 1; i <= 10; ++i) {
        const ButtonRect& r = rectOf(i);
        if (state.buttonSelected[i] == 1) {
            const Tint& t = layout.selected;
            blendRect(target, r.x, r.y, r.w, r.h, t.alpha, t.red, t.green, t.blue);
            continue;
        }
        // Alpha 0 leaves every pixel as it is (all words on screen have a
        // clear top byte), so a button without glow needs no blend.
        if (state.glowShown[i] > 0)
            blendRect(target, r.x, r.y, r.w, r.h, state.glowShown[i], layout.glowR, layout.glowG, layout.glowB);
    }
}

void drawPointer(ScreenBuffer& target, int x, int y) {
    const std::uint32_t* colours = state.cursorMode == CursorMode::Hover ? cursorHover : cursorNormal;
    if (!(x > 0 && x < 792 && y > 0 && y < 592)) return;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            const std::uint32_t colour = colours[r * 11 + c];
            if (colour != 0) target.at(x + c, y + r) = colour;
        }
}

void pollMouse(const display::Input& input) {
    if (input.leftButton == 0 && state.mouseHeld != 0) state.mouseHeld = 0;
    auto clampX = [](int x) { return x < 1 ? 1 : x > 789 ? 789 : x; };
    auto clampY = [](int y) { return y > 589 ? 589 : y < 1 ? 1 : y; };
    state.mouseX = clampX(input.pointerX);
    state.mouseY = clampY(input.pointerY);
    state.mouseButton = input.leftButton != 0 ? 1 : 0;
    state.pressX = clampX(input.pressX);
    state.pressY = clampY(input.pressY);
    handlePageKeys(input);
}

}  // namespace reader
