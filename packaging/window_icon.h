// The program's icon as its window carries it: windowIconSize x
// windowIconSize RGB pixels, rows top to bottom, drawn at build time by
// quorveline-icon from packaging/icon.txt (its "window" size).
#pragma once

#include <cstdint>

extern const int windowIconSize;
extern const std::uint8_t windowIcon[];
