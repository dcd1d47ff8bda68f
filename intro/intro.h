// The intro phase.
#pragma once

// Start-up: dimension the starfield arrays.
void dimensionStars();
// Runs the whole intro: start wait, fades, tune, frame loop, closing fades.
void runIntro();
