// When a platform may present the next frame: a grid of slots in time, one
// period apart, the period being the display's refresh or the loop's limit,
// whichever is longer. A presentation waits for its slot; a driver that
// waits for the retrace then shows it at the first retrace from the slot on.
// So on a 144 Hz display a 60 Hz grid shows frames after two or three
// retraces, unevenly spaced and at the right speed; on a display slower
// than the limit the grid is the display's own.
//
// The grid starts, and starts again after a frame that came too late for
// its slot, half a refresh period before the presentation that returned:
// with a driver that waits, returns fall on retraces, and slots in the
// middle between two retraces are never lost to a moment's lateness. Late
// frames restart the grid rather than letting the following ones catch up
// in a burst. Pure arithmetic over the times it is given, for every
// platform and for tests with a clock of their own.
#pragma once

#include <algorithm>

namespace display {

struct FramePacer {
    double displayPeriod = 1.0 / 60.0;  // seconds between two retraces
    double limitPeriod = 0.0;           // the loop's shortest period; 0: the display's rate
    double slot = 0.0;                  // the earliest time of the next presentation
    bool started = false;

    double period() const { return std::max(displayPeriod, limitPeriod); }

    // The display reports another refresh rate (0 or less: it does not say,
    // taken as 60 Hz), or the loop another limit; the grid starts again.
    void setRefresh(double hertz) {
        displayPeriod = hertz > 0.0 ? 1.0 / hertz : 1.0 / 60.0;
        started = false;
    }
    void setLimit(double seconds) {
        limitPeriod = std::max(seconds, 0.0);
        started = false;
    }
    // A pause in the presentations (no focus, a message box): the grid
    // starts again at the next one.
    void restart() { started = false; }

    // Seconds to wait, from now, before presenting.
    double waitBefore(double now) const { return started && slot > now ? slot - now : 0.0; }

    // The presentation returned at now.
    void presented(double now) {
        const double p = period();
        if (started && slot + p >= now) {
            slot += p;
        } else {
            slot = now - displayPeriod / 2.0 + p;
            started = true;
        }
    }
};

}  // namespace display
