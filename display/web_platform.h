// The browser platform: the magazine in a web page, built with Emscripten.
//
// The frame goes into the page's 800 x 600 canvas; keys, pointer, button and
// wheel come from the canvas's events; each audio device is a Web Audio
// node whose samples are pulled from the program's callback; the message box
// is a box in the page; the clock is the page's. The program flow keeps its
// loops: presentFrame, sleepMs and messageBox hand control back to the
// browser (asyncify) and return when the next animation frame, the end of
// the pause or the OK click comes. The page's side is display/web/.
#pragma once

#include <cstdint>

#include "display/input_trackers.h"
#include "display/platform.h"

namespace display {

class WebPlatform : public Platform {
public:
    double clockSeconds() override;
    void sleepMs(int ms) override;
    bool openWindow(const char* title, int width, int height) override;
    bool presentFrame(const std::uint32_t* frame) override;
    void closeWindow() override;
    void hideSystemPointer() override;
    int pointerX() override { return pointerX_; }
    int pointerY() override { return pointerY_; }
    int leftButton() override { return button_.query(); }
    int wheelCount() override { return wheel_; }
    std::uint16_t keyState(Key key) override { return keys_.query(key); }
    int openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) override;
    void resumeAudio(int handle) override;
    void closeAudio(int handle) override;
    std::int64_t audioPlayedSamples(int handle) override;
    void messageBox(const char* caption, const char* text) override;

    // --- From the page's event handlers ----------------------------------
    enum class EventType : std::uint8_t { KeyDown, KeyUp, Move, ButtonDown, ButtonUp, Wheel, FocusLost };
    void queue(EventType type, int a = 0, int b = 0);   // a: key or x or notches, b: y
    // Fills samples floats for the device's Web Audio node, to be played
    // from playbackTime (the audio context's seconds); nullptr when closed.
    const float* fillAudio(int handle, int samples, double playbackTime);

    // --- Input as the message pump applies it (for tests) ---------------
    // Applies the queued events in order to the key and button trackers,
    // which keep a press that went down and up between two frames for the
    // next frame that asks.
    void pumpInput();

private:
    struct Event {
        EventType type;
        int a, b;
    };
    static constexpr int kQueueSize = 1024;
    Event queue_[kQueueSize];
    int queueHead_ = 0, queueCount_ = 0;

    int width_ = 0, height_ = 0;
    bool open_ = false;
    int pointerX_ = 0, pointerY_ = 0, wheel_ = 0;
    ButtonTracker button_;
    KeyTracker keys_;
};

// The installed web platform; the page's entry points reach it here.
WebPlatform& webPlatform();

}  // namespace display
