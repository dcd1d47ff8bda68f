// Input scripts for headless runs: one command a line, '#' comments.
//
//   at N               following commands apply before presented frame N
//   key down NAME      key up NAME      press NAME (down at N, up at N+1)
//   mouse X Y          button down      button up
//   click X Y          (move and down at N, up at N+1)
//   wheel +K           wheel -K
//   swipe +K           swipe -K   (K text lines a finger moved the text up or down)
//   capture FILE.png   the frame presented as frame N
//   reload             the watched issue folder counts as changed (--watch)
//
// NAME: Escape, F1..F12, PageUp, PageDown, Home, End, Up, Down.
#pragma once

#include <string>
#include <vector>

#include "display/headless.h"

namespace display {

// What a script may name: frame numbers (a press or click also uses the
// frame after), pointer positions as a window message carries them (16
// unsigned bits), and notches of one wheel command or lines of one swipe.
constexpr int kMaxScriptFrame = (1 << 30) - 1;
constexpr int kMaxPointer = 0xFFFF;
constexpr int kMaxWheelNotches = 1000000;

struct FrameCapture {
    int frame;
    std::string file;
};

struct InputScript {
    std::vector<FrameCapture> captures;
    int lastFrame = 0;  // the highest frame number the script names
};

// Parses text into events on the platform and a list of captures. On a bad
// line returns false with "line N: message" in error; a text without any
// command is an error too.
bool parseInputScript(const std::string& text, HeadlessPlatform& platform, InputScript& out, std::string& error);

}  // namespace display
