// The desktop platform: SDL2 for the window, input, audio devices and the
// message box. Only this file's implementation sees SDL.
#pragma once

#include <cstdint>
#include <memory>

#include "display/converters.h"
#include "display/folder_watch.h"
#include "display/frame_pacer.h"
#include "display/input_trackers.h"
#include "display/message_box.h"
#include "display/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace display {

// How the desktop shows the magazine at the start; Alt+Enter switches
// between the two at any time.
struct SdlOptions {
    // false: full screen over the desktop's mode, close requests ignored.
    // true: an 800 x 600 resizable window (640 x 480 at the least) whose
    // close button and Alt+F4 end the program with status 0 (presentFrame
    // asks for the end).
    bool windowed = false;
};
constexpr int kMinimumWindowWidth = 640, kMinimumWindowHeight = 480;
// The window's class (X11's WM_CLASS, Wayland's app id).
constexpr const char* kWindowClass = "quorveline";

// Notches of wheel distance in one SDL wheel event: its precise vertical
// amount (whole notches from a mouse, fractions from a touchpad), or its
// whole one where SDL gives no precise one; turned round where the user has
// natural scrolling, so positive is always up the text. A sideways scroll
// has none.
double wheelNotches(float preciseY, int y, bool flipped);
// The keys that close the drawn message box (SDL key codes): Return, the
// keypad's Enter, Space and Escape.
bool closesMessageBox(int sdlKey);

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(SdlOptions options = {});
    ~SdlPlatform() override;
    // Releases everything SDL holds; safe to call twice.
    void shutdown();
    // Why the last openWindow failed, in SDL's words ("" when it did not).
    const char* windowError() const { return windowError_; }

    double clockSeconds() override;
    void sleepMs(int ms) override;
    bool openWindow(const char* title, int width, int height) override;
    bool presentFrame(const std::uint32_t* frame) override;
    void closeWindow() override;
    void hideSystemPointer() override;
    void setFrameLoop(FrameLoop loop) override;
    int pointerX() override;
    int pointerY() override;
    int leftButton() override;
    int pressX() override;
    int pressY() override;
    int wheelCount() override;
    std::uint16_t keyState(Key key) override;
    void forgetPresses() override;
    int openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) override;
    void resumeAudio(int handle) override;
    void closeAudio(int handle) override;
    std::int64_t audioPlayedSamples(int handle) override;
    void messageBox(const char* caption, const char* text) override;
    bool watchFolder(const char* path, const char* suffix, char* errorText, std::size_t errorCapacity) override;
    bool folderChanged() override;

private:
    struct WindowDeleter { void operator()(SDL_Window* w) const; };
    struct RendererDeleter { void operator()(SDL_Renderer* r) const; };
    struct TextureDeleter { void operator()(SDL_Texture* t) const; };

    bool failWindow(const char* what);
    void pumpMessages();
    void handleEvent(const void* event);
    void waitForSlot();
    void readRefreshRate();
    void setWindowIcon();
    void chooseScaleMode();
    void toggleFullScreen();
    void reapFadedDevices();
    void endOnSignal();
    bool showMessageBox(const char* caption, const char* text);

    SdlOptions options_;
    // Declared in the order they are made, so they go in reverse.
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    PixelConverter converter_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fullScreen_ = false;
    int windowWidth_ = 800, windowHeight_ = 600;  // the window's size when full screen is left
    bool active_ = false;
    bool videoStarted_ = false;
    bool audioStarted_ = false;
    bool audioErrorShown_ = false;
    bool closeRequested_ = false;  // a window's close command came
    FramePacer pacer_;
    char windowError_[256] = {};
    int pointerX_ = 0, pointerY_ = 0;
    ButtonTracker button_;
    KeyTracker keys_;
    WheelTracker wheel_;
    FolderWatch watch_;
    bool changeToShow_ = false;  // a change was reported: the next frame shows without waiting
    bool wokeForChange_ = false;  // an unfocused wait ended for a change nobody has asked for yet
};

}  // namespace display
