// Placeholder until the SID player is in place.
#include "sid/sid.h"
void selectTune(int) {}
void stopTune() {}
