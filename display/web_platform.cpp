// The browser platform over the page's canvas, events and Web Audio.
//
// The functions named qv_page_* are the page's (display/web/library.js);
// the qv_web_* ones are exported to it. Everything runs on the page's one
// thread: the audio nodes' pulls and the input events arrive while the
// program waits in presentFrame, sleepMs or messageBox.
#include "display/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
// Provided by the page.
int qv_page_open(int width, int height);
void qv_page_present(const std::uint8_t* rgba, int width, int height);  // returns at the next animation frame
void qv_page_sleep(int ms);
double qv_page_clock();
void qv_page_close();
void qv_page_hide_pointer();
int qv_page_audio_open(int handle, int rate, char* errorText, int errorCapacity);
void qv_page_audio_resume(int handle);
void qv_page_audio_close(int handle);
double qv_page_audio_time();
void qv_page_message(const char* caption, const char* text);  // returns after OK
void qv_page_pacing(int reader);
}

namespace display {

namespace {

WebPlatform instance;

// The canvas takes bytes R, G, B, A; frames are words 0x00RRGGBB.
alignas(16) std::uint32_t canvasPixels[core::kScreenWords];

void toCanvas(const std::uint32_t* frame, std::uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = frame[i];
        out[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
}

// An open audio device: the request, and what the node has been given. A
// device closed with a fade-out keeps its slot until the node has played
// the fade: the node is then served the tail, never the callback.
struct AudioSlot {
    bool open = false;
    bool resumed = false;
    bool fading = false;
    std::int16_t tail[4096];
    int tailLength = 0, tailPlayed = 0;
    double closedAt = 0;
    AudioRequest request;
    std::int16_t block[16384];      // the callback's last block
    int blockUsed = 0, blockSize = 0;
    float out[16384];               // handed to the node
    std::int64_t delivered = 0;     // samples handed to the node
    std::int64_t anchorSample = 0;  // first sample of the newest node buffer
    double anchorTime = 0;          // when the node plays it
};
constexpr int kAudioSlots = 8;
constexpr int kMaxBlock = 16384;
AudioSlot audioSlots[kAudioSlots];

constexpr int kMaxFadeSamples = 4096;
constexpr double kFadeReleaseSeconds = 1.0;

// A device the program holds (open and not closed by it).
AudioSlot* slotFor(int handle) {
    if (handle < 1 || handle > kAudioSlots || !audioSlots[handle - 1].open || audioSlots[handle - 1].fading)
        return nullptr;
    return &audioSlots[handle - 1];
}

void releaseSlot(int handle) {
    AudioSlot& slot = audioSlots[handle - 1];
    // The node is gone once this returns: no pull reaches the slot again.
    qv_page_audio_close(handle);
    slot.open = false;
    slot.resumed = false;
    slot.fading = false;
    slot.request = AudioRequest{};
}

// Devices whose fade has been played (or that the page stopped pulling).
void reapFadedDevices(double now) {
    for (int i = 0; i < kAudioSlots; ++i)
        if (audioSlots[i].open && audioSlots[i].fading &&
            (audioSlots[i].tailPlayed >= audioSlots[i].tailLength || now - audioSlots[i].closedAt >= kFadeReleaseSeconds))
            releaseSlot(i + 1);
}

}  // namespace

WebPlatform& webPlatform() { return instance; }

double WebPlatform::clockSeconds() { return qv_page_clock(); }

void WebPlatform::sleepMs(int ms) {
    if (ms < 1) return;
    qv_page_sleep(ms);
}

bool WebPlatform::openWindow(const char*, int width, int height) {
    if (width != core::kScreenWidth || height != core::kScreenHeight || qv_page_open(width, height) == 0) return false;
    width_ = width;
    height_ = height;
    open_ = true;
    return true;
}

bool WebPlatform::presentFrame(const std::uint32_t* frame) {
    button_.newFrame();
    if (open_) {
        toCanvas(frame, canvasPixels, width_ * height_);
        qv_page_present(reinterpret_cast<const std::uint8_t*>(canvasPixels), width_, height_);
    } else {
        qv_page_sleep(1);
    }
    pumpInput();
    reapFadedDevices(clockSeconds());
    return true;
}

void WebPlatform::closeWindow() {
    if (!open_) return;
    open_ = false;
    qv_page_close();
}

void WebPlatform::hideSystemPointer() { qv_page_hide_pointer(); }

void WebPlatform::setReaderPacing(bool reader) { qv_page_pacing(reader ? 1 : 0); }

double WebPlatform::wheelNotches(double deltaY, int deltaMode) {
    if (!std::isfinite(deltaY)) return 0;
    switch (deltaMode) {
    case 0: return -deltaY / 100.0;  // CSS pixels, whatever the device pixel ratio
    case 1: return -deltaY / 3.0;    // lines
    case 2: return -deltaY;          // pages: a notch each
    default: return 0;
    }
}

void WebPlatform::queue(EventType type, int a, int b, double v, double t) {
    if (queueCount_ > 0) {
        // Moves between two frames: only the last position matters.
        Event& last = queue_[(queueHead_ + queueCount_ - 1) % kQueueSize];
        if (type == EventType::Move && last.type == EventType::Move) {
            last.a = a;
            last.b = b;
            return;
        }
    }
    if (queueCount_ == kQueueSize) return;  // input faster than any hand: the rest is dropped
    queue_[(queueHead_ + queueCount_) % kQueueSize] = Event{type, a, b, v, t};
    ++queueCount_;
}

void WebPlatform::pumpInput() {
    while (queueCount_ > 0) {
        const Event& e = queue_[queueHead_];
        const bool validKey = e.a >= 0 && e.a < static_cast<int>(Key::Count);
        switch (e.type) {
        case EventType::KeyDown:
            if (validKey) keys_.keyDown(static_cast<Key>(e.a));
            break;
        case EventType::KeyUp:
            if (validKey) keys_.keyUp(static_cast<Key>(e.a));
            break;
        case EventType::Move:
            pointerX_ = std::clamp(e.a, 0, std::max(width_ - 1, 0));
            pointerY_ = std::clamp(e.b, 0, std::max(height_ - 1, 0));
            break;
        case EventType::ButtonDown: button_.buttonDown(pointerX_, pointerY_); break;
        case EventType::ButtonUp: button_.buttonUp(); break;
        case EventType::Wheel: wheel_.scroll(e.v); break;
        case EventType::SwipeStart: swipe_.touch(e.t); break;
        case EventType::SwipeMove: swipe_.move(e.v, e.t); break;
        case EventType::SwipeEnd: swipe_.lift(e.t); break;
        case EventType::FocusLost:
            // Keys released while the page has no focus never reach us.
            keys_.releaseAll();
            break;
        }
        queueHead_ = (queueHead_ + 1) % kQueueSize;
        --queueCount_;
    }
    swipe_.advance(clockSeconds());
}

int WebPlatform::openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) {
    auto fail = [&](const char* text) {
        if (errorText != nullptr && errorCapacity > 0) {
            std::strncpy(errorText, text, errorCapacity - 1);
            errorText[errorCapacity - 1] = '\0';
        }
        return 0;
    };
    if (errorText != nullptr && errorCapacity > 0) errorText[0] = '\0';
    if (request.bufferSamples < 1 || request.bufferSamples > kMaxBlock) return fail("Unsupported audio buffer size");
    int free = -1;
    for (int i = 0; i < kAudioSlots; ++i)
        if (!audioSlots[i].open) {
            free = i;
            break;
        }
    if (free < 0) return fail("Too many audio devices open");
    const int handle = free + 1;
    char error[256] = {};
    if (qv_page_audio_open(handle, request.rate, error, sizeof error) == 0)
        return fail(error[0] != '\0' ? error : "Web Audio is not available");
    AudioSlot& slot = audioSlots[free];
    slot.open = true;
    slot.resumed = false;
    slot.fading = false;
    slot.request = request;
    slot.blockUsed = slot.blockSize = 0;
    slot.delivered = 0;
    slot.anchorSample = 0;
    slot.anchorTime = 0;
    return handle;
}

void WebPlatform::resumeAudio(int handle) {
    AudioSlot* slot = slotFor(handle);
    if (slot == nullptr || slot->resumed) return;
    slot->resumed = true;
    qv_page_audio_resume(handle);
}

void WebPlatform::closeAudio(int handle) {
    AudioSlot* slot = slotFor(handle);
    if (slot == nullptr) return;
    const int fade = std::min(slot->request.fadeOutSamples, kMaxFadeSamples);
    if (fade <= 0 || !slot->resumed || slot->request.callback == nullptr) {
        releaseSlot(handle);
        return;
    }
    // What the device would play next, pulled once and faded out; the
    // callback is not asked again.
    slot->request.callback(slot->request.user, slot->tail, fade);
    applyFadeOut(slot->tail, fade);
    slot->tailLength = fade;
    slot->tailPlayed = 0;
    slot->fading = true;
    slot->closedAt = clockSeconds();
    slot->request = AudioRequest{};
}

const float* WebPlatform::fillAudio(int handle, int samples, double playbackTime) {
    if (handle < 1 || handle > kAudioSlots || !audioSlots[handle - 1].open || samples < 0 || samples > kMaxBlock)
        return nullptr;
    AudioSlot* slot = &audioSlots[handle - 1];
    if (slot->fading) {
        for (int i = 0; i < samples; ++i)
            slot->out[i] = slot->tailPlayed < slot->tailLength
                               ? static_cast<float>(slot->tail[slot->tailPlayed++]) / 32768.0f
                               : 0.0f;
        return slot->out;
    }
    if (!slot->resumed || slot->request.callback == nullptr) {
        std::fill(slot->out, slot->out + samples, 0.0f);
        return slot->out;
    }
    // The callback is asked for blocks of the size it requested, as a
    // device would; the node takes them in its own size.
    for (int i = 0; i < samples; ++i) {
        if (slot->blockUsed == slot->blockSize) {
            slot->blockSize = slot->request.bufferSamples;
            slot->request.callback(slot->request.user, slot->block, slot->blockSize);
            slot->blockUsed = 0;
        }
        slot->out[i] = static_cast<float>(slot->block[slot->blockUsed++]) / 32768.0f;
    }
    slot->anchorSample = slot->delivered;
    slot->anchorTime = playbackTime;
    slot->delivered += samples;
    return slot->out;
}

std::int64_t WebPlatform::audioPlayedSamples(int handle) {
    AudioSlot* slot = slotFor(handle);
    if (slot == nullptr || !slot->resumed || slot->delivered == 0) return 0;
    const double since = (qv_page_audio_time() - slot->anchorTime) * slot->request.rate;
    const std::int64_t played = slot->anchorSample + static_cast<std::int64_t>(since);
    return std::clamp<std::int64_t>(played, 0, slot->delivered);
}

void WebPlatform::messageBox(const char* caption, const char* text) {
    qv_page_message(caption != nullptr ? caption : "", text != nullptr ? text : "");
}

bool WebPlatform::watchFolder(const char*, const char*, char*, std::size_t) {
    watching_ = true;
    folderChanged_ = false;
    return true;
}

bool WebPlatform::folderChanged() {
    const bool changed = folderChanged_;
    folderChanged_ = false;
    return changed;
}

}  // namespace display

using display::WebPlatform;
using display::instance;

extern "C" {
EMSCRIPTEN_KEEPALIVE void qv_web_key(int key, int down) {
    instance.queue(down != 0 ? WebPlatform::EventType::KeyDown : WebPlatform::EventType::KeyUp, key);
}
EMSCRIPTEN_KEEPALIVE void qv_web_pointer(int x, int y) { instance.queue(WebPlatform::EventType::Move, x, y); }
EMSCRIPTEN_KEEPALIVE void qv_web_button(int down) {
    instance.queue(down != 0 ? WebPlatform::EventType::ButtonDown : WebPlatform::EventType::ButtonUp);
}
EMSCRIPTEN_KEEPALIVE void qv_web_wheel(double deltaY, int deltaMode) {
    const double notches = WebPlatform::wheelNotches(deltaY, deltaMode);
    if (notches != 0) instance.queue(WebPlatform::EventType::Wheel, 0, 0, notches);
}
// A finger on the text: down, a move of pixels frame pixels (+ moves the
// text up), up; at the page clock's milliseconds.
EMSCRIPTEN_KEEPALIVE void qv_web_swipe(int phase, double pixels, double ms) {
    const WebPlatform::EventType type = phase == 0   ? WebPlatform::EventType::SwipeStart
                                        : phase == 1 ? WebPlatform::EventType::SwipeMove
                                                     : WebPlatform::EventType::SwipeEnd;
    instance.queue(type, 0, 0, pixels, ms / 1000.0);
}
EMSCRIPTEN_KEEPALIVE void qv_web_focus_lost() { instance.queue(WebPlatform::EventType::FocusLost); }
// The page has written the files anew (dropped again).
EMSCRIPTEN_KEEPALIVE void qv_web_folder_changed() { instance.noteFolderChanged(); }
EMSCRIPTEN_KEEPALIVE const float* qv_web_audio_fill(int handle, int samples, double playbackTime) {
    return instance.fillAudio(handle, samples, playbackTime);
}
}
