// xmrender: plays an XM file once through (until the song loops) with
// libxmp, writes the mix as 44100 Hz mono WAV and prints its measurements:
// length, peak and RMS level, samples at full scale and the longest quiet
// stretch.
//
//   xmrender SONG.xm [OUT.wav]
#include <xmp.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "music/memory_file.h"
#include "tools/png/png_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: xmrender SONG.xm [OUT.wav]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    xmp_context ctx = xmp_create_context();
    MemoryFile file = openMemoryFile(image.data(), image.size());
    xmp_callbacks cb{memoryFileRead, memoryFileSeek, memoryFileTell, memoryFileClose};
    if (xmp_load_module_from_callbacks(ctx, &file, cb) != 0) {
        std::fprintf(stderr, "xmrender: %s does not load\n", argv[1]);
        return 1;
    }
    // One pass through the song; solo >= 0 plays that channel alone.
    auto render = [&](int solo) {
        std::vector<std::int16_t> pcm;
        xmp_start_player(ctx, 44100, XMP_FORMAT_MONO);
        for (int c = 0; c < 4; ++c) xmp_channel_mute(ctx, c, solo < 0 || c == solo ? 0 : 1);
        xmp_frame_info fi;
        while (xmp_play_frame(ctx) == 0) {
            xmp_get_frame_info(ctx, &fi);
            if (fi.loop_count > 0) break;
            const auto* b = static_cast<const std::int16_t*>(fi.buffer);
            pcm.insert(pcm.end(), b, b + fi.buffer_size / 2);
            if (pcm.size() > 44100u * 600) break;
        }
        xmp_end_player(ctx);
        return pcm;
    };
    auto rmsOf = [](const std::vector<std::int16_t>& v) {
        double sum = 0;
        for (std::int16_t x : v) sum += static_cast<double>(x) * x;
        return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
    };
    std::printf("channel rms:");
    for (int c = 0; c < 4; ++c) std::printf(" %.1f dBFS", 20 * std::log10(rmsOf(render(c)) / 32768.0 + 1e-9));
    std::printf("\n");
    const std::vector<std::int16_t> pcm = render(-1);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    int peak = 0;
    std::size_t rails = 0, quiet = 0, longestQuiet = 0;
    double sum = 0;
    for (std::int16_t v : pcm) {
        const int a = std::abs(static_cast<int>(v));
        peak = std::max(peak, a);
        if (a >= 32767) ++rails;
        sum += static_cast<double>(v) * v;
        quiet = a < 200 ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    const double rms = pcm.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm.size()));
    std::printf("%s: %.1f s, peak %d (%.1f dBFS), rms %.0f (%.1f dBFS), full-scale samples %zu, longest quiet %.2f s\n",
                argv[1], static_cast<double>(pcm.size()) / 44100.0, peak, 20 * std::log10(peak / 32768.0 + 1e-9), rms,
                20 * std::log10(rms / 32768.0 + 1e-9), rails, static_cast<double>(longestQuiet) / 44100.0);
    if (argc > 2 && !writeWavMono16(argv[2], 44100, pcm.data(), pcm.size())) return 1;
    return 0;
}
