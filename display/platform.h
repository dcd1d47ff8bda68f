// The one seam between the magazine and the outside world.
//
// Everything that touches the machine - the clock, the pause, the window,
// the keyboard and mouse, the audio devices and the message box - goes
// through the Platform interface. Three implementations stand behind it:
// SdlPlatform (display/sdl_platform.h), the real desktop; WebPlatform
// (display/web_platform.h), a web page; and HeadlessPlatform
// (display/headless.h), a virtual clock with scripted input that captures
// frames and samples, so that whole runs are tests.
#pragma once

#include <cstddef>
#include <cstdint>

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
// query of that key. A fresh press is exactly 0x8001.
constexpr std::uint16_t kKeyDown = 0x8000;
constexpr std::uint16_t kKeyPressedSinceQuery = 0x0001;
constexpr std::uint16_t kKeyFreshPress = 0x8001;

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

// The platform in use. The entry points install theirs before running.
Platform& platform();
void setPlatform(Platform* p);
