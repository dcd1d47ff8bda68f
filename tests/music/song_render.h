// One embedded song played by libxmp's own mixing, as the reader plays it
// (44100 Hz mono, the library's default interpolation and mix): once
// through until the library sees it loop, and on past the loop for a while
// if asked, the whole song or a single channel.
#pragma once

#include <xmp.h>

#include <array>
#include <cstdint>
#include <vector>

#include "assets/assets.h"
#include "music/memory_file.h"

namespace songrender {

constexpr int kRate = 44100;
constexpr int kChannels = 4;

struct Render {
    std::vector<std::int16_t> samples;
    std::size_t loopAt = 0;  // first sample after the pass, where the loop begins
    bool loaded = false;
    // Per channel, the samples at which a note was struck.
    std::array<std::vector<std::size_t>, kChannels> strikes;
    // Sample index at which each order of the first pass began.
    std::vector<std::size_t> orderStarts;
};

// Song k (1..4); `channel` -1 for the whole mix, else only that channel;
// `after` seconds are played on past the loop.
inline Render render(int k, int channel = -1, double after = 0) {
    Render r;
    xmp_context ctx = xmp_create_context();
    music::MemoryFile file = music::openMemoryFile(moduleImages[k].data, moduleImages[k].size);
    xmp_callbacks cb{music::memoryFileRead, music::memoryFileSeek, music::memoryFileTell, music::memoryFileClose};
    if (xmp_load_module_from_callbacks(ctx, &file, cb) != 0) {
        xmp_free_context(ctx);
        return r;
    }
    r.loaded = true;
    xmp_start_player(ctx, kRate, XMP_FORMAT_MONO);
    if (channel >= 0)
        for (int c = 0; c < kChannels; ++c) xmp_channel_mute(ctx, c, c == channel ? 0 : 1);
    xmp_frame_info fi;
    int lastRow = -1, lastOrder = -1;  // the row as order x 256 + row
    const std::size_t tail = static_cast<std::size_t>(after * kRate);
    while (xmp_play_frame(ctx) == 0) {
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0 && r.loopAt == 0) r.loopAt = r.samples.size();
        if (r.loopAt != 0 && r.samples.size() >= r.loopAt + tail) break;
        if (r.samples.size() > static_cast<std::size_t>(kRate) * 600) break;
        if (r.loopAt == 0 && fi.pos != lastOrder) {
            r.orderStarts.push_back(r.samples.size());
            lastOrder = fi.pos;
        }
        if (r.loopAt == 0 && fi.pos * 256 + fi.row != lastRow) {
            lastRow = fi.pos * 256 + fi.row;
            for (int c = 0; c < kChannels; ++c) {
                const int note = fi.channel_info[c].event.note;
                if (note >= 1 && note <= 96) r.strikes[static_cast<std::size_t>(c)].push_back(r.samples.size());
            }
        }
        const auto* b = static_cast<const std::int16_t*>(fi.buffer);
        r.samples.insert(r.samples.end(), b, b + fi.buffer_size / 2);
    }
    if (r.loopAt == 0) r.loopAt = r.samples.size();
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return r;
}

}  // namespace songrender
