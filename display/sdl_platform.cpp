// The desktop platform over SDL2.
//
// Full screen is a borderless window over the desktop's current mode (no
// mode switch); the 800 x 600 frame is scaled to the largest size that keeps
// its 4:3 shape, centred, with black around it. The frame is converted by
// our own converter into a streaming texture in the window's native pixel
// format, so that 16- and 24-bit displays get their pixels from us.
#include "display/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An open audio device and what its callback needs. Fixed slots: nothing is
// allocated while sound plays.
struct AudioSlot {
    SDL_AudioDeviceID id = 0;
    AudioRequest request;
    int deviceBufferSamples = 0;
    std::atomic<std::int64_t> delivered{0};
};

constexpr int kAudioSlots = 8;
AudioSlot audioSlots[kAudioSlots];

void SDLCALL audioTrampoline(void* user, Uint8* stream, int len) {
    auto* slot = static_cast<AudioSlot*>(user);
    const int samples = len / 2;
    if (slot->request.callback != nullptr) {
        slot->request.callback(slot->request.user, reinterpret_cast<std::int16_t*>(stream), samples);
    } else {
        std::memset(stream, 0, static_cast<std::size_t>(len));
    }
    slot->delivered.fetch_add(samples, std::memory_order_release);
}

bool keyFromSdl(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_F1: key = Key::F1; return true;
    case SDLK_F2: key = Key::F2; return true;
    case SDLK_F3: key = Key::F3; return true;
    case SDLK_F4: key = Key::F4; return true;
    case SDLK_F5: key = Key::F5; return true;
    case SDLK_F6: key = Key::F6; return true;
    case SDLK_F7: key = Key::F7; return true;
    case SDLK_F8: key = Key::F8; return true;
    case SDLK_F9: key = Key::F9; return true;
    case SDLK_F10: key = Key::F10; return true;
    case SDLK_F11: key = Key::F11; return true;
    case SDLK_F12: key = Key::F12; return true;
    case SDLK_PAGEUP: key = Key::PageUp; return true;
    case SDLK_PAGEDOWN: key = Key::PageDown; return true;
    case SDLK_HOME: key = Key::Home; return true;
    case SDLK_END: key = Key::End; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    default: return false;
    }
}

// The offscreen and dummy drivers show nothing to anybody: without a
// request for them by name they count as "no display".
bool videoDriverUsable() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked != nullptr && std::strstr(asked, driver) != nullptr;
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() { shutdown(); }

void SdlPlatform::shutdown() {
    for (int i = 0; i < kAudioSlots; ++i)
        if (audioSlots[i].id != 0) closeAudio(i + 1);
    closeWindow();
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
    }
    SDL_Quit();
}

double SdlPlatform::clockSeconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void SdlPlatform::sleepMs(int ms) {
    if (ms >= 1) SDL_Delay(static_cast<Uint32>(ms));
}

bool SdlPlatform::openWindow(const char* title, int width, int height) {
    width_ = width;
    height_ = height;
    // The window surface would otherwise report 32 bits on a 16-bit server.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Signals end the process as usual; only the window's close request is ignored.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a Wayland session the Wayland probe only complains on stderr.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    videoStarted_ = true;
    if (!videoDriverUsable()) {
        closeWindow();
        return false;
    }

    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        closeWindow();
        return false;
    }
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.w, desktop.h,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    if (window_ == nullptr) {
        closeWindow();
        return false;
    }

    const Uint32 format = SDL_GetWindowPixelFormat(window_);
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a) != SDL_TRUE) {
        closeWindow();
        return false;
    }
    // A 15-bit display reports 16 bits per pixel.
    if (bits == 15) bits = 16;
    converter_ = chooseConverter(bits, r, g, b);
    if (converter_ == nullptr) {
        closeWindow();
        return false;
    }

    // Whole-number scales keep the pixels square and sharp; anything else is
    // filtered so that the pixels do not come out in uneven widths.
    int drawableW = desktop.w, drawableH = desktop.h;
    SDL_GetWindowSize(window_, &drawableW, &drawableH);
    const bool wholeScale = drawableW * height == drawableH * width && drawableW % width == 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, wholeScale ? "nearest" : "linear");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        closeWindow();
        return false;
    }
    // Letterboxed to the largest 4:3 area; pointer positions arrive in frame pixels.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) {
        closeWindow();
        return false;
    }
    SDL_DisableScreenSaver();
    SDL_RaiseWindow(window_);
    // The window is created in front and takes the input, as an application
    // that has just been activated.
    active_ = true;
    return true;
}

void SdlPlatform::pumpMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_KEYDOWN: {
            Key k;
            if (keyFromSdl(e.key.keysym.sym, k)) keys_.keyDown(k);
            break;
        }
        case SDL_KEYUP: {
            Key k;
            if (keyFromSdl(e.key.keysym.sym, k)) keys_.keyUp(k);
            break;
        }
        case SDL_MOUSEMOTION:
            pointerX_ = std::clamp(e.motion.x, 0, width_ - 1);
            pointerY_ = std::clamp(e.motion.y, 0, height_ - 1);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) button_ = 1;
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) button_ = 0;
            break;
        case SDL_MOUSEWHEEL: {
            // One message counts one step, whatever its size; a purely
            // sideways scroll is no wheel message.
            int dy = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            if (dy == 0 && e.wheel.x != 0) break;
            wheel_ += dy < 0 ? -1 : 1;
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) active_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                active_ = false;
                // Keys released while another window has the focus never
                // reach us; forget the held ones.
                keys_.releaseAll();
            }
            break;
        default:
            // The close request (window button, Alt+F4) does nothing.
            break;
        }
    }
}

bool SdlPlatform::presentFrame(const std::uint32_t* frame) {
    pumpMessages();
    if (!active_ || texture_ == nullptr) return true;
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0) return false;
    auto* rows = static_cast<std::uint8_t*>(target);
    for (int r = 0; r < height_; ++r)
        converter_(frame + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_), rows + static_cast<std::ptrdiff_t>(r) * pitch,
                   width_);
    SDL_UnlockTexture(texture_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlPlatform::closeWindow() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_EnableScreenSaver();
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
    }
    active_ = false;
}

void SdlPlatform::hideSystemPointer() { SDL_ShowCursor(SDL_DISABLE); }

int SdlPlatform::pointerX() { return pointerX_; }
int SdlPlatform::pointerY() { return pointerY_; }
int SdlPlatform::leftButton() { return button_; }
int SdlPlatform::wheelCount() { return wheel_; }
std::uint16_t SdlPlatform::keyState(Key key) { return keys_.query(key); }

int SdlPlatform::openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) {
    auto fail = [&](const char* text) {
        if (errorText != nullptr && errorCapacity > 0) std::snprintf(errorText, errorCapacity, "%s", text);
        return 0;
    };
    if (errorText != nullptr && errorCapacity > 0) errorText[0] = '\0';
    if (!audioStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
        audioStarted_ = true;
    }
    int free = -1;
    for (int i = 0; i < kAudioSlots; ++i)
        if (audioSlots[i].id == 0) {
            free = i;
            break;
        }
    if (free < 0) return fail("Too many audio devices open");
    AudioSlot& slot = audioSlots[free];
    slot.request = request;
    slot.delivered.store(0);

    SDL_AudioSpec want{};
    want.freq = request.rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(std::clamp(request.bufferSamples, 64, 65535));
    want.callback = audioTrampoline;
    want.userdata = &slot;
    SDL_AudioSpec have{};
    // Opened paused: nothing is heard before resumeAudio.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return fail(SDL_GetError());
    slot.id = id;
    slot.deviceBufferSamples = have.samples;
    return free + 1;
}

void SdlPlatform::resumeAudio(int handle) {
    if (handle < 1 || handle > kAudioSlots || audioSlots[handle - 1].id == 0) return;
    SDL_PauseAudioDevice(audioSlots[handle - 1].id, 0);
}

void SdlPlatform::closeAudio(int handle) {
    if (handle < 1 || handle > kAudioSlots || audioSlots[handle - 1].id == 0) return;
    AudioSlot& slot = audioSlots[handle - 1];
    // Returns once the device's callback has finished and cannot run again.
    SDL_CloseAudioDevice(slot.id);
    slot.id = 0;
    slot.request = AudioRequest{};
}

std::int64_t SdlPlatform::audioPlayedSamples(int handle) {
    if (handle < 1 || handle > kAudioSlots || audioSlots[handle - 1].id == 0) return 0;
    const AudioSlot& slot = audioSlots[handle - 1];
    const std::int64_t played = slot.delivered.load(std::memory_order_acquire) - slot.deviceBufferSamples;
    return played < 0 ? 0 : played;
}

void SdlPlatform::messageBox(const char* caption, const char* text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", caption, text);
}
