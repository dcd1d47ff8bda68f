// The one seam between the magazine and the outside world.
//
// Everything that touches the machine - the clock, the pause, the window,
// the keyboard and mouse, the audio devices and the message box - goes
// through the Platform interface. Two implementations stand behind it:
// SdlPlatform (display/sdl_platform.h), the real desktop, and
// HeadlessPlatform (display/headless.h), a virtual clock with scripted input
// that captures frames and samples, so that whole runs are tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace display {

// The keys the program queries. Each stands for one virtual key of the
// original platform; the key-state word is the same on every implementation.
enum class Key : int {
    Escape,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PageUp, PageDown, Home, End, Up, Down,
    Count
};

// Function key k (1..12).
inline Key functionKey(int k) { return static_cast<Key>(static_cast<int>(Key::F1) + (k - 1)); }

// Key-state word bits: bit 15 = down now, bit 0 = pressed since the previous
// query of that key. A key that went down and up again between two queries
// reads 0x0001.
constexpr std::uint16_t kKeyDown = 0x8000;
constexpr std::uint16_t kKeyPressedSinceQuery = 0x0001;
constexpr std::uint16_t kKeyFreshPress = 0x8001;

// A press to act on: the key went down since the previous query of it,
// whether it is still down (0x8001) or already up again (0x0001, a quick
// tap). A key held across queries (0x8000) and auto-repeat are no new press.
inline bool isFreshPress(std::uint16_t word) { return (word & kKeyPressedSinceQuery) != 0; }

// Keeps, per key, the down bit and the pressed-since-the-last-query bit from
// a stream of key events, and answers queries with the key-state word.
struct KeyTracker {
    bool down[static_cast<int>(Key::Count)] = {};
    bool pressed[static_cast<int>(Key::Count)] = {};

    void keyDown(Key k) {
        int i = static_cast<int>(k);
        if (!down[i]) pressed[i] = true;  // auto-repeat is not a new press
        down[i] = true;
    }
    void keyUp(Key k) { down[static_cast<int>(k)] = false; }
    std::uint16_t query(Key k) {
        int i = static_cast<int>(k);
        std::uint16_t word = static_cast<std::uint16_t>((down[i] ? kKeyDown : 0) |
                                                        (pressed[i] ? kKeyPressedSinceQuery : 0));
        pressed[i] = false;
        return word;
    }
    void releaseAll() {
        for (bool& d : down) d = false;
    }
};

// The left button as the program sees it, one value per frame. The value is
// fixed at the first query after a message pump and stays the same for the
// rest of that frame, however often it is asked. A press that went down and
// up before any frame asked is still seen, as 1 for one asking frame; a
// release and a new press between two asking frames read 0 for one asking
// frame, then 1. Frames that do not ask (wipes, fades) keep the press for
// the first frame that does.
struct ButtonTracker {
    bool down = false;          // the button now
    bool pressPending = false;  // a press no asking frame has seen yet
    bool releaseFirst = false;  // that press follows a release not seen yet
    bool asked = false;         // this frame's value is fixed
    int value = 0;              // this frame's value, once asked
    int lastSeen = 0;           // the value the last asking frame saw

    void buttonDown() {
        if (down) return;
        down = true;
        if (lastSeen == 1) releaseFirst = true;
        pressPending = true;
    }
    void buttonUp() { down = false; }
    void newFrame() { asked = false; }
    int query() {
        if (!asked) {
            if (releaseFirst) {
                value = 0;
                releaseFirst = false;
            } else if (pressPending) {
                value = 1;
                pressPending = false;
            } else {
                value = down ? 1 : 0;
            }
            lastSeen = value;
            asked = true;
        }
        return value;
    }
};

// Audio output. A device is opened paused, pulls signed 16-bit mono samples
// through its callback once resumed, and closing it returns only when the
// callback can no longer run. The callback runs on the audio side on the
// real platform and inside clock advances on the headless one.
using AudioCallback = void (*)(void* user, std::int16_t* out, int samples);

struct AudioRequest {
    int rate = 44100;           // samples per second
    int bufferSamples = 1024;   // samples asked for per callback
    AudioCallback callback = nullptr;
    void* user = nullptr;
    // When the device is closed, the samples it would have played next fade
    // to zero over this many samples instead of stopping at once (0: cut).
    // Closing still returns only when the callback can no longer run.
    int fadeOutSamples = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Services.
    virtual double clockSeconds() = 0;  // monotonic, sub-millisecond
    virtual void sleepMs(int ms) = 0;   // ms < 1 returns at once

    // Window. The frame is width x height words 0x00RRGGBB, row by row.
    virtual bool openWindow(const char* title, int width, int height) = 0;
    virtual bool presentFrame(const std::uint32_t* frame) = 0;
    virtual void closeWindow() = 0;
    virtual void hideSystemPointer() = 0;

    // Input state, as last seen by the message pump inside presentFrame.
    virtual int pointerX() = 0;
    virtual int pointerY() = 0;
    virtual int leftButton() = 0;
    virtual int wheelCount() = 0;
    virtual std::uint16_t keyState(Key key) = 0;

    // Audio. openAudio returns a handle > 0, or 0 with the device layer's
    // error text in errorText (always NUL-terminated, at most errorCapacity).
    virtual int openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) = 0;
    virtual void resumeAudio(int handle) = 0;
    virtual void closeAudio(int handle) = 0;
    // Samples of this device that have been heard so far (an estimate on
    // the real device: samples handed over minus what it still buffers).
    virtual std::int64_t audioPlayedSamples(int handle) = 0;

    // A task-modal box with an OK button; returns when dismissed.
    virtual void messageBox(const char* caption, const char* text) = 0;
};

// Scales count samples down to zero along a straight line: the first keeps
// its value, the last is 1/count of it. The fade of a closing device.
void applyFadeOut(std::int16_t* samples, int count);

// The platform in use. The entry points install theirs before running.
Platform& platform();
void setPlatform(Platform* p);

}  // namespace display
