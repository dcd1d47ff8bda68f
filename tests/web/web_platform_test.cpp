// The browser platform's own logic, under Node: the input pump with its
// press latch, and the audio devices' pulls, with the page stubbed out.
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "display/web_platform.h"

namespace {
int failures = 0;
#define CHECK_EQ(a, b)                                                                                      \
    do {                                                                                                    \
        const long long va = static_cast<long long>(a), vb = static_cast<long long>(b);                     \
        if (va != vb) {                                                                                     \
            std::printf("%s:%d: %s is %lld, expected %lld\n", __FILE__, __LINE__, #a, va, vb);              \
            ++failures;                                                                                     \
        }                                                                                                   \
    } while (0)

double audioTime = 0;
double pageClock = 0;
int audioOpens = 0;
bool audioRefused = false;
}  // namespace

// The page, stubbed.
extern "C" {
int qv_page_open(int, int) { return 1; }
void qv_page_present(const std::uint8_t*, int, int) {}
void qv_page_sleep(int) {}
double qv_page_clock() { return pageClock; }
void qv_page_close() {}
void qv_page_hide_pointer() {}
int qv_page_audio_open(int, int, char* errorText, int capacity) {
    if (audioRefused) {
        std::snprintf(errorText, static_cast<std::size_t>(capacity), "refused by the page");
        return 0;
    }
    ++audioOpens;
    return 1;
}
void qv_page_audio_resume(int) {}
void qv_page_audio_close(int) {}
double qv_page_audio_time() { return audioTime; }
void qv_page_message(const char*, const char*) {}
void qv_page_pacing(int) {}
}

using namespace display;

namespace {
using E = WebPlatform::EventType;
constexpr int kEscape = static_cast<int>(Key::Escape);
constexpr int kF5 = static_cast<int>(Key::F5);

void frame(WebPlatform& p) {
    static std::uint32_t pixels[800 * 600];
    p.presentFrame(pixels);
}

// Presses and clicks between two frames: each is seen by one frame.
void testLatch() {
    WebPlatform p;
    p.openWindow("t", 800, 600);
    // Down and up before one frame: that frame sees a press (already up
    // again), the next one nothing.
    p.queue(E::KeyDown, kEscape);
    p.queue(E::KeyUp, kEscape);
    frame(p);
    const std::uint16_t tap = p.keyState(Key::Escape);
    CHECK_EQ(tap, kKeyPressedSinceQuery);
    CHECK_EQ(isFreshPress(tap), 1);
    frame(p);
    CHECK_EQ(p.keyState(Key::Escape), 0);

    // Two taps before one frame count once.
    for (int i = 0; i < 2; ++i) {
        p.queue(E::KeyDown, kF5);
        p.queue(E::KeyUp, kF5);
    }
    frame(p);
    CHECK_EQ(isFreshPress(p.keyState(Key::F5)), 1);
    frame(p);
    CHECK_EQ(p.keyState(Key::F5), 0);

    // A click between two frames: the button reads 1 for one frame, however
    // often that frame asks, then 0.
    p.queue(E::Move, 80, 74);
    p.queue(E::ButtonDown);
    p.queue(E::ButtonUp);
    frame(p);
    CHECK_EQ(p.leftButton(), 1);
    CHECK_EQ(p.leftButton(), 1);
    CHECK_EQ(p.pointerX(), 80);
    CHECK_EQ(p.pointerY(), 74);
    frame(p);
    CHECK_EQ(p.leftButton(), 0);
    // Held across frames, the button reads 1 until released.
    p.queue(E::ButtonDown);
    frame(p);
    CHECK_EQ(p.leftButton(), 1);
    frame(p);
    CHECK_EQ(p.leftButton(), 1);
    p.queue(E::ButtonUp);
    frame(p);
    CHECK_EQ(p.leftButton(), 0);

    // A held key's auto-repeat is no new press.
    p.queue(E::KeyDown, kEscape);
    frame(p);
    CHECK_EQ(p.keyState(Key::Escape), kKeyFreshPress);
    p.queue(E::KeyDown, kEscape);
    p.queue(E::KeyDown, kEscape);
    frame(p);
    CHECK_EQ(p.keyState(Key::Escape), kKeyDown);
    p.queue(E::KeyUp, kEscape);
    frame(p);
    CHECK_EQ(p.keyState(Key::Escape), 0);
}

void testPointerWheelFocus() {
    WebPlatform p;
    p.openWindow("t", 800, 600);
    CHECK_EQ(p.pointerX(), 0);
    CHECK_EQ(p.pointerY(), 0);
    // Positions are kept inside the frame.
    const int moves[][4] = {{-5, -9, 0, 0}, {800, 600, 799, 599}, {100000, 3, 799, 3}, {12, 34, 12, 34}};
    for (const auto& m : moves) {
        p.queue(E::Move, m[0], m[1]);
        frame(p);
        CHECK_EQ(p.pointerX(), m[2]);
        CHECK_EQ(p.pointerY(), m[3]);
    }
    // The wheel by distance: a message per whole notch of deltaY, by its
    // deltaMode; the rest waits, and is dropped when the direction turns.
    struct WheelCase {
        const char* what;
        double deltaY;
        int mode, events;
        int messages;  // the count afterwards, from 0
    };
    const WheelCase wheels[] = {
        {"a mouse notch down", 100, 0, 1, -1},
        {"25 touchpad steps of 4 pixels", 4, 0, 25, -1},
        {"24 steps of 4 pixels", 4, 0, 24, 0},
        {"three notches in one event", 300, 0, 1, -3},
        {"a notch up", -100, 0, 1, 1},
        {"3 lines", 3, 1, 1, -1},
        {"a line, six times", 1, 1, 6, -2},
        {"a page", 1, 2, 1, -1},
        {"a page up, twice", -1, 2, 2, 2},
        {"no deltaY (a sideways scroll)", 0, 0, 1, 0},
        {"an unknown mode", 100, 7, 1, 0},
    };
    for (const WheelCase& c : wheels) {
        WebPlatform w;
        for (int i = 0; i < c.events; ++i) {
            const double notches = WebPlatform::wheelNotches(c.deltaY, c.mode);
            if (notches != 0) w.queue(E::Wheel, 0, 0, notches);
        }
        frame(w);
        if (w.wheelCount() != c.messages) std::printf("wheel: %s\n", c.what);
        CHECK_EQ(w.wheelCount(), c.messages);
    }
    // 60 pixels down, then 60 up: the turn drops the 0.6 notch waiting.
    WebPlatform turn;
    turn.queue(E::Wheel, 0, 0, WebPlatform::wheelNotches(60, 0));
    turn.queue(E::Wheel, 0, 0, WebPlatform::wheelNotches(-60, 0));
    turn.queue(E::Wheel, 0, 0, WebPlatform::wheelNotches(-60, 0));
    frame(turn);
    CHECK_EQ(turn.wheelCount(), 1);
    // Losing the focus forgets the held keys.
    p.queue(E::KeyDown, kF5);
    frame(p);
    CHECK_EQ(p.keyState(Key::F5), kKeyFreshPress);
    p.queue(E::FocusLost);
    frame(p);
    CHECK_EQ(p.keyState(Key::F5), 0);
    // Key numbers outside the range do nothing.
    p.queue(E::KeyDown, -1);
    p.queue(E::KeyDown, static_cast<int>(Key::Count));
    frame(p);
    // A flood of input is taken without harm: beyond what the queue holds it
    // is dropped, and the key is not left held.
    for (int i = 0; i < 5000; ++i) p.queue(i % 2 == 0 ? E::KeyDown : E::KeyUp, kEscape);
    frame(p);
    CHECK_EQ(p.keyState(Key::Escape), kKeyPressedSinceQuery);
    frame(p);
    CHECK_EQ(p.keyState(Key::Escape), 0);
}

// A finger on the text: 12 frame pixels a line, following the finger both
// ways while it is down; a flick glides on and slows down; a slow lift or a
// new touch stops.
void testSwipe() {
    WebPlatform p;
    p.openWindow("t", 800, 600);
    pageClock = 10.0;
    p.queue(E::SwipeStart, 0, 0, 0, 10.0);
    for (int i = 1; i <= 10; ++i) p.queue(E::SwipeMove, 0, 0, 5.0, 10.0 + i * 0.1);  // slow: 50 pixels a second
    frame(p);
    CHECK_EQ(p.swipeLines(), 4);  // 50 pixels
    p.queue(E::SwipeMove, 0, 0, -40.0, 11.1);
    frame(p);
    CHECK_EQ(p.swipeLines(), 0);  // back to 10 pixels: not a whole line
    p.queue(E::SwipeMove, 0, 0, -3.0, 11.2);
    frame(p);
    CHECK_EQ(p.swipeLines(), 0);
    p.queue(E::SwipeMove, 0, 0, -10.0, 11.3);
    frame(p);
    CHECK_EQ(p.swipeLines(), 0);  // -3 pixels since the touch
    p.queue(E::SwipeMove, 0, 0, -9.5, 11.4);
    frame(p);
    CHECK_EQ(p.swipeLines(), -1);  // -12.5
    p.queue(E::SwipeEnd, 0, 0, 0, 11.45);
    for (int f = 1; f <= 60; ++f) {
        pageClock = 11.45 + f / 60.0;
        frame(p);
    }
    CHECK_EQ(p.swipeLines(), -1);  // a slow lift: no glide

    // A flick: 60 pixels in 50 ms (1200 a second), lifted at once. The
    // glide adds about speed x 0.35 s more, then stops.
    pageClock = 20.0;
    p.queue(E::SwipeStart, 0, 0, 0, 20.0);
    for (int i = 1; i <= 5; ++i) p.queue(E::SwipeMove, 0, 0, 12.0, 20.0 + i * 0.01);
    p.queue(E::SwipeEnd, 0, 0, 0, 20.05);
    frame(p);
    const int afterFinger = p.swipeLines();
    CHECK_EQ(afterFinger, -1 + 5);
    for (int f = 1; f <= 180; ++f) {
        pageClock = 20.05 + f / 60.0;
        frame(p);
    }
    const int glided = p.swipeLines() - afterFinger;
    CHECK_EQ(glided >= 25 && glided <= 40, 1);
    pageClock += 1.0;
    frame(p);
    CHECK_EQ(p.swipeLines() - afterFinger, glided);  // stopped
    // A new touch stops a glide at once.
    p.queue(E::SwipeStart, 0, 0, 0, pageClock);
    for (int i = 1; i <= 5; ++i) p.queue(E::SwipeMove, 0, 0, -12.0, pageClock + i * 0.01);
    p.queue(E::SwipeEnd, 0, 0, 0, pageClock + 0.05);
    pageClock += 0.05;
    frame(p);
    const int flickBack = p.swipeLines();
    pageClock += 0.1;
    frame(p);
    CHECK_EQ(p.swipeLines() < flickBack, 1);  // gliding back
    p.queue(E::SwipeStart, 0, 0, 0, pageClock);
    frame(p);
    const int held = p.swipeLines();
    pageClock += 1.0;
    frame(p);
    CHECK_EQ(p.swipeLines(), held);
    // Moves with no finger down, and amounts that are not numbers, do nothing.
    p.queue(E::SwipeEnd, 0, 0, 0, pageClock);
    p.queue(E::SwipeMove, 0, 0, 500.0, pageClock + 0.1);
    p.queue(E::SwipeStart, 0, 0, 0, pageClock + 0.2);
    p.queue(E::SwipeMove, 0, 0, std::numeric_limits<double>::quiet_NaN(), pageClock + 0.3);
    frame(p);
    CHECK_EQ(p.swipeLines(), held);
}

struct Counter {
    int calls = 0;
    int lastSize = 0;
    std::int16_t next = 0;
};
void countUp(void* user, std::int16_t* out, int n) {
    auto* c = static_cast<Counter*>(user);
    ++c->calls;
    c->lastSize = n;
    for (int i = 0; i < n; ++i) out[i] = c->next++;
}

void testAudio() {
    WebPlatform p;
    Counter c;
    char error[64];
    const int h = p.openAudio(AudioRequest{44100, 7056, countUp, &c}, error, sizeof error);
    CHECK_EQ(h > 0, 1);
    CHECK_EQ(error[0], 0);
    // Opened paused: silence, and the callback is not asked.
    const float* out = p.fillAudio(h, 2048, 0.0);
    CHECK_EQ(out != nullptr, 1);
    CHECK_EQ(out[0] == 0.0f && out[2047] == 0.0f, 1);
    CHECK_EQ(c.calls, 0);
    CHECK_EQ(p.audioPlayedSamples(h), 0);

    // Resumed: the callback is asked in its own block size, the samples come
    // in order across blocks.
    p.resumeAudio(h);
    std::vector<float> heard;
    for (int k = 0; k < 5; ++k) {
        out = p.fillAudio(h, 2048, 1.0 + k * 2048 / 44100.0);
        heard.insert(heard.end(), out, out + 2048);
    }
    CHECK_EQ(c.lastSize, 7056);
    CHECK_EQ(c.calls, 2);  // 10240 samples from two blocks of 7056
    bool inOrder = true;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (heard[i] != static_cast<float>(static_cast<std::int16_t>(i)) / 32768.0f) inOrder = false;
    CHECK_EQ(inOrder, 1);

    // Heard so far: from the newest buffer's start time, never beyond what
    // the node has been given.
    const double newest = 1.0 + 4 * 2048 / 44100.0;
    audioTime = newest - 1.0;
    CHECK_EQ(p.audioPlayedSamples(h), 0);
    audioTime = newest + 100 / 44100.0 + 1e-9;
    CHECK_EQ(p.audioPlayedSamples(h), 4 * 2048 + 100);
    audioTime = newest + 10.0;
    CHECK_EQ(p.audioPlayedSamples(h), 5 * 2048);

    // Closed: no more pulls reach the callback; a second close does nothing.
    p.closeAudio(h);
    CHECK_EQ(p.fillAudio(h, 2048, 0.0) == nullptr, 1);
    CHECK_EQ(c.calls, 2);
    p.closeAudio(h);
    CHECK_EQ(p.audioPlayedSamples(h), 0);

    // Closed with a fade-out: the samples it would play next, pulled once,
    // fade to nothing; then the device is gone.
    Counter f;
    const int hf = p.openAudio(AudioRequest{44100, 1024, countUp, &f, 1000}, error, sizeof error);
    p.resumeAudio(hf);
    p.fillAudio(hf, 1024, 0.0);  // samples 0..1023
    p.closeAudio(hf);
    CHECK_EQ(f.calls, 2);
    CHECK_EQ(f.lastSize, 1000);
    CHECK_EQ(p.audioPlayedSamples(hf), 0);
    out = p.fillAudio(hf, 2048, 0.0);
    CHECK_EQ(out != nullptr, 1);
    CHECK_EQ(out[0] == 1024.0f / 32768.0f, 1);  // the first keeps its value
    CHECK_EQ(out[999] > 0.0f && out[999] < 2.1f / 32768.0f, 1);
    CHECK_EQ(out[1000] == 0.0f && out[2047] == 0.0f, 1);
    CHECK_EQ(f.calls, 2);
    frame(p);  // played: the slot is released
    CHECK_EQ(p.fillAudio(hf, 2048, 0.0) == nullptr, 1);

    // Errors carry the page's text; sizes the device cannot take fail.
    audioRefused = true;
    CHECK_EQ(p.openAudio(AudioRequest{44100, 1024, countUp, &c}, error, sizeof error), 0);
    CHECK_EQ(std::strcmp(error, "refused by the page"), 0);
    audioRefused = false;
    CHECK_EQ(p.openAudio(AudioRequest{44100, 0, countUp, &c}, error, sizeof error), 0);
    CHECK_EQ(error[0] != 0, 1);
    // Eight devices at most.
    int handles[9];
    for (int i = 0; i < 9; ++i) handles[i] = p.openAudio(AudioRequest{44100, 1024, countUp, &c}, error, sizeof error);
    CHECK_EQ(handles[7] > 0, 1);
    CHECK_EQ(handles[8], 0);
    for (int i = 0; i < 8; ++i) p.closeAudio(handles[i]);
}
}  // namespace

// The page's word that it wrote the issue anew: heard once, and only by a
// program that watches its issue.
void testFolderChanged() {
    WebPlatform p;
    p.noteFolderChanged();
    CHECK_EQ(p.folderChanged(), false);
    char error[64] = "";
    CHECK_EQ(p.watchFolder("/issue", ".txt", error, sizeof error), true);
    CHECK_EQ(p.folderChanged(), false);
    p.noteFolderChanged();
    p.noteFolderChanged();
    CHECK_EQ(p.folderChanged(), true);
    CHECK_EQ(p.folderChanged(), false);
}

int main() {
    testLatch();
    testFolderChanged();
    testPointerWheelFocus();
    testSwipe();
    testAudio();
    if (failures == 0) std::printf("web platform: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
