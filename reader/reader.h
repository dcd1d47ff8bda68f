// The reader: everything on screen after the intro - skins, buttons, menus,
// the article viewer, the ticker, the wipes, the music bars and the pointer.
//
// A frame updates, then draws: the update reads the input and advances the
// glow, the cursor mode, the ticker and the bars; the drawing reads that
// state and writes only the buffer it is given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_array.h"
#include "core/screen.h"
#include "display/platform.h"
#include "issue/content.h"
#include "reader/layout.h"

namespace reader {

using core::kScreenHeight;
using core::kScreenWidth;
using core::ScreenBuffer;

enum class CursorMode { Normal, Hover };
// The two menus.
enum class Tab { Charts, Articles, Count };

constexpr int kBarCount = 40;
constexpr int kBarRows = 601;  // the bar colour of every screen row, 0..600

struct ReaderState {
    Skin currentSkin = Skin::Grunge;
    int mouseX = 0, mouseY = 0;    // polled after each presentation, clamped
    int mouseButton = 0;
    int pressX = 0, pressY = 0;    // where that press went down, clamped the same way
    int mouseHeld = 0;
    CursorMode cursorMode = CursorMode::Normal;
    core::EnumArray<Button, int> buttonSelected = {};  // buttonSelected[Button::Mute] is the mute state
    core::EnumArray<Button, int> buttonGlow = {};      // 0..125
    core::EnumArray<Button, int> glowShown = {};       // the glow the picture shows
    Tab currentTab = Tab::Articles;
    int tickerSong = 1;            // 1..4
    int tickerPosition = 1;        // 1-based first character shown
    double tickerPhase = 0;        // pixels scrolled within that character
    int tickerShownPosition = 1;   // the position and phase the picture shows
    double tickerShownPhase = 0;
    double wheelCurrent = 0, wheelPrevious = 0;
    int swipeCurrent = 0;          // the platform's swiped lines, as of this frame
    int dragActive = 0;            // a scrollbar drag is in progress
    int gripHighlight = 0;         // 0..125, steps of 5
    double barLevel[kBarCount] = {};  // screen row of each bar's top
    core::EnumArray<Skin, std::array<std::uint32_t, kBarRows>> barRowColour = {};  // by screen row
    double time = 0;               // animation time, 1/250 s units
    double frameStart = 0;         // clock seconds at the top of the frame
    // Where the bars read the song's channels and the note heard on channel
    // c; the module player's (music::channelCount, noteInCurrentRow) where
    // not set.
    int (*channelSource)() = nullptr;
    int (*noteSource)(int channel) = nullptr;
};

// --- Start-up ---------------------------------------------------------------
// Font ramps, pointer colours, bar colours, wheel and swipe counts, buttons, bars.
void prepare();
// The same with another font sheet and palette (a stand-in for tests and
// benchmarks), in the layout of fontSheet / fontPalette.
void prepare(const std::uint8_t* sheet, const std::uint8_t* palette);
// The skin backgrounds from the embedded pictures (at the hand-over).
void buildSkinBackgrounds();
// At the hand-over, after the platform forgot the presses of the intro, from
// the input read then: a button still held from it counts as a press
// already used.
void beginReading(const display::Input& input);

// --- One frame ----------------------------------------------------------------
// One whole reader frame, drawn into screen and presented; false, with
// nothing done, when the reader ends (a fresh Escape press or the QUIT
// button in the frame before).
bool frame(ScreenBuffer& screen);

// The update from the input read at the frame's top, in frame order: the
// input handlers, then animate, then the scrollbar's pointer shape. An
// article opened by a handler shows its wipes on screen.
void update(const display::Input& input, ScreenBuffer& screen);
void scrollByArrowKeys(const display::Input& input);
void scrollByWheel(const display::Input& input);
void scrollBySwipe(const display::Input& input);  // a finger on a touch screen: the lines it moved
void handleSkinKeysAndButtons(const display::Input& input, ScreenBuffer& screen);
void handleMenuClicks(ScreenBuffer& screen);  // from the press the last poll saw
void animate();               // band colours, glow, cursor mode, bars, ticker: once a picture
void updateScrollbarPointer();// cursor mode over the scrollbar track
// After the presentation: the drag, then the mouse poll from the input
// read then, which ends with the page keys.
void dragScrollbar();         // grip highlight and drag; the short-article offset
void pollMouse(const display::Input& input);

// The drawing: reads the state, writes only the target.
void drawPicture(ScreenBuffer& target);   // skin, glow, menu, bands, text, bars, ticker
void drawScrollGrip(ScreenBuffer& target);
void drawPointer(ScreenBuffer& target, int x, int y);
// The whole picture after the update: drawPicture, the grip, the pointer.
void drawFrame(ScreenBuffer& target);

// --- Glyph text renderer ------------------------------------------------
// Sheet conversion and colour ramps from a sheet and palette in the layout
// of fontSheet / fontPalette (prepare gives the compiled-in ones).
void buildFontFrom(const std::uint8_t* sheet, const std::uint8_t* palette);
// rampTable entry of shade s (0..255) in colour k (1..31).
std::uint32_t rampColour(int shade, int colour);
// Glyph of character code (0 = the empty cell), transparent, drawn only on
// the pixels clip covers.
void drawGlyphClipped(ScreenBuffer& target, std::uint8_t code, int x, int y, const Rect& clip, int face, int colour);
// Glyph of character code, opaque, clipped to the viewer's clip rows only.
void drawGlyphOpaque(ScreenBuffer& target, std::uint8_t code, int x, int y, int face, int colour);
void drawText(ScreenBuffer& target, std::string_view text, int x, int y, const Rect& clip, int face, int colour);
// The mode-8 colours of the animation time (state.time), made once a
// picture in the update.
void updateBandColours();
// A three-row band centred on row y, n pixels from x, mode 1..8, with the
// mode-8 colours of the animation time.
void drawBand(ScreenBuffer& target, int y, int x, int n, int mode);
// The colour of pixel k of a mode-8 band at animation time T, straight from
// its formula: with t = T + k, red nearest(A sin(0.01 t) + C), green
// nearest(A sin(0.012 t + 0.96) + C), blue nearest(A sin(0.013 t + 2.47) + C)
// (halves to even); the centre row has A = 124, C = 125, the edge rows
// A = 64, C = 65.
std::uint32_t cyclingColour(double time, int k, bool centre);
// The number a band code reads as (0 for the empty string and non-numbers).
int bandMode(std::string_view code);
void drawArticleBands(ScreenBuffer& target, int top);
void drawArticleText(ScreenBuffer& target, int top);

// --- Skins, buttons and pointer -------------------------------------------
void fillBarRowColours();     // the bar colour of every row, both skins
// Converts the two pictures (768-byte palette + 800 x 600 indices each,
// skin 1 first) into the backgrounds over the given rectangle.
void convertSkinPictures(const std::uint8_t* pictures, int sourceLeft, int sourceTop, int widthLess1,
                         int heightLess1, int destLeft, int destTop);
void copySkinBackground(ScreenBuffer& target);
void updateButtonGlow();      // glow decay and rise, the buttons' cursor mode
void drawButtonGlow(ScreenBuffer& target);
// The skin on show's layout.
const SkinLayout& shownLayout();
// Pointer colour of map cell (row, column) in a colour set; 0 = transparent.
std::uint32_t cursorColour(CursorMode mode, int row, int column);

// --- Menus ----------------------------------------------------------------
// The article slot at each grid position of a tab: the left column's rows,
// then the right column's; the right column's last row is the switch
// (kMenuEntries, in reader/layout.h beside the grid it fills).
struct TabLayout {
    core::EnumArray<Tab, std::array<int, kMenuEntries>> slot;
};
extern const TabLayout tabLayout;
void updateMenuPointer();     // the cursor mode over a menu row
void drawMenu(ScreenBuffer& target);
void clearCurrentMarks();

// --- Scrolling -------------------------------------------------------------
void resetWheelCounts();      // the wheel's and the swipe's counts to 0
void handlePageKeys(const display::Input& input);
// The top line that shows the loaded article's end (0 where it fits a page).
int lastTopLine();
// Grip top row for the loaded article and topLine (lineCount > 33).
int gripY();
// Whether frame pixel (x, y) is on the scrollbar's track of an article that
// has one (a press there jumps and drags, as a finger on it does).
bool onScrollbarTrack(int x, int y);

// --- Ticker and wipes -------------------------------------------------------
void updateTicker();          // the shown position, then one pixel on
void drawTicker(ScreenBuffer& target);
void fitTickerToText();       // a position past the song's text (now shorter) back to its start
// Each wipe frame is drawn into screen and presented.
void closeWipe(ScreenBuffer& screen);
void openWipe(ScreenBuffer& screen);
// Opens an article slot behind a closing and an opening wipe.
void showArticleWithWipes(int slot, ScreenBuffer& screen);

// --- Between frames: the editors' preview -------------------------------------
// What the reader keeps on screen when another edition of the issue is shown.
// The menus' marks stay as they are: showing an edition keeps them.
struct KeptView {
    int topLine, lineOffset;
};
KeptView keepView();
// After the edition now shown has loaded the article on show again: its
// page where the article still reaches as far (else its end). The skin,
// the tab and the song are the reader's and stay as they are.
void restoreView(const KeptView& kept);
// Shows the edition that swap() makes the issue's current one in place of
// the one on show, the view kept.
template <class Swap>
void replaceIssue(Swap&& swap) {
    const KeptView kept = keepView();
    swap();
    restoreView(kept);
}
// The errors that keep an edited issue from being shown ("file:line:
// reason" each), listed in a box over the text area: as many as fit, then
// how many more. An empty list removes the box.
void showProblems(const std::vector<std::string>& problems);
bool problemsShown();
int problemRows();                // the box's listed rows (tests)
std::string_view problemRow(int row);
void drawProblemBox(ScreenBuffer& target);

// --- Music bars -------------------------------------------------------------
void initBars();              // all forty levels at rest
void updateBars();            // the notes heard lift their bars, then all sink towards the rest
void drawBars(ScreenBuffer& target);

// --- Asked by others and by tests -------------------------------------------
extern ReaderState state;
extern core::EnumArray<Skin, ScreenBuffer> skinBackground;

}  // namespace reader
