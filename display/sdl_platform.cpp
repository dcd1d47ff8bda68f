// First cut: a platform that has no display. Replaced by the SDL2 window.
#include "display/sdl_platform.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

SdlPlatform::SdlPlatform() = default;
SdlPlatform::~SdlPlatform() { shutdown(); }
void SdlPlatform::shutdown() {}
double SdlPlatform::clockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
void SdlPlatform::sleepMs(int ms) {
    if (ms >= 1) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
bool SdlPlatform::openWindow(const char*, int, int) { return false; }
bool SdlPlatform::presentFrame(const std::uint32_t*) { return true; }
void SdlPlatform::closeWindow() {}
void SdlPlatform::hideSystemPointer() {}
int SdlPlatform::pointerX() { return pointerX_; }
int SdlPlatform::pointerY() { return pointerY_; }
int SdlPlatform::leftButton() { return button_; }
int SdlPlatform::wheelCount() { return wheel_; }
std::uint16_t SdlPlatform::keyState(Key key) { return keys_.query(key); }
int SdlPlatform::openAudio(const AudioRequest&, char* errorText, std::size_t cap) {
    if (errorText && cap) std::snprintf(errorText, cap, "no audio device");
    return 0;
}
void SdlPlatform::resumeAudio(int) {}
void SdlPlatform::closeAudio(int) {}
std::int64_t SdlPlatform::audioPlayedSamples(int) { return 0; }
void SdlPlatform::messageBox(const char* caption, const char* text) { std::fprintf(stderr, "%s: %s\n", caption, text); }
void SdlPlatform::pumpMessages() {}
