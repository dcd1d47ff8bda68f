/*
 * Pulls mixed frames from libxmp into the caller's vector until the limit, the song's loop or the
 * end of play stops it.
 */
#include "tools/sonogram/song_pass.h"

bool playSongOnce(xmp_context ctx, std::size_t limit, int solo, std::vector<std::int16_t>& samples) {
    xmp_start_player(ctx, 44100, XMP_FORMAT_MONO);
    for (int c = 0; c < 4; ++c) xmp_channel_mute(ctx, c, solo < 0 || c == solo ? 0 : 1);
    xmp_frame_info fi;
    while (samples.size() < limit && xmp_play_frame(ctx) == 0) {
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0) break;
        const auto* b = static_cast<const std::int16_t*>(fi.buffer);
        // buffer_size counts bytes, and each 16-bit sample takes two.
        samples.insert(samples.end(), b, b + fi.buffer_size / 2);
    }
    xmp_end_player(ctx);
    return samples.size() >= limit;
}
