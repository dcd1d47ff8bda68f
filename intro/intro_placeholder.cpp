// Placeholder until the intro is in place.
#include "intro/intro.h"
void dimensionStars() {}
void runIntro() {}
