// A platform without a screen: a virtual clock, scripted input applied per
// presented frame, captured frames and captured audio. The real program
// flow runs on it from start to exit, so whole runs are deterministic tests.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "display/folder_watch.h"
#include "display/input_trackers.h"
#include "display/platform.h"

namespace display {

struct InputEvent {
    enum class Type { KeyDown, KeyUp, Move, ButtonDown, ButtonUp, Wheel, Swipe, Reload };
    Type type;
    Key key = Key::Escape;
    int x = 0, y = 0;   // Move
    int notches = 0;    // Wheel: +K or -K messages; Swipe: +K or -K lines
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(double frameSeconds = 1.0 / 60.0);

    // --- set-up -------------------------------------------------------
    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    // Input that takes effect in the message pump of presented frame n
    // (1-based; 0 = already at openWindow).
    void at(int frame, const InputEvent& event);
    void keyDown(int frame, Key k) { at(frame, {InputEvent::Type::KeyDown, k}); }
    void keyUp(int frame, Key k) { at(frame, {InputEvent::Type::KeyUp, k}); }
    void press(int frame, Key k) { keyDown(frame, k); keyUp(following(frame), k); }
    void move(int frame, int x, int y) { at(frame, {InputEvent::Type::Move, Key::Escape, x, y}); }
    void buttonDown(int frame) { at(frame, {InputEvent::Type::ButtonDown}); }
    void buttonUp(int frame) { at(frame, {InputEvent::Type::ButtonUp}); }
    void click(int frame, int x, int y) { move(frame, x, y); buttonDown(frame); buttonUp(following(frame)); }
    void wheel(int frame, int notches) { at(frame, {InputEvent::Type::Wheel, Key::Escape, 0, 0, notches}); }
    void swipe(int frame, int lines) { at(frame, {InputEvent::Type::Swipe, Key::Escape, 0, 0, lines}); }
    // The watched folder counts as changed at frame n, as if a file in it
    // had been saved (the folder's own changes are seen at frame boundaries
    // too, on the virtual clock).
    void reload(int frame) { at(frame, {InputEvent::Type::Reload}); }

    // Called after every presented frame with its number and pixels.
    std::function<void(int frame, const std::uint32_t* pixels)> onFrame;
    // At most frameLimit frames are presented: the presentation that would
    // pass it shows nothing and asks the program to end (presentFrame
    // returns false, from then on), and the recording stops at that moment.
    // onFrameLimit, when set, is called then.
    int frameLimit = 1 << 30;
    std::function<void()> onFrameLimit;
    bool frameLimitReached() const { return limitReached_; }

    bool displayAvailable = true;   // false: openWindow fails
    bool audioAvailable = true;     // false: openAudio fails
    std::string audioError = "Couldn't open audio device: No such device";
    // Keep every sample heard, mixed: a device contributes from the moment
    // it is resumed to the moment it is closed (plus its fade-out), never
    // what it had pulled ahead of the clock.
    bool captureAudio = false;
    // With a sink the recording is handed to it, clipped to 16 bits, as it
    // becomes final (before the clock's present sample) instead of being
    // kept, so that memory stays flat however long the run; finishAudio()
    // hands over the rest. The sink sees the samples audioClipped() gives.
    std::function<void(const std::int16_t* samples, std::size_t count)> audioSink;
    void finishAudio();

    // --- results ------------------------------------------------------
    int framesPresented() const { return frames_; }
    const std::vector<std::int32_t>& audio() const { return audio_; }
    std::vector<std::int16_t> audioClipped() const;
    struct Message { std::string caption, text; };
    const std::vector<Message>& messages() const { return messages_; }
    int openAudioDevices() const;
    double now() const { return now_; }

    // --- Platform -----------------------------------------------------
    double clockSeconds() override { return now_; }
    void sleepMs(int ms) override;
    bool openWindow(const char* title, int width, int height) override;
    bool presentFrame(const std::uint32_t* frame) override;
    void closeWindow() override;
    void hideSystemPointer() override {}
    int pointerX() override { return pointerX_; }
    int pointerY() override { return pointerY_; }
    int leftButton() override { return button_.query(); }
    int pressX() override { return button_.pressX(pointerX_); }
    int pressY() override { return button_.pressY(pointerY_); }
    int wheelCount() override { return wheel_; }
    int swipeLines() override { return swipe_; }
    std::uint16_t keyState(Key key) override { return keys_.query(key); }
    void forgetPresses() override {
        keys_.forgetPresses();
        button_.forgetPresses();
    }
    int openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) override;
    void resumeAudio(int handle) override;
    void closeAudio(int handle) override;
    std::int64_t audioPlayedSamples(int handle) override;
    void messageBox(const char* caption, const char* text) override;
    bool watchFolder(const char* path, const char* suffix, char* errorText, std::size_t errorCapacity) override {
        return watch_.start(path, suffix, errorText, errorCapacity);
    }
    bool folderChanged() override { return watch_.changed(now_); }

private:
    // The frame after frame, or frame itself at the end of the numbers.
    static int following(int frame) { return frame < std::numeric_limits<int>::max() ? frame + 1 : frame; }
    struct Device {
        int handle = 0;
        AudioRequest request;
        bool resumed = false;
        std::int64_t startSample = 0;   // timeline sample where playback began
        std::int64_t delivered = 0;     // samples pulled from the callback
        std::int64_t recorded = 0;      // samples of it mixed into the recording
        std::vector<std::int16_t> chunk;  // the last block pulled
    };
    void apply(const InputEvent& e);
    void applyUpTo(int frame);
    void advance(double seconds);
    void pumpAudio();
    void pull(Device& d);
    void record(Device& d, std::int64_t upTo);
    std::int64_t timelineSample() const;
    Device* find(int handle);

    double frameSeconds_;
    double now_ = 0.0;
    int frames_ = 0;
    bool limitReached_ = false;
    bool open_ = false;
    int width_ = 0, height_ = 0;
    int pointerX_ = 0, pointerY_ = 0, wheel_ = 0, swipe_ = 0;
    ButtonTracker button_;
    KeyTracker keys_;
    std::vector<std::pair<int, InputEvent>> script_;  // kept sorted by frame
    std::size_t nextEvent_ = 0;
    std::vector<Device> devices_;
    int nextHandle_ = 1;
    void handOver(std::size_t count);
    std::vector<std::int32_t> audio_;   // the recording from sample audioBase_ on
    std::int64_t audioBase_ = 0;        // samples already handed to audioSink
    std::vector<Message> messages_;
    FolderWatch watch_;
};

}  // namespace display
