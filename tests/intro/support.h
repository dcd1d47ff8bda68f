// Shared set-up for the intro tests: the intro texts, a synthetic font, a
// clean process state and a recorded whole run on the headless platform.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/screen.h"
#include "display/headless.h"

// The buffer the intro tests draw into and present from.
inline core::ScreenBuffer screen;

// The nine intro lines and the scroller text of the issue.
extern const char* const kIntroLines[10];
std::string introScrollerText();

// A sheet of 1888 x 32 indices with its palette. solidFont(): every cell
// that has a glyph is one solid block of 2 x 2 pixel blocks, rows 0..29 and
// columns 1..30; the cells of the blank, '#', '<', '>' and '@' are empty.
struct FontImage {
    std::vector<std::uint8_t> sheet = std::vector<std::uint8_t>(1888 * 32, 0);
    std::vector<std::uint8_t> palette = std::vector<std::uint8_t>(768, 0);
    void set(int cell, int column, int row, std::uint8_t index = 255) {
        sheet[static_cast<std::size_t>(row * 1888 + cell * 32 + column)] = index;
    }
};
FontImage solidFont();
FontImage emptyFont();

// Intro, application timing and the intro texts back to their start values;
// the solid font converted. The generator is left as it is.
void resetForIntroTest();

// Colour of pixel (x, y) in a frame.
inline std::uint32_t pixelAt(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y * 800 + x)];
}

// A whole intro on the headless platform, with the tune calls recorded.
struct IntroRun {
    display::HeadlessPlatform headless{1.0 / 60.0};
    std::vector<int> selected;  // selectTune arguments in order
    int stops = 0;
    int framesBeforeLoop = -1;  // frames presented when the first tune started
    int framesAtStop = -1;      // frames presented when the tune stopped
    double clockAtStop = 0;

    // Called once the first tune has started, before the first loop frame;
    // schedule loop input here with loopFrame().
    std::function<void(IntroRun&)> onLoopStart;
    // Called after each presented frame.
    std::function<void(int frame, const std::uint32_t* pixels)> onFrame;

    // The headless frame number of loop frame k (1-based); input scheduled
    // for it is seen by the queries at the top of loop frame k + 1.
    int loopFrame(int k) const { return framesBeforeLoop + k; }

    // Opens the window, runs intro::run and returns when it returns.
    void run();
};
