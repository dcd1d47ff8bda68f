// Sonogram pictures of rendered tunes: time runs left to right, pitch
// bottom to top on a logarithmic (musical) scale.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

struct SonogramSize {
    int width = 0;   // one column per hop
    int height = 0;  // rows between the lowest and highest frequency
};

// The discrete Fourier transform of a in place; a's size a power of two.
void fftInPlace(std::vector<std::complex<double>>& a);

// Renders 44100 Hz mono samples into 0x00RRGGBB pixels. Columns are `hop`
// samples apart, each a 4096-point Hann-windowed spectrum; rows span
// 40 Hz .. 11 kHz logarithmically. Levels are shown in decibels (sixteen
// shades) against the loudest bin of the whole picture, over a 60 dB range.
SonogramSize renderSonogram(const std::vector<std::int16_t>& samples, int hop, int height,
                                  std::vector<std::uint32_t>& pixels);
