// audio-check: looks at a raw recording of 16-bit mono samples.
//
//   audio-check REC.raw --contains RENDER.wav [--samples N]
//       the first N samples (default 22050) of the rendered WAV occur, sample
//       for sample, somewhere in the recording; prints where
//   audio-check REC.raw --after SAMPLE --sound SECONDS [--max-gap MS]
//       from SAMPLE on there are at least SECONDS of sound, and no run of
//       digital silence longer than MS (default 250) inside it
//
// Exit status 0 when the check holds, 1 otherwise, 2 on a usage error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/source/source.h"

namespace {

// Gives the file's 16-bit samples after the first skipBytes bytes; main passes 0 for the raw
// recording and 44 for the rendered WAV. The WAV header is skipped and not parsed, so its samples
// must start at byte 44 and already be mono at the recording's rate.
bool readAll(const std::string& path, std::vector<std::int16_t>& out, std::size_t skipBytes) {
    std::string text;
    source::Problems problems;
    if (!source::readFile(path, std::size_t{1} << 32, text, problems)) {
        source::report("audio-check", problems);
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Tested before the subtraction below, which is unsigned and would wrap to a huge size for a
    // file shorter than the header.
    if (text.size() < skipBytes) return false;
    // An odd last byte is dropped by the division.
    out.resize((text.size() - skipBytes) / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(bytes[skipBytes + 2 * i] | bytes[skipBytes + 2 * i + 1] << 8);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: audio-check REC.raw --contains RENDER.wav [--samples N]\n"
                         "       audio-check REC.raw --after SAMPLE --sound SECONDS [--max-gap MS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::vector<std::int16_t> rec;
    if (!readAll(argv[1], rec, 0)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    std::string contains;
    // An after of -1 means no --after was given.
    long samples = 22050, after = -1, maxGapMs = 250;
    double sound = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        // Reads the value following the current option and steps i past it only on success. On
        // failure the condition in the chain below is false, so control falls through to usage().
        auto count = [&](long& out, long long lo) {
            if (i + 1 >= argc || !source::parseInt(argv[i + 1], lo, 1LL << 40, v)) return false;
            out = static_cast<long>(v);
            ++i;
            return true;
        };
        if (a == "--contains" && i + 1 < argc) contains = argv[++i];
        else if (a == "--samples" && count(samples, 1)) continue;
        else if (a == "--after" && count(after, -1)) continue;
        else if (a == "--sound" && i + 1 < argc && source::parseReal(argv[i + 1], 0.0, 1e9, sound)) ++i;
        else if (a == "--max-gap" && count(maxGapMs, 0)) continue;
        else return usage();
    }
    std::printf("recording: %zu samples (%.2f s)\n", rec.size(), static_cast<double>(rec.size()) / 44100.0);
    if (!contains.empty()) {
        std::vector<std::int16_t> render;
        if (!readAll(contains, render, 44)) {
            std::fprintf(stderr, "cannot read %s\n", contains.c_str());
            return 2;
        }
        // Keeps render.begin() + samples inside the vector for the search.
        if (static_cast<long>(render.size()) < samples || samples <= 0) {
            std::printf("%s holds %zu samples, fewer than the %ld to look for\n", contains.c_str(), render.size(), samples);
            return 1;
        }
        // Finds the earliest exact match; one differing sample rules a position out, so a
        // resampled or rescaled recording does not match.
        const auto it = std::search(rec.begin(), rec.end(), render.begin(), render.begin() + samples);
        if (it == rec.end()) {
            std::printf("the first %ld samples of %s are not in the recording\n", samples, contains.c_str());
            return 1;
        }
        std::printf("found the first %ld samples of %s at sample %ld\n", samples, contains.c_str(),
                    static_cast<long>(it - rec.begin()));
        return 0;
    }
    if (after >= 0) {
        const std::size_t start = static_cast<std::size_t>(after);
        const std::size_t need = static_cast<std::size_t>(sound * 44100.0);
        // The whole window must have been recorded, which also keeps the loop below in range:
        // --after 44100 --sound 2 needs 44100 + 88200 = 132300 samples.
        if (start + need > rec.size()) {
            std::printf("only %.2f s recorded after sample %ld, need %.2f s\n",
                        static_cast<double>(rec.size() > start ? rec.size() - start : 0) / 44100.0, after, sound);
            return 1;
        }
        long run = 0, worst = 0;
        int peak = 0;
        for (std::size_t i = start; i < start + need; ++i) {
            // Only exact zeros count as silence, and one nonzero sample ends a run. Zeros right at
            // the window's start count too.
            run = rec[i] == 0 ? run + 1 : 0;
            worst = std::max(worst, run);
            peak = std::max(peak, std::abs(static_cast<int>(rec[i])));
        }
        std::printf("%.2f s after sample %ld: peak %d, longest silence %.1f ms\n", sound, after, peak,
                    static_cast<double>(worst) * 1000.0 / 44100.0);
        // Very faint noise counts as no sound, as does an empty window, whose peak stays 0.
        if (peak < 300) {
            std::printf("no sound\n");
            return 1;
        }
        // Cross-multiplied to stay in whole numbers: at 250 ms a run of 11025 zeros gives 11025000
        // on both sides and passes, while 11026 fails.
        if (worst * 1000 > maxGapMs * 44100) {
            std::printf("a gap of silence longer than %ld ms\n", maxGapMs);
            return 1;
        }
        return 0;
    }
    // Reached when neither --contains nor a non-negative --after selected a check.
    return usage();
}
