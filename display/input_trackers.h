// What every implementation of the seam needs to turn window messages into
// the input state the program asks for: the key-state words and the left
// button, press by press, so that no press is lost between two queries.
// For the platforms only; the program reads input through Platform.
#pragma once

#include <cmath>
#include <cstdint>

#include "display/platform.h"

namespace display {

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
    // Presses no query has seen are dropped; held keys stay held.
    void forgetPresses() {
        for (bool& p : pressed) p = false;
    }
};

// The left button as the program sees it, one value per frame, and where
// the press it reports went down. The value is fixed at the first query
// after a message pump and stays the same for the rest of that frame,
// however often it is asked. A press that went down and up before any frame
// asked is still seen, as 1 for one asking frame, at the place it went
// down; a release and a new press between two asking frames read 0 for one
// asking frame, then 1. Frames that do not ask (wipes, fades) keep the
// press, and its place, for the first frame that does; further presses
// before that frame are the same press.
struct ButtonTracker {
    bool down = false;          // the button now
    bool pressPending = false;  // a press no asking frame has seen yet
    bool releaseFirst = false;  // that press follows a release not seen yet
    bool asked = false;         // this frame's value is fixed
    int value = 0;              // this frame's value, once asked
    int lastSeen = 0;           // the value the last asking frame saw
    int downX = 0, downY = 0;         // where the button went down last
    int pendingX = 0, pendingY = 0;   // where the pending press went down
    int valueX = 0, valueY = 0;       // where this frame's press went down (value 1)

    void buttonDown(int x, int y) {
        if (down) return;
        down = true;
        downX = x;
        downY = y;
        if (lastSeen == 1) releaseFirst = true;
        if (!pressPending) {
            pendingX = x;
            pendingY = y;
        }
        pressPending = true;
    }
    // A platform that does not tell where: the press keeps no place of its
    // own (the pointer is asked instead).
    void buttonDown() { buttonDown(0, 0); }
    void buttonUp() { down = false; }
    void newFrame() { asked = false; }
    int query() {
        if (!asked) {
            if (releaseFirst) {
                value = 0;
                releaseFirst = false;
            } else if (pressPending) {
                value = 1;
                valueX = pendingX;
                valueY = pendingY;
                pressPending = false;
            } else if (down) {
                value = 1;
                valueX = downX;
                valueY = downY;
            } else {
                value = 0;
            }
            lastSeen = value;
            asked = true;
        }
        return value;
    }
    // Presses no asking frame has seen are dropped: from now on this frame,
    // and the next ones until a new press, read the button as it is.
    void forgetPresses() {
        pressPending = false;
        releaseFirst = false;
        value = down ? 1 : 0;
        valueX = downX;
        valueY = downY;
        lastSeen = value;
        asked = true;
    }
    // Where this frame's press went down; pointerX, pointerY while it reads 0.
    int pressX(int pointerX) { return query() == 1 ? valueX : pointerX; }
    int pressY(int pointerY) { return query() == 1 ? valueY : pointerY; }
};

// The wheel by distance. Events come in notches: a mouse's notch is 1, a
// touchpad sends fractions of one, positive away from the user (up the
// text). Every whole notch of accumulated distance is one wheel message;
// what is left over waits for the next event and is forgotten when the
// direction changes, so a swipe that turns back does not jump.
struct WheelTracker {
    static constexpr double kMostPerEvent = 1000.0;  // notches one event may carry
    int count = 0;           // +1 a message up, -1 down; never reset, saturates
    double remainder = 0.0;  // fraction of a notch not yet sent, same sign as the last event

    void scroll(double notches) {
        if (!(notches > 0.0 || notches < 0.0)) return;  // none, or not a number
        if (notches > kMostPerEvent) notches = kMostPerEvent;
        if (notches < -kMostPerEvent) notches = -kMostPerEvent;
        if ((notches > 0.0) != (remainder > 0.0)) remainder = 0.0;
        remainder += notches;
        // Whole notches towards zero; a hair below a whole number (the sum
        // of small steps) still counts as that number.
        int whole = static_cast<int>(remainder + (remainder > 0.0 ? 1e-9 : -1e-9));
        remainder -= whole;
        if (whole > 0 && count > INT32_MAX - whole) whole = INT32_MAX - count;
        if (whole < 0 && count < INT32_MIN - whole) whole = INT32_MIN - count;
        count += whole;
    }
};

// A finger on the text of a touch screen, in frame pixels, positive when it
// moves the text up (on towards the end). While the finger is down the text
// follows it: every 12 pixels of distance since it touched is one line,
// and moving back takes the lines back. A finger that lifts while moving
// fast lets the text glide on, slowing down, until it stops or the finger
// touches again. Times are the platform clock's seconds.
struct SwipeTracker {
    static constexpr double kLinePixels = 12.0;       // a text line of the frame
    static constexpr double kGlideSeconds = 0.35;     // the glide slows by e in this time
    static constexpr double kFlickSpeed = 300.0;      // pixels a second: slower lifts do not glide
    static constexpr double kStopSpeed = 30.0;        // the glide ends below this
    static constexpr double kMostSpeed = 20000.0;
    static constexpr double kStillSeconds = 0.06;     // a finger resting this long before it lifts: no glide
    int count = 0;           // lines sent, +1 on, -1 back; never reset, saturates
    double distance = 0.0;   // since the touch (glide included)
    int sent = 0;            // lines sent for this touch
    double speed = 0.0;      // pixels a second: the finger's, then the glide's
    double lastTime = 0.0;   // of the last move, or of the glide's last step
    bool down = false, gliding = false;

    void touch(double t) {
        down = true;
        gliding = false;
        distance = 0.0;
        sent = 0;
        speed = 0.0;
        lastTime = t;
    }
    void move(double pixels, double t) {
        if (!down || !std::isfinite(pixels) || !std::isfinite(t)) return;
        const double dt = t - lastTime;
        if (dt > 0.0) {
            const double v = pixels / (dt < 0.001 ? 0.001 : dt);
            speed = 0.5 * speed + 0.5 * (v > kMostSpeed ? kMostSpeed : v < -kMostSpeed ? -kMostSpeed : v);
            lastTime = t;
        }
        moveText(pixels);
    }
    void lift(double t) {
        if (!down) return;
        down = false;
        gliding = std::isfinite(t) && t >= lastTime && t - lastTime < kStillSeconds && std::fabs(speed) >= kFlickSpeed;
        lastTime = t;
    }
    // The glide up to time t; called once a frame.
    void advance(double t) {
        if (!gliding || !std::isfinite(t) || t <= lastTime) return;
        const double decay = std::exp(-(t - lastTime) / kGlideSeconds);
        moveText(speed * kGlideSeconds * (1.0 - decay));
        speed *= decay;
        lastTime = t;
        if (std::fabs(speed) < kStopSpeed) gliding = false;
    }

private:
    void moveText(double pixels) {
        distance += pixels;
        if (distance > 1e9) distance = 1e9;
        if (distance < -1e9) distance = -1e9;
        const int target = static_cast<int>(distance / kLinePixels);  // whole lines, towards zero
        long long next = static_cast<long long>(count) + (target - sent);
        if (next > INT32_MAX) next = INT32_MAX;
        if (next < INT32_MIN) next = INT32_MIN;
        count = static_cast<int>(next);
        sent = target;
    }
};

// Scales count samples down to zero along a straight line: the first keeps
// its value, the last is 1/count of it. The fade of a closing device.
void applyFadeOut(std::int16_t* samples, int count);

}  // namespace display
