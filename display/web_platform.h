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
    int pressX() override { return button_.pressX(pointerX_); }
    int pressY() override { return button_.pressY(pointerY_); }
    void forgetPresses() override {
        keys_.forgetPresses();
        button_.forgetPresses();
    }
    void setFrameLoop(FrameLoop loop) override { setReaderPacing(loop == FrameLoop::Reader); }
    int wheelCount() override { return wheel_.count; }
    int swipeLines() override { return swipe_.count; }
    std::uint16_t keyState(Key key) override { return keys_.query(key); }
    int openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) override;
    void resumeAudio(int handle) override;
    void closeAudio(int handle) override;
    std::int64_t audioPlayedSamples(int handle) override;
    void messageBox(const char* caption, const char* text) override;
    // The editors' preview: there is no folder to watch in a page, but the
    // page writes the files of an issue dropped again into the program's
    // file system and says so (noteFolderChanged); the next question
    // between frames hears of it, once.
    bool watchFolder(const char* path, const char* suffix, char* errorText, std::size_t errorCapacity) override;
    bool folderChanged() override;
    void noteFolderChanged() { folderChanged_ = watching_; }

    // --- Pacing ------------------------------------------------------------
    // The reader's loop and its wipes move their pictures by the frame, as
    // on a 60 Hz display: while on, the page presents at most 60 frames a
    // second (on a 60 Hz grid, at the next animation frame; a slower
    // display at its own rate). Off (the intro and its fades, whose motion
    // follows the clock): every animation frame. Off at the start; the
    // program flow sets it through setFrameLoop.
    void setReaderPacing(bool reader);

    // --- From the page's event handlers ----------------------------------
    enum class EventType : std::uint8_t {
        KeyDown, KeyUp, Move, ButtonDown, ButtonUp,
        Wheel,                            // v: notches, positive away from the user (wheelNotches)
        SwipeStart, SwipeMove, SwipeEnd,  // a finger on the text: v frame pixels (+ moves the text up), t seconds
        FocusLost
    };
    // a: key or x, b: y; v: an amount, t: the page clock's seconds.
    void queue(EventType type, int a = 0, int b = 0, double v = 0, double t = 0);
    // A wheel event's notches from its deltaY and deltaMode (0 pixels, 1
    // lines, 2 pages): a notch is 100 CSS pixels or 3 lines, a page one
    // notch; positive away from the user, as WheelTracker counts.
    static double wheelNotches(double deltaY, int deltaMode);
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
        double v, t;
    };
    static constexpr int kQueueSize = 1024;
    Event queue_[kQueueSize];
    int queueHead_ = 0, queueCount_ = 0;

    int width_ = 0, height_ = 0;
    bool open_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    WheelTracker wheel_;
    SwipeTracker swipe_;
    ButtonTracker button_;
    KeyTracker keys_;
    bool watching_ = false, folderChanged_ = false;
};

// The installed web platform; the page's entry points reach it here.
WebPlatform& webPlatform();

}  // namespace display
