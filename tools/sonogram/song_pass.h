// One pass through an XM song with libxmp, as the reader plays it: 44100 Hz
// mono until the song loops or a cap is reached.
#pragma once

#include <xmp.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Plays the song loaded in ctx from its start and appends the mix to
// samples, frame by frame, while samples holds fewer than limit; solo >= 0
// plays that one of the first four channels alone. True when the limit
// ended the pass before the song looped (the last frame may reach past it).
// The caller holds source::LibraryCall around it.
bool playSongOnce(xmp_context ctx, std::size_t limit, int solo, std::vector<std::int16_t>& samples);
