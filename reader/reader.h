// The reader: everything on screen after the intro.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/screen.h"

enum class CursorMode { Normal, Hover };

// One button's rectangle: top-left corner, width and height. A point is
// inside when it lies strictly within; tints cover the closed rectangle.
struct ButtonRect {
    int x, y, w, h;
};

constexpr int kBarCount = 40;

struct ReaderState {
    int currentSkin = 1;           // 1 = "Grunge", 2 = "Carbon"
    int mouseX = 0, mouseY = 0;    // polled after each presentation, clamped
    int mouseButton = 0;
    int mouseHeld = 0;
    CursorMode cursorMode = CursorMode::Normal;
    int buttonSelected[11] = {};   // entries 1..10; entry 6 is the mute state
    int buttonGlow[11] = {};       // entries 1..10, 0..125
    ButtonRect buttonRect[3][11] = {};  // [skin 1..2][button 1..10]
    int currentTab = 2;            // 1 = charts, 2 = articles
    int tickerSong = 1;            // 1..4
    int tickerPosition = 1;        // 1-based first character shown
    double tickerPhase = 0;        // pixels scrolled within that character
    double wheelCurrent = 0, wheelPrevious = 0;
    int dragActive = 0;            // a scrollbar drag is in progress
    int gripHighlight = 0;         // 0..125, steps of 5
    double barLevel[kBarCount] = {};  // screen row of each bar's top
    // Where the bars read the note heard on channel c; the module player by
    // default.
    int (*noteSource)(int channel) = nullptr;
};

extern ReaderState reader;
extern ScreenBuffer skinBackground[3];  // entries 1 and 2

// Start-up, in the program's start-up order.
void prepareSkinPictures();   // skin size and both pictures made ready
void buildFont();             // sheet conversion and colour ramps
void buildCursorColours();    // the two pointer colour arrays
void dimensionButtonState();  // state of the ten buttons
void resetWheelCounts();      // wheelCurrent = wheelPrevious = 0
void readButtonTable();       // button rectangles and initial selections
void initBars();              // all forty levels at rest

// Transition to the reader.
void buildSkinBackgrounds();

// One reader frame, in frame order.
void scrollByArrowKeys();
void scrollByWheel();
void handleSkinKeysAndButtons();
void handleMenuClicks();
void redrawReader();          // skin copy, glow, menu, bands, text, bars, ticker
void drawScrollGrip();
void handleScrollDrag();
void drawPointer(int x, int y);
void pollMouse();             // ends with the page keys

// The drawing half of a reader frame after the input handlers: redrawReader,
// the scrollbar grip and drag (or the offset of a short article), the pointer.
void drawReaderFrame();
// One whole reader frame; false, with nothing done, when the reader ends
// (a fresh Escape press or the QUIT button in the frame before).
bool readerFrame();

// --- Glyph text renderer ------------------------------------------------
// Sheet and palette in the layout of fontSheet / fontPalette.
void buildFontFrom(const std::uint8_t* sheet, const std::uint8_t* palette);
// rampTable entry of shade s (0..255) in colour k (1..31).
std::uint32_t rampColour(int shade, int colour);
// Glyph of character code (0 = the empty cell), transparent, clipped to
// xmin..xmax x ymin..ymax.
void drawGlyphClipped(std::uint8_t code, int x, int y, int xmin, int xmax, int ymin, int ymax, int face,
                      int colour);
// Glyph of character code, opaque, clipped to rows 193..569 only.
void drawGlyphOpaque(std::uint8_t code, int x, int y, int face, int colour);
void drawText(std::string_view text, int x, int y, int xmin, int xmax, int ymin, int ymax, int face, int colour);
// A three-row band centred on row y, n pixels from x, mode 1..8.
void drawBand(int y, int x, int n, int mode);
// The centre (amplitude 124) and edge (amplitude 64) colour of pixel k of a
// mode-8 band at the given time, computed straight from the sine formula.
std::uint32_t cyclingColour(double time, int k, bool centre);
// The number a band code reads as (0 for the empty string and non-numbers).
int bandMode(std::string_view code);
void drawArticleBands(int top);
void drawArticleText(int top);

// --- Skins, buttons and pointer -------------------------------------------
// Converts the two pictures (768-byte palette + 800 x 600 indices each,
// skin 1 first) into the backgrounds over the given rectangle.
void convertSkinPictures(const std::uint8_t* pictures, int sourceLeft, int sourceTop, int widthLess1,
                         int heightLess1, int destLeft, int destTop);
void copySkinBackground();
void drawButtonGlow();
bool insideButton(int button, int px, int py);
// Pointer colour of map cell (row, column) in a colour set; 0 = transparent.
std::uint32_t cursorColour(CursorMode mode, int row, int column);

// --- Menus ----------------------------------------------------------------
// Slot of grid position 1..9 of a tab; position 10 is the switch (0).
struct TabLayout {
    int slot[3][11];
};
extern const TabLayout tabLayout;
void drawMenu();
void clearCurrentMarks();

// --- Scrolling -------------------------------------------------------------
void handlePageKeys();
// Grip top row for the loaded article and topLine (lineCount > 33).
int gripY();

// --- Ticker and wipes -------------------------------------------------------
void drawTicker();
void closeWipe();
void openWipe();
// Opens an article slot behind a closing and an opening wipe.
void showArticleWithWipes(int slot);

// --- Music bars -------------------------------------------------------------
void bumpBars();
void drawBars();
void updateBars();
