// The desktop platform over SDL2.
//
// Full screen is a borderless window over the desktop's current mode (no
// mode switch); Alt+Enter turns it into a window and back. In both the
// 800 x 600 frame is scaled to the largest size that keeps its 4:3 shape,
// centred, with black around it: by nearest pixel when that scale is a
// whole number, filtered otherwise (also below 1, down to the window's
// smallest size of 640 x 480). The frame is converted by our
// own converter into a streaming texture in the window's pixel format, so
// that 16- and 24-bit displays get their pixels from us; a format without a
// converter of ours gets 32-bit XRGB words that SDL converts.
//
// Frames are paced here (FramePacer): presentFrame never shows frames faster
// than the display refreshes (60 Hz when it does not say), and in the reader
// no faster than 60 a second, whether the renderer waits for the retrace or
// not. While the window does not have the focus it waits for events, a few
// times a second, instead of drawing.
#include "display/sdl_platform.h"

#include "packaging/window_icon.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace display {

namespace {

constexpr int kMaxFadeSamples = 4096;
// A closed device that is still fading out is released once its callback has
// run this many times after the tail: by then the tail has left SDL's own
// buffer. A device that never gets there is released after a second.
constexpr int kBlocksAfterFade = 2;
constexpr double kFadeReleaseSeconds = 1.0;
// Wake-ups a second, at most, while the window has no focus.
constexpr double kUnfocusedPeriod = 0.25;
// The step of that wait while a folder is watched.
constexpr double kWatchStep = 0.01;

// An open audio device and what its callback needs. Fixed slots: nothing is
// allocated while sound plays. A device closed with a fade-out keeps its
// slot until the fade has been played: its callback then serves the tail
// pulled at the close, then silence.
struct AudioSlot {
    SDL_AudioDeviceID id = 0;
    AudioRequest request;
    int deviceBufferSamples = 0;
    bool resumed = false;
    std::atomic<std::int64_t> delivered{0};
    bool fading = false;     // closed by the program; tail and silence only
    double closedAt = 0.0;
    int tailLength = 0, tailPlayed = 0;
    std::atomic<int> blocksAfterTail{0};
    std::int16_t tail[kMaxFadeSamples] = {};
};

constexpr int kAudioSlots = 8;
AudioSlot audioSlots[kAudioSlots];

// Runs on SDL's audio thread with the device locked.
void SDLCALL audioTrampoline(void* user, Uint8* stream, int len) {
    auto* slot = static_cast<AudioSlot*>(user);
    const int samples = len / 2;
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    if (slot->fading) {
        const int n = std::min(samples, slot->tailLength - slot->tailPlayed);
        if (n > 0) std::memcpy(out, slot->tail + slot->tailPlayed, static_cast<std::size_t>(n) * 2);
        slot->tailPlayed += std::max(n, 0);
        std::fill(out + std::max(n, 0), out + samples, std::int16_t{0});
        if (slot->tailPlayed >= slot->tailLength) slot->blocksAfterTail.fetch_add(1, std::memory_order_release);
    } else if (slot->request.callback != nullptr) {
        slot->request.callback(slot->request.user, out, samples);
    } else {
        std::memset(stream, 0, static_cast<std::size_t>(len));
    }
    slot->delivered.fetch_add(samples, std::memory_order_release);
}

AudioSlot* openSlot(int handle) {
    if (handle < 1 || handle > kAudioSlots) return nullptr;
    AudioSlot& slot = audioSlots[handle - 1];
    return slot.id != 0 && !slot.fading ? &slot : nullptr;
}

void releaseSlot(AudioSlot& slot) {
    // Returns once the device's callback has finished and cannot run again.
    SDL_CloseAudioDevice(slot.id);
    slot.id = 0;
    slot.fading = false;
    slot.resumed = false;
    slot.request = AudioRequest{};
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

// Alt+Enter (either Enter), once per press: full screen or a window.
bool altEnter(const SDL_KeyboardEvent& key) {
    return key.repeat == 0 && (key.keysym.mod & KMOD_ALT) != 0 &&
           (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER);
}

// Whole-number scales keep the pixels square and sharp; anything else is
// filtered so that the pixels do not come out in uneven widths.
bool wholeScale(int outputW, int outputH, int width, int height) {
    // The scale is min(outputW / width, outputH / height).
    if (static_cast<long>(outputW) * height <= static_cast<long>(outputH) * width) return outputW % width == 0;
    return outputH % height == 0;
}

// True when a graphics device's render node can be opened: without one,
// any OpenGL there is would be drawn by the processor, and SDL's software
// renderer is the cheaper choice; asking OpenGL would first load Mesa's
// rasteriser and its threads for nothing.
bool graphicsDevicePresent() {
    for (int n = 128; n < 192; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "/dev/dri/renderD%d", n);
        const int fd = open(path, O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

// True when the renderer is OpenGL drawn by the processor (Mesa's llvmpipe,
// softpipe or swrast), asked of the renderer's current GL context.
bool softwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) return false;
    return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
           std::strstr(name, "Software Rasterizer") != nullptr || std::strstr(name, "swrast") != nullptr;
}

}  // namespace

double wheelNotches(float preciseY, int y, bool flipped) {
    // SDL before 2.0.18 leaves preciseY at 0; so does a sideways scroll. A
    // float carries some seven digits: read to a millionth of a notch, so
    // that 25 steps of 0.04 make a whole notch, not a hair less.
    const double notches =
        preciseY != 0.0f ? std::nearbyint(static_cast<double>(preciseY) * 1e6) / 1e6 : static_cast<double>(y);
    return flipped ? -notches : notches;
}

void SdlPlatform::WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void SdlPlatform::RendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlPlatform::TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

// SIGINT, SIGTERM and SIGHUP are noted by the handler and acted on by the
// main thread at its next presentation, pause or message-box turn: there
// everything is closed as at the end of a run, then the signal is raised
// again with its default action, so the process ends as the signal says. A
// second signal before that ends it at once.
namespace {
volatile std::sig_atomic_t pendingSignal = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void noteSignal(int sig) {
    if (pendingSignal != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    pendingSignal = sig;
}
}  // namespace

SdlPlatform::SdlPlatform(SdlOptions options) : options_(options) {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : kEndingSignals) sigaction(sig, &action, nullptr);
}

void SdlPlatform::endOnSignal() {
    const int sig = pendingSignal;
    if (sig == 0) return;
    shutdown();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    std::_Exit(128 + sig);  // the default action ends the process; this is never reached
}

SdlPlatform::~SdlPlatform() { shutdown(); }

void SdlPlatform::shutdown() {
    for (AudioSlot& slot : audioSlots)
        if (slot.id != 0) releaseSlot(slot);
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
    endOnSignal();
    // In slices, so that a signal is not kept waiting by a long pause.
    for (int left = ms; left >= 1; left -= 20) {
        SDL_Delay(static_cast<Uint32>(std::min(left, 20)));
        endOnSignal();
    }
}

// Keeps SDL's reason, after what failed (when given), and lets go of
// everything acquired so far.
bool SdlPlatform::failWindow(const char* what) {
    const char* why = SDL_GetError();
    if (why == nullptr) why = "";
    std::snprintf(windowError_, sizeof windowError_, "%s%s%s", what, (what[0] != '\0' && why[0] != '\0') ? ": " : "",
                  why);
    closeWindow();
    return false;
}

bool SdlPlatform::openWindow(const char* title, int width, int height) {
    windowError_[0] = '\0';
    width_ = width;
    height_ = height;
    // The window surface would otherwise report 32 bits on a 16-bit server.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Signals end the process as usual; only the window's close request is ours.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's class, which the desktop entry names (StartupWMClass),
    // whatever the program file is called; SDL reads it when it makes the window.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    // Without a Wayland session the Wayland probe only complains on stderr.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
        return failWindow(noDisplay ? "DISPLAY is not set" : "");
    }
    videoStarted_ = true;
    {
        // The offscreen and dummy drivers show nothing to anybody: without a
        // request for them by name they count as "no display".
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const bool invisible =
            driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
        if (invisible && !(driver != nullptr && asked != nullptr && std::strstr(asked, driver) != nullptr)) {
            SDL_SetError("only the '%s' video driver is available", driver != nullptr ? driver : "none");
            return failWindow("");
        }
    }

    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return failWindow("no display mode");
    fullScreen_ = !options_.windowed;
    windowWidth_ = width;
    windowHeight_ = height;
    if (fullScreen_) {
        window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.w, desktop.h,
                                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE));
    } else {
        window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE));
    }
    if (!window_) return failWindow("no window");
    setWindowIcon();

    Uint32 format = SDL_GetWindowPixelFormat(window_.get());
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    converter_ = nullptr;
    if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a) == SDL_TRUE) {
        // A 15-bit display reports 16 bits per pixel.
        converter_ = chooseConverter(bits == 15 ? 16 : bits, r, g, b);
    }
    if (converter_ == nullptr) {
        // Deep colour, palettes and layouts of their own: SDL converts.
        format = SDL_PIXELFORMAT_RGB888;
        converter_ = convertXrgb8888;
    }

    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    // OpenGL drawn by the processor costs more than SDL's own software
    // renderer for one texture a frame (measured under Xvfb): without a
    // graphics device the software renderer is taken at once; with one, a
    // renderer that turns out to be drawn by the processor (an X server
    // without direct rendering) is replaced by it.
    const bool ourChoice = SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr;
    if (ourChoice && !graphicsDevicePresent()) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    } else {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
        if (renderer_ && ourChoice && softwareOpenGl(renderer_.get())) {
            renderer_.reset();
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) return failWindow("no renderer");
    // After the renderer: an OpenGL one makes the window anew, without it.
    SDL_SetWindowMinimumSize(window_.get(), kMinimumWindowWidth, kMinimumWindowHeight);
    // Letterboxed; pointer positions arrive in frame pixels.
    SDL_RenderSetLogicalSize(renderer_.get(), width, height);
    texture_.reset(SDL_CreateTexture(renderer_.get(), format, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_) return failWindow("no texture");
    chooseScaleMode();
    SDL_DisableScreenSaver();
    SDL_RaiseWindow(window_.get());
    // The window is created in front and takes the input, as an application
    // that has just been activated.
    active_ = true;
    readRefreshRate();
    return true;
}

// The icon a taskbar and a window switcher show (the window's class, which
// the desktop entry names, is the program's name).
void SdlPlatform::setWindowIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(windowIcon), windowIconSize,
                                                           windowIconSize, 24, windowIconSize * 3,
                                                           SDL_PIXELFORMAT_RGB24);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_.get(), icon);
    SDL_FreeSurface(icon);
}

// The refresh rate of the display the window is on (it may move to another).
void SdlPlatform::readRefreshRate() {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0) pacer_.setRefresh(mode.refresh_rate);
    pacer_.restart();
}

void SdlPlatform::setFrameLoop(FrameLoop loop) {
    pacer_.setLimit(loop == FrameLoop::Reader ? 1.0 / kReaderFramesPerSecond : 0.0);
}

// Full screen over the desktop's mode, or a window of the size it had last
// (800 x 600 at first), centred on its display.
void SdlPlatform::toggleFullScreen() {
    if (!window_) return;
    if (fullScreen_) {
        if (SDL_SetWindowFullscreen(window_.get(), 0) != 0) return;
        SDL_SetWindowSize(window_.get(), windowWidth_, windowHeight_);
        SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        // Leaving full screen drops the window manager's size hints.
        SDL_SetWindowMinimumSize(window_.get(), kMinimumWindowWidth, kMinimumWindowHeight);
        fullScreen_ = false;
    } else {
        SDL_GetWindowSize(window_.get(), &windowWidth_, &windowHeight_);
        if (SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
        fullScreen_ = true;
    }
    chooseScaleMode();
    pacer_.restart();
}

void SdlPlatform::chooseScaleMode() {
    if (!renderer_ || !texture_) return;
    int w = width_, h = height_;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    const bool whole = wholeScale(w, h, width_, height_);
    SDL_SetTextureScaleMode(texture_.get(), whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void SdlPlatform::handleEvent(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
    case SDL_KEYDOWN: {
        Key k;
        if (e.key.repeat == 0 && keyFromSdl(e.key.keysym.sym, k)) keys_.keyDown(k);
        if (altEnter(e.key)) toggleFullScreen();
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
        if (e.button.button == SDL_BUTTON_LEFT) {
            pointerX_ = std::clamp(e.button.x, 0, width_ - 1);
            pointerY_ = std::clamp(e.button.y, 0, height_ - 1);
            button_.buttonDown(pointerX_, pointerY_);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) button_.buttonUp();
        break;
    case SDL_MOUSEWHEEL:
        // By distance: a whole notch of it is one wheel message.
        wheel_.scroll(wheelNotches(e.wheel.preciseY, e.wheel.y, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED));
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            active_ = true;
            pacer_.restart();
        } else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
            readRefreshRate();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            active_ = false;
            // Keys released while another window has the focus never
            // reach us; forget the held ones.
            keys_.releaseAll();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            chooseScaleMode();
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE && !fullScreen_) {
            // A window's close button and Alt+F4 end the program; full
            // screen ignores them.
            closeRequested_ = true;
        }
        break;
    case SDL_QUIT:
        if (!fullScreen_) closeRequested_ = true;
        break;
    default:
        break;
    }
}

void SdlPlatform::pumpMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) handleEvent(&e);
}

// Sleeps until the pacer's slot; never early.
void SdlPlatform::waitForSlot() {
    for (double wait = pacer_.waitBefore(clockSeconds()); wait > 0.0; wait = pacer_.waitBefore(clockSeconds()))
        SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000.0)));
}

bool SdlPlatform::presentFrame(const std::uint32_t* frame) {
    endOnSignal();
    button_.newFrame();
    pumpMessages();
    reapFadedDevices();
    if (!texture_) return !closeRequested_;
    // The first frame after a change in the watched folder shows at once.
    const bool showAtOnce = changeToShow_;
    changeToShow_ = false;
    if (!active_ && !showAtOnce) {
        // Nothing to draw for anybody: wait for messages, a few times a
        // second; while a folder is watched, in short steps that end once a
        // change in it has settled, so that the preview shows it at once.
        const double until = clockSeconds() + kUnfocusedPeriod;
        while (!active_ && !closeRequested_) {
            const double left = until - clockSeconds();
            if (left <= 0) break;
            // Woken once a change: till the program asks for it (the reader
            // does between its frames; the intro and the wipes do not), the
            // waits go on as before instead of ending at once.
            if (watch_.watching() && !wokeForChange_ && watch_.settled(clockSeconds())) {
                wokeForChange_ = true;
                break;
            }
            const double step = watch_.watching() ? std::min(left, kWatchStep) : left;
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(step * 1000.0))) != 0) {
                handleEvent(&e);
                pumpMessages();
            }
            endOnSignal();
        }
        // A window on the desktop still shows its pictures, at that rate.
        if (!active_ && fullScreen_) return !closeRequested_;
    }
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), nullptr, &target, &pitch) != 0) return !closeRequested_;
    auto* rows = static_cast<std::uint8_t*>(target);
    for (int r = 0; r < height_; ++r)
        converter_(frame + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_),
                   rows + static_cast<std::ptrdiff_t>(r) * pitch, width_);
    SDL_UnlockTexture(texture_.get());
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    if (active_) waitForSlot();
    SDL_RenderPresent(renderer_.get());
    if (active_) pacer_.presented(clockSeconds());
    else pacer_.restart();
    return !closeRequested_;
}

bool SdlPlatform::watchFolder(const char* path, const char* suffix, char* errorText, std::size_t errorCapacity) {
    return watch_.start(path, suffix, errorText, errorCapacity);
}

bool SdlPlatform::folderChanged() {
    if (!watch_.changed(clockSeconds())) return false;
    changeToShow_ = true;
    wokeForChange_ = false;
    return true;
}

void SdlPlatform::closeWindow() {
    texture_.reset();
    renderer_.reset();
    if (window_) {
        window_.reset();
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
int SdlPlatform::leftButton() { return button_.query(); }
int SdlPlatform::pressX() { return button_.pressX(pointerX_); }
int SdlPlatform::pressY() { return button_.pressY(pointerY_); }
int SdlPlatform::wheelCount() { return wheel_.count; }
std::uint16_t SdlPlatform::keyState(Key key) { return keys_.query(key); }
void SdlPlatform::forgetPresses() {
    keys_.forgetPresses();
    button_.forgetPresses();
}

int SdlPlatform::openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) {
    auto fail = [&](const char* text) {
        if (errorText != nullptr && errorCapacity > 0) std::snprintf(errorText, errorCapacity, "%s", text);
        // One line for whoever started us from a terminal, beside the box.
        if (!audioErrorShown_) {
            std::fprintf(stderr, "quorveline: no sound device: %s\n", text);
            audioErrorShown_ = true;
        }
        return 0;
    };
    if (errorText != nullptr && errorCapacity > 0) errorText[0] = '\0';
    if (!audioStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
        audioStarted_ = true;
    }
    reapFadedDevices();
    int free = -1;
    for (int i = 0; i < kAudioSlots; ++i)
        if (audioSlots[i].id == 0) {
            free = i;
            break;
        }
    // Quick tune switches can leave several devices fading: cut the oldest
    // fade short rather than refuse a new device.
    if (free < 0) {
        for (int i = 0; i < kAudioSlots; ++i)
            if (audioSlots[i].fading && (free < 0 || audioSlots[i].closedAt < audioSlots[free].closedAt)) free = i;
        if (free >= 0) releaseSlot(audioSlots[free]);
    }
    if (free < 0) return fail("Too many audio devices open");
    AudioSlot& slot = audioSlots[free];
    slot.request = request;
    slot.delivered.store(0);
    slot.fading = false;
    slot.resumed = false;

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
    AudioSlot* slot = openSlot(handle);
    if (slot == nullptr) return;
    slot->resumed = true;
    SDL_PauseAudioDevice(slot->id, 0);
}

void SdlPlatform::closeAudio(int handle) {
    AudioSlot* slot = openSlot(handle);
    if (slot == nullptr) return;
    const int fade = std::min(slot->request.fadeOutSamples, kMaxFadeSamples);
    if (fade <= 0 || !slot->resumed) {
        releaseSlot(*slot);
        return;
    }
    // With the device locked its callback is not running: pull the samples
    // it would play next, once, and leave the device only their fade-out.
    SDL_LockAudioDevice(slot->id);
    slot->request.callback(slot->request.user, slot->tail, fade);
    applyFadeOut(slot->tail, fade);
    slot->tailLength = fade;
    slot->tailPlayed = 0;
    slot->blocksAfterTail.store(0, std::memory_order_relaxed);
    slot->fading = true;
    slot->closedAt = clockSeconds();
    slot->request = AudioRequest{};
    SDL_UnlockAudioDevice(slot->id);
}

void SdlPlatform::reapFadedDevices() {
    for (AudioSlot& slot : audioSlots)
        if (slot.id != 0 && slot.fading &&
            (slot.blocksAfterTail.load(std::memory_order_acquire) > kBlocksAfterFade ||
             clockSeconds() - slot.closedAt >= kFadeReleaseSeconds))
            releaseSlot(slot);
}

std::int64_t SdlPlatform::audioPlayedSamples(int handle) {
    const AudioSlot* slot = openSlot(handle);
    if (slot == nullptr) return 0;
    const std::int64_t played = slot->delivered.load(std::memory_order_acquire) - slot->deviceBufferSamples;
    return played < 0 ? 0 : played;
}

bool closesMessageBox(int sdlKey) {
    return sdlKey == SDLK_RETURN || sdlKey == SDLK_KP_ENTER || sdlKey == SDLK_SPACE || sdlKey == SDLK_ESCAPE;
}

void SdlPlatform::messageBox(const char* caption, const char* text) {
    if (!showMessageBox(caption, text)) std::fprintf(stderr, "%s: %s\n", caption, text);
}

// The box is drawn over the last presented frame, which stays in its
// texture, and the window goes on being presented at the display's rate
// until Return, Space, Escape or a click on OK closes it. Keys and clicks
// made while it is up are its own: none of them reaches the program, only
// the release of what was held before. The system pointer shows meanwhile.
bool SdlPlatform::showMessageBox(const char* caption, const char* text) {
    if (!window_ || !renderer_ || !texture_) return false;
    DrawnMessageBox box;
    box.layOut(caption, text, width_, height_);
    const BoxRect& r = box.box();
    std::unique_ptr<SDL_Texture, TextureDeleter> picture(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, r.w, r.h));
    if (!picture) return false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
    const SDL_Rect where{r.x, r.y, r.w, r.h};
    const int cursorWas = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    const double limitWas = pacer_.limitPeriod;
    pacer_.setLimit(0.0);
    bool done = false, pressedOnOk = false;
    int drawn = -1;  // the state of OK the picture shows
    while (!done) {
        endOnSignal();
        SDL_Event e;
        int waitMs = active_ ? 0 : static_cast<int>(kUnfocusedPeriod * 1000.0);
        while (!done && (waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) : SDL_PollEvent(&e)) != 0) {
            waitMs = 0;
            switch (e.type) {
            case SDL_KEYDOWN:
                if (altEnter(e.key)) toggleFullScreen();
                else if (e.key.repeat == 0 && closesMessageBox(e.key.keysym.sym)) done = true;
                break;
            case SDL_MOUSEWHEEL:
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) pressedOnOk = box.ok().contains(e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    done = pressedOnOk && box.ok().contains(e.button.x, e.button.y);
                    pressedOnOk = false;
                    button_.buttonUp();
                }
                break;
            default:
                // Key releases, moves, the window's own events, the close command.
                handleEvent(&e);
                break;
            }
        }
        if (done || !window_ || closeRequested_) break;
        if (!active_ && fullScreen_) continue;
        const int hot = box.ok().contains(pointerX_, pointerY_) ? 1 : 0;
        if (hot != drawn) {
            box.draw(pixels.data(), hot == 1);
            SDL_UpdateTexture(picture.get(), nullptr, pixels.data(), r.w * 4);
            drawn = hot;
        }
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        SDL_RenderCopy(renderer_.get(), picture.get(), nullptr, &where);
        waitForSlot();
        SDL_RenderPresent(renderer_.get());
        pacer_.presented(clockSeconds());
    }
    SDL_ShowCursor(cursorWas);
    pacer_.setLimit(limitWas);
    return true;
}

}  // namespace display
