// Transcendental functions that give the same bits on every build: the
// song generator runs natively at build time and in the browser's
// WebAssembly, and both must write byte-identical modules. The C libraries
// of the two round their sin, exp and pow differently in the last bit, so
// the synthesizer uses these instead. They use only operations IEEE 754
// defines exactly (+, -, *, /, floor, frexp, ldexp), in a fixed order, and
// are accurate to a few units in the last place, which is far below
// anything a 16-bit sample can show.
//
// Compile every caller with -ffp-contract=off, so that no compiler fuses a
// multiply and an add into one rounding on one build and not the other.
#pragma once

namespace xmath {

double exp(double x);    // e^x; 0 below -708, infinity above 709.78
double exp2(double x);   // 2^x
double log2(double x);   // for x > 0; -infinity at 0, NaN below
double sin(double x);    // accurate while |x| < 2^20 * pi/2; deterministic beyond
double cos(double x);
double tanh(double x);

}  // namespace xmath
