// xmrender: plays an XM file once through (until the song loops) with
// libxmp, writes the mix as 44100 Hz mono WAV and prints its measurements:
// length, peak and RMS level, samples at full scale and the longest quiet
// stretch.
//
//   xmrender SONG.xm [OUT.wav [OUT.png]]
//
// The picture is a sonogram: time left to right (one column per 50 ms),
// frequency bottom to top on a log scale from 40 Hz to 16 kHz. Only XM
// modules reach the player library; a fault inside it ends the run with
// the file's name and status 3 (source::kLibraryFaultStatus).
#include <xmp.h>

#include <complex>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "music/memory_file.h"
#include "tools/png/png_writer.h"
#include "tools/sonogram/song_pass.h"
#include "tools/sonogram/sonogram.h"
#include "tools/source/source.h"
#include "tools/xmgen/xm_writer.h"

using namespace music;

namespace {
// The longest render: a song that has not looped by then never will.
constexpr std::size_t kMaxSeconds = 600;

// The mix of one pass through the loaded song (solo >= 0 plays that channel
// alone); stoppedAtLimit when it has not looped by kMaxSeconds.
std::vector<std::int16_t> render(xmp_context ctx, int solo, bool& stoppedAtLimit) {
    std::vector<std::int16_t> pcm;
    source::LibraryCall inside;
    // Stops once past the cap, not at it.
    if (playSongOnce(ctx, 44100u * kMaxSeconds + 1, solo, pcm)) stoppedAtLimit = true;
    return pcm;
}

double rmsOf(const std::vector<std::int16_t>& v) {
    double sum = 0;
    for (std::int16_t x : v) sum += static_cast<double>(x) * x;
    return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
}

// The length, peak, RMS, full-scale samples and longest quiet stretch.
void printMeasurements(const char* name, const std::vector<std::int16_t>& pcm) {
    int peak = 0;
    std::size_t rails = 0, quiet = 0, longestQuiet = 0;
    for (std::int16_t v : pcm) {
        const int a = std::abs(static_cast<int>(v));
        peak = std::max(peak, a);
        if (a >= 32767) ++rails;
        quiet = a < 200 ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    const double rms = rmsOf(pcm);
    std::printf("%s: %.1f s, peak %d (%.1f dBFS), rms %.0f (%.1f dBFS), full-scale samples %zu, longest quiet %.2f s\n",
                name, static_cast<double>(pcm.size()) / 44100.0, peak, 20 * std::log10(peak / 32768.0 + 1e-9), rms,
                20 * std::log10(rms / 32768.0 + 1e-9), rails, static_cast<double>(longestQuiet) / 44100.0);
}

// The sonogram: one column per 50 ms, 300 rows from 40 Hz to 16 kHz, 5 dB
// to 55 dB shaded from blue through red to yellow.
std::vector<std::uint8_t> sonogram(const std::vector<std::int16_t>& pcm, int& width, int& height) {
    const int n = 4096, hop = 2205;
    height = 300;
    // A song shorter than one column still gets one.
    width = std::max(1, static_cast<int>(pcm.size() / hop));
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    std::vector<std::complex<double>> buf(n);
    for (int x = 0; x < width; ++x) {
        for (int i = 0; i < n; ++i) {
            const std::size_t at = static_cast<std::size_t>(x) * hop + static_cast<std::size_t>(i);
            const double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * i / n);
            buf[static_cast<std::size_t>(i)] = at < pcm.size() ? pcm[at] / 32768.0 * w : 0.0;
        }
        fftInPlace(buf);
        for (int y = 0; y < height; ++y) {
            const double hz = 40.0 * std::pow(400.0, static_cast<double>(y) / height);
            const int bin = std::min(n / 2 - 1, static_cast<int>(hz * n / 44100.0));
            const double db = 20 * std::log10(std::abs(buf[static_cast<std::size_t>(bin)]) + 1e-9);
            const double v = std::clamp((db - 5) / 50.0, 0.0, 1.0);  // 5 dB .. 55 dB
            std::uint8_t* px = &rgb[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) * 3];
            px[0] = static_cast<std::uint8_t>(255 * std::min(1.0, v * 2));
            px[1] = static_cast<std::uint8_t>(255 * std::clamp(v * 2 - 0.6, 0.0, 1.0));
            px[2] = static_cast<std::uint8_t>(255 * std::clamp(1.0 - v * 3, 0.0, 1.0) * (v > 0.05));
        }
    }
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    source::checkStandardOutputAtExit("xmrender");
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: xmrender SONG.xm [OUT.wav [OUT.png]]\n");
        return 2;
    }
    source::Problems problems;
    auto failed = [&] {
        source::report("xmrender", problems);
        return 1;
    };
    std::string bytes;
    if (!source::readFile(argv[1], xm::kMaxModuleBytes, bytes, problems)) return failed();
    const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    if (!isXmImage(image.data(), image.size())) {
        problems.add({argv[1]}, "not an XM module (no Extended Module header of version 1.02 to 1.04)");
        return failed();
    }
    // The outputs are opened first, so that one over the input is refused
    // before any work.
    source::OutputFile wav, png;
    if ((argc > 2 && !wav.open(argv[2], problems)) || (argc > 3 && !png.open(argv[3], problems))) return failed();
    const std::uint64_t declared = xm::declaredSize(image.data(), image.size());
    if (declared > image.size())
        std::fprintf(stderr,
                     "xmrender: %s: warning: the module ends early: its parts need %llu bytes, the file has %zu "
                     "(what is missing plays as silence)\n",
                     argv[1], static_cast<unsigned long long>(declared), image.size());
    source::reportLibraryFaults("xmrender", argv[1], "the player library failed on this module");
    xmp_context ctx = nullptr;
    MemoryFile file = openMemoryFile(image.data(), image.size());
    xmp_callbacks cb{memoryFileRead, memoryFileSeek, memoryFileTell, memoryFileClose};
    int loaded = -1;
    {
        source::LibraryCall inside;
        ctx = xmp_create_context();
        loaded = xmp_load_module_from_callbacks(ctx, &file, cb);
        if (loaded != 0) xmp_free_context(ctx);
    }
    if (loaded != 0) {
        problems.add({argv[1]}, "does not load");
        return failed();
    }
    bool stoppedAtLimit = false;
    std::printf("channel rms:");
    for (int c = 0; c < 4; ++c) std::printf(" %.1f dBFS", 20 * std::log10(rmsOf(render(ctx, c, stoppedAtLimit)) / 32768.0 + 1e-9));
    std::printf("\n");
    const std::vector<std::int16_t> pcm = render(ctx, -1, stoppedAtLimit);
    {
        source::LibraryCall inside;
        xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
    if (stoppedAtLimit)
        std::fprintf(stderr, "xmrender: %s: warning: the render stopped at its limit of %zu s before the song looped\n",
                     argv[1], kMaxSeconds);
    printMeasurements(argv[1], pcm);
    if (argc > 2) {
        const std::vector<std::uint8_t> header = wavHeaderMono16(44100, pcm.size());
        wav.write(header.data(), header.size());
        writeWavSamples(wav, pcm.data(), pcm.size());
    }
    if (argc > 3) {
        int width = 0, height = 0;
        const std::vector<std::uint8_t> rgb = sonogram(pcm, width, height);
        std::string picture;
        if (!encodePngRgb(width, height, rgb.data(), picture)) {
            problems.add({argv[3]}, "cannot write (the picture cannot be encoded)");
            return failed();
        }
        png.write(picture);
    }
    // Both outputs land, or neither.
    if ((argc == 3 && !wav.commit(problems)) || (argc == 4 && !source::commitAll({&wav, &png}, problems))) return failed();
    return 0;
}
