// The one seam between the magazine and the outside world: the clock, the
// pause, the window, the keyboard and mouse, the audio devices and the
// message box. Behind it: SdlPlatform (sdl_platform.h), the desktop;
// WebPlatform (web_platform.h), a web page; HeadlessPlatform (headless.h,
// for tools and tests), a virtual clock with scripted input that captures
// frames and samples. All give the same pixels, input words and samples for
// the same input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/services.h"

namespace display {

// --- Keys --------------------------------------------------------------------
// The keys the program queries; the key-state word is the same everywhere.
enum class Key : int {
    Escape,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PageUp, PageDown, Home, End, Up, Down,
    Count
};
inline Key functionKey(int k) { return static_cast<Key>(static_cast<int>(Key::F1) + (k - 1)); }  // k = 1..12
// A key's name, as its enumerator is called ("Escape", "F1", "PageUp", "Up").
constexpr const char* keyName(Key k) {
    constexpr const char* kNames[] = {"Escape", "F1",     "F2",       "F3",   "F4",  "F5", "F6",
                                      "F7",     "F8",     "F9",       "F10",  "F11", "F12", "PageUp",
                                      "PageDown", "Home", "End",      "Up",   "Down"};
    static_assert(sizeof kNames / sizeof kNames[0] == static_cast<int>(Key::Count));
    return static_cast<int>(k) >= 0 && k < Key::Count ? kNames[static_cast<int>(k)] : "";
}

// Key-state word: bit 15 down now, bit 0 pressed since the previous query of
// that key (a tap between two queries reads 0x0001).
constexpr std::uint16_t kKeyDown = 0x8000;
constexpr std::uint16_t kKeyPressedSinceQuery = 0x0001;
constexpr std::uint16_t kKeyFreshPress = 0x8001;
// A press to act on: down since the previous query, held or already up
// again; a key held across queries and auto-repeat are no new press.
inline bool isFreshPress(std::uint16_t word) { return (word & kKeyPressedSinceQuery) != 0; }

// --- One reading of the input -----------------------------------------------
// The keys a read asks for, a bit per key.
class KeySet {
public:
    constexpr KeySet(std::initializer_list<Key> keys) {
        for (Key k : keys) bits_ |= bit(k);
    }
    constexpr bool contains(Key k) const { return (bits_ & bit(k)) != 0; }

private:
    static constexpr std::uint32_t bit(Key k) { return std::uint32_t{1} << static_cast<int>(k); }
    std::uint32_t bits_ = 0;
};

// The input as one step of a frame sees it: read once, where the step
// begins (readInput), so that every handler of the step sees the same values
// whatever their order. A key's word is queried only where a step asks for
// it, since a query takes the key's press (see the key-state word); the
// words of keys not asked for read 0. The pointer, the button (one value a
// frame), the wheel and the swipes are read every time; they do not change
// between two presentations.
struct Input {
    std::uint16_t keyWord[static_cast<int>(Key::Count)] = {};
    int pointerX = 0, pointerY = 0;
    int leftButton = 0;        // 1 or 0
    int pressX = 0, pressY = 0;  // where this frame's press went down (the pointer while up)
    int wheelCount = 0;
    int swipeLines = 0;

    std::uint16_t key(Key k) const { return keyWord[static_cast<int>(k)]; }
    bool freshPress(Key k) const { return isFreshPress(key(k)); }
    bool held(Key k) const { return key(k) != 0; }  // down, or pressed since the previous query
};

// --- Loops -----------------------------------------------------------------------
// What the frames that follow move by, as the program flow tells it. The
// intro and its fades scale their motion by the measured time: they present
// at the display's rate. The reader and its wipes move by the frame (the
// ticker, key scrolling, the glow, the wipes' 75 frames): they present at
// most kReaderFramesPerSecond frames a second, on that grid at the next
// retrace, and at the display's rate where it refreshes less often.
enum class FrameLoop { Intro, Reader };
constexpr double kReaderFramesPerSecond = 60.0;

// --- Audio devices -------------------------------------------------------------
// The rate every audio device plays at, and the headless recording's.
constexpr int kSampleRate = 44100;

// Opened paused; pulls signed 16-bit mono samples through the callback once
// resumed; closing returns only when the callback can no longer run. The
// callback runs on the audio side (inside clock advances when headless).
using AudioCallback = void (*)(void* user, std::int16_t* out, int samples);
struct AudioRequest {
    int rate = kSampleRate;     // samples per second
    int bufferSamples = 1024;   // samples asked for per callback
    AudioCallback callback = nullptr;
    void* user = nullptr;
    int fadeOutSamples = 0;     // at the close, what would play next fades out over this many (0: cut)
};

// --- The seam ------------------------------------------------------------------
class Platform : public core::Host {
public:
    virtual ~Platform() = default;

    // Services (what core's services stand on).
    double clockSeconds() override = 0;  // monotonic, sub-millisecond
    void sleepMs(int ms) override = 0;   // ms < 1 returns at once

    // Window; a frame is width x height words 0x00RRGGBB, row by row.
    virtual bool openWindow(const char* title, int width, int height) = 0;  // false: no display
    // Pumps messages, shows the frame (a frame that cannot be shown is lost)
    // and paces. False once the program is asked to end: a window's close
    // command, the headless run's frame limit; the platform never ends the
    // process for it.
    bool presentFrame(const std::uint32_t* frame) override = 0;
    virtual void closeWindow() = 0;
    virtual void hideSystemPointer() = 0;
    // The kind of loop that presents from now on (see FrameLoop); a platform
    // with a clock of its own (headless) keeps presenting as before.
    virtual void setFrameLoop(FrameLoop) {}

    // Input, as the message pump inside presentFrame left it.
    virtual int pointerX() = 0;
    virtual int pointerY() = 0;
    virtual int leftButton() = 0;  // 1 or 0; one value per frame, a tap reads 1 once
    // Where the left button went down for the press leftButton() reports in
    // this frame (a tap, a press no asking frame has seen yet, or the press
    // still held); while it reads 0, the pointer.
    virtual int pressX() { return pointerX(); }
    virtual int pressY() { return pointerY(); }
    virtual int wheelCount() = 0;  // +-1 a wheel message, never reset
    // Whole text lines a finger has swiped on a touch screen: +1 a line
    // that moves the text up (on towards its end), -1 back; never reset. A
    // platform without a touch screen reads 0.
    virtual int swipeLines() { return 0; }
    virtual std::uint16_t keyState(Key key) = 0;
    // Drops every press no query has seen (key presses, a latched click),
    // so that they cannot act in the phase that follows; keys and the
    // button still held read as held. By default through the queries (which
    // leave a second click after a release for the next frame); the
    // platforms with the trackers drop it all.
    virtual void forgetPresses();

    // Audio: a handle > 0, or 0 with the device layer's text in errorText.
    virtual int openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) = 0;
    virtual void resumeAudio(int handle) = 0;
    virtual void closeAudio(int handle) = 0;
    virtual std::int64_t audioPlayedSamples(int handle) = 0;  // heard so far (an estimate on a real device)

    // A task-modal box with an OK button; returns when dismissed.
    virtual void messageBox(const char* caption, const char* text) = 0;

    // Watching a folder (the editors' preview): the files in it and in the
    // folders in it whose names end in suffix, those folders, and the
    // folder itself (deleted, moved away, made again; a missing folder is
    // watched once it is there). False where the platform cannot watch
    // (the browser has nothing to watch), with the reason in errorText.
    virtual bool watchFolder(const char* path, const char* suffix, char* errorText, std::size_t errorCapacity);
    // True once for each burst of changes, when it has settled (one save
    // touches a file several times) or has gone on too long; asked between
    // frames, it never waits.
    virtual bool folderChanged() { return false; }
};

// --- The platform in use (the entry points install theirs; it becomes core's host)
Platform& platform();
void setPlatform(Platform* p);

// One reading of the input from the platform, the given keys queried.
Input readInput(Platform& p, KeySet keys);

}  // namespace display
