// Placeholder until the reader is in place.
#include "reader/reader.h"
ReaderState reader;
ScreenBuffer skinBackground[3];
void prepareSkinPictures() {}
void buildFont() {}
void buildCursorColours() {}
void dimensionButtonState() {}
void resetWheelCounts() {}
void readButtonTable() {}
void initBars() {}
void buildSkinBackgrounds() {}
void scrollByArrowKeys() {}
void scrollByWheel() {}
void handleSkinKeysAndButtons() {}
void handleMenuClicks() {}
// The only function here with an effect. The drawing functions around it are empty, so after a
// redraw the screen buffer holds nothing but what clearScreen leaves.
void redrawReader() { clearScreen(screen); }
void drawScrollGrip() {}
void handleScrollDrag() {}
void drawPointer(int, int) {}
void pollMouse() {}
