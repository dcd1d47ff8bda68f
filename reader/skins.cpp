// The two skins, the ten panel buttons with their glow, the program's own
// mouse pointer and the mouse poll.
#include "app/services.h"
#include "assets/assets.h"
#include "display/platform.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "reader/reader.h"

ReaderState reader;
ScreenBuffer skinBackground[3];

namespace {

int skinWidth = 0, skinHeight = 0;

// Button rectangles per skin and the initial selection.
struct ButtonRecord {
    ButtonRect skin1, skin2;
    int selected;
};
const ButtonRecord buttonTable[11] = {
    {{0, 0, 0, 0}, {0, 0, 0, 0}, 0},
    {{35, 40, 88, 19}, {25, 49, 76, 19}, 0},     // QUIT
    {{35, 65, 88, 19}, {25, 73, 76, 19}, 0},     // CHARTS
    {{35, 90, 88, 19}, {25, 97, 76, 19}, 1},     // ARTICLES
    {{672, 65, 88, 19}, {698, 73, 76, 19}, 0},   // RULES
    {{672, 90, 88, 19}, {698, 97, 76, 19}, 0},   // HELP
    {{672, 40, 88, 19}, {698, 49, 76, 19}, 0},   // MUTE
    {{9, 132, 57, 19}, {18, 137, 43, 8}, 1},     // MUSIC 1
    {{73, 132, 57, 19}, {79, 137, 44, 8}, 0},    // MUSIC 2
    {{665, 132, 57, 19}, {669, 137, 44, 8}, 0},  // MUSIC 3
    {{729, 132, 57, 19}, {733, 137, 43, 8}, 0},  // MUSIC 4
};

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

bool clickPossible() { return reader.mouseButton != 0 && reader.mouseHeld == 0; }

const ButtonRect& rectOf(int button) {
    const int skin = reader.currentSkin == 2 ? 2 : 1;
    return reader.buttonRect[skin][button];
}

}  // namespace

void prepareSkinPictures() {
    skinWidth = kScreenWidth;
    skinHeight = kScreenHeight;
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

void buildSkinBackgrounds() { convertSkinPictures(skinPictures, 0, 0, skinWidth - 1, skinHeight - 1, 0, 0); }

void copySkinBackground() { copyScreen(skinBackground[reader.currentSkin == 2 ? 2 : 1], screen); }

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

void dimensionButtonState() {
    for (int i = 0; i <= 10; ++i) {
        reader.buttonSelected[i] = 0;
        reader.buttonGlow[i] = 0;
    }
}

void readButtonTable() {
    for (int i = 1; i <= 10; ++i) {
        reader.buttonRect[1][i] = buttonTable[i].skin1;
        reader.buttonRect[2][i] = buttonTable[i].skin2;
        reader.buttonSelected[i] = buttonTable[i].selected;
        reader.buttonGlow[i] = 0;
    }
}

bool insideButton(int button, int px, int py) {
    const ButtonRect& r = rectOf(button);
    return px > r.x && px < r.x + r.w && py > r.y && py < r.y + r.h;
}

void handleSkinKeysAndButtons() {
    display::Platform& p = display::platform();
    if (display::isFreshPress(p.keyState(display::Key::F1))) reader.currentSkin = 1;
    if (display::isFreshPress(p.keyState(display::Key::F2))) reader.currentSkin = 2;

    // Panel buttons: quit, the two tabs, rules and help.
    if (clickPossible()) {
        for (int i = 1; i <= 5; ++i) {
            if (reader.buttonSelected[i] != 0) continue;
            if (!insideButton(i, reader.mouseX, reader.mouseY)) continue;
            reader.mouseHeld = 1;
            for (int j = 1; j <= 5; ++j) reader.buttonSelected[j] = 0;
            reader.buttonSelected[i] = 1;
            switch (i) {
            case 1: app.exitRequested = 1; break;
            case 2: reader.currentTab = 1; break;
            case 3: reader.currentTab = 2; break;
            case 4:
                showArticleWithWipes(12);
                clearCurrentMarks();
                break;
            case 5:
                showArticleWithWipes(10);
                clearCurrentMarks();
                break;
            }
        }
    }
    // Mute, then unmute: the press that mutes cannot also unmute.
    if (clickPossible() && reader.buttonSelected[6] == 0 && insideButton(6, reader.mouseX, reader.mouseY)) {
        reader.mouseHeld = 1;
        stopSong();
        reader.buttonSelected[6] = 1;
    }
    if (clickPossible() && reader.buttonSelected[6] == 1 && insideButton(6, reader.mouseX, reader.mouseY)) {
        reader.mouseHeld = 1;
        playSong();
        reader.buttonSelected[6] = 0;
    }
    // Songs.
    if (clickPossible()) {
        for (int i = 7; i <= 10; ++i) {
            if (reader.buttonSelected[i] != 0) continue;
            if (!insideButton(i, reader.mouseX, reader.mouseY)) continue;
            reader.mouseHeld = 1;
            for (int j = 7; j <= 10; ++j) reader.buttonSelected[j] = 0;
            reader.buttonSelected[6] = 0;
            reader.buttonSelected[i] = 1;
            reader.tickerPosition = 1;
            reader.tickerSong = i - 6;
            selectSong(i - 6);
        }
    }
    // The button of the menu on show is always lit.
    if (reader.currentTab == 1) reader.buttonSelected[2] = 1;
    if (reader.currentTab == 2) reader.buttonSelected[3] = 1;
}

void drawButtonGlow() {
    const bool skin2 = reader.currentSkin == 2;
    reader.cursorMode = CursorMode::Normal;
    for (int i = 1; i <= 10; ++i) {
        if (reader.buttonGlow[i] > 0) {
            reader.buttonGlow[i] -= 3;
            if (reader.buttonGlow[i] < 0) reader.buttonGlow[i] = 0;
        }
        const ButtonRect& r = rectOf(i);
        if (reader.buttonSelected[i] == 1) {
            if (skin2)
                blendRect(r.x, r.y, r.w, r.h, 95, 100, 150, 250);
            else
                blendRect(r.x, r.y, r.w, r.h, 125, 125, 70, 20);
            continue;
        }
        // Alpha 0 leaves every pixel as it is (all words on screen have a
        // clear top byte), so a button without glow needs no blend.
        if (reader.buttonGlow[i] > 0) {
            if (skin2)
                blendRect(r.x, r.y, r.w, r.h, reader.buttonGlow[i], 50, 100, 250);
            else
                blendRect(r.x, r.y, r.w, r.h, reader.buttonGlow[i], 30, 50, 125);
        }
        if (insideButton(i, reader.mouseX, reader.mouseY)) {
            reader.cursorMode = CursorMode::Hover;
            if (reader.mouseHeld == 0) {
                reader.buttonGlow[i] += 10;
                if (reader.buttonGlow[i] > 125) reader.buttonGlow[i] = 125;
            }
        }
    }
}

void drawPointer(int x, int y) {
    const std::uint32_t* colours = reader.cursorMode == CursorMode::Hover ? cursorHover : cursorNormal;
    if (!(x > 0 && x < 792 && y > 0 && y < 592)) return;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            const std::uint32_t colour = colours[r * 11 + c];
            if (colour != 0) screen.at(x + c, y + r) = colour;
        }
}

void pollMouse() {
    display::Platform& p = display::platform();
    if (p.leftButton() == 0 && reader.mouseHeld != 0) reader.mouseHeld = 0;
    reader.mouseX = p.pointerX();
    reader.mouseY = p.pointerY();
    reader.mouseButton = p.leftButton() != 0 ? 1 : 0;
    if (reader.mouseX < 1) reader.mouseX = 1;
    if (reader.mouseX > 789) reader.mouseX = 789;
    if (reader.mouseY > 589) reader.mouseY = 589;
    if (reader.mouseY < 1) reader.mouseY = 1;
    handlePageKeys();
}
