// The reader: everything on screen after the intro.
#pragma once

#include "app/screen.h"

enum class CursorMode { Normal, Hover };

struct ReaderState {
    int currentSkin = 1;           // 1 = "Grunge", 2 = "Carbon"
    int mouseX = 0, mouseY = 0;    // polled after each presentation, clamped
    int mouseButton = 0;
    int mouseHeld = 0;
    CursorMode cursorMode = CursorMode::Normal;
    int buttonSelected[11] = {};   // entries 1..10; entry 6 is the mute state
    int buttonGlow[11] = {};
    int currentTab = 2;            // 1 = charts, 2 = articles
    int tickerSong = 5;
    int tickerPosition = 1;
    double tickerPhase = 0;
    int wheelCurrent = 0, wheelPrevious = 0;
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
