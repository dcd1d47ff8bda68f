// The SID player as the intro sees it: start tune n, stop the tune.
#pragma once

namespace sid {

// Stop the playing tune, then start tune n (1..12) from the tune table.
void selectTune(int n);
// Stop the stream; returns when no refill runs or is pending.
void stopTune();

}  // namespace sid
