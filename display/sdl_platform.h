// The desktop platform: SDL2 for the window, input, audio devices and the
// message box.
#pragma once

#include <atomic>
#include <cstdint>

#include "display/converters.h"
#include "display/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    // Releases everything SDL holds; safe to call twice.
    void shutdown();

    double clockSeconds() override;
    void sleepMs(int ms) override;
    bool openWindow(const char* title, int width, int height) override;
    bool presentFrame(const std::uint32_t* frame) override;
    void closeWindow() override;
    void hideSystemPointer() override;
    int pointerX() override;
    int pointerY() override;
    int leftButton() override;
    int wheelCount() override;
    std::uint16_t keyState(Key key) override;
    int openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) override;
    void resumeAudio(int handle) override;
    void closeAudio(int handle) override;
    std::int64_t audioPlayedSamples(int handle) override;
    void messageBox(const char* caption, const char* text) override;

private:
    void pumpMessages();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    PixelConverter converter_ = nullptr;
    int width_ = 0, height_ = 0;
    bool active_ = false;
    bool videoStarted_ = false;
    bool audioStarted_ = false;
    int pointerX_ = 0, pointerY_ = 0, button_ = 0, wheel_ = 0;
    KeyTracker keys_;
};
