// qv-sonogram N|FILE.sid|FILE.xm SECONDS OUT.png
//
// Renders an embedded tune (1..12) or a PSID file headless for SECONDS, or
// an XM song once through (at most SECONDS), and writes its sonogram: five
// columns a second, 192 rows from 40 Hz to 11 kHz.
#include <xmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/memory_file.h"
#include "sid/sid_machine.h"
#include "tools/png/png_writer.h"
#include "tools/psid/psid_header.h"
#include "tools/sonogram/song_pass.h"
#include "tools/sonogram/sonogram.h"
#include "tools/source/source.h"
#include "tools/xmgen/xm_writer.h"

using namespace sid;

namespace {

// sizeof counts the closing null, so 17 bytes are compared. The size is tested first, or memcmp
// would read past the end of a shorter file. This only chooses between song and tune; main has
// isXmImage check the header further.
bool hasXmMagic(const std::vector<std::uint8_t>& file) {
    static const char kMagic[] = "Extended Module: ";
    return file.size() >= sizeof kMagic - 1 && std::memcmp(file.data(), kMagic, sizeof kMagic - 1) == 0;
}

// One pass through an XM song at 44100 Hz mono, as the reader plays it,
// until the song loops or `seconds` have passed.
bool renderSong(const std::vector<std::uint8_t>& file, long seconds, std::vector<std::int16_t>& samples) {
    // Lives until the return, so a processor fault raised anywhere in the libxmp calls below,
    // those of playSongOnce included, is reported by the handler main installs.
    source::LibraryCall inside;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, file.data(), static_cast<long>(file.size())) != 0) {
        xmp_free_context(ctx);
        return false;
    }
    const std::size_t limit = static_cast<std::size_t>(seconds) * kSampleRate;
    playSongOnce(ctx, limit, -1, samples);
    // Whole frames are appended, so the last may run past the limit; the surplus is cut off here.
    samples.resize(std::min(samples.size(), limit));
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    source::checkStandardOutputAtExit("qv-sonogram");
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv-sonogram N|FILE.sid|FILE.xm SECONDS OUT.png\n");
        return 2;
    }
    long long seconds = 0;
    if (!source::parseInt(argv[2], 1, 3600, seconds)) {
        std::fprintf(stderr, "qv-sonogram: SECONDS %s is not a whole number 1..3600\n", source::quote(argv[2]).c_str());
        return 2;
    }
    source::Problems problems;
    // Prints what has been gathered in problems and yields the exit status, so that an error path
    // is a single return.
    auto failed = [&] {
        source::report("qv-sonogram", problems);
        return 1;
    };
    std::vector<std::uint8_t> file;
    const std::uint8_t* image = nullptr;
    std::size_t count = 0;
    long long tune = 0;
    std::string name = argv[1];
    // The range is far wider than the tunes, so that 0 or 13 gets the message about the range. An
    // argument that parseInt turns down is taken as a file name.
    if (source::parseInt(argv[1], -(1LL << 40), 1LL << 40, tune)) {
        if (tune < 1 || tune > TuneTable::kTunes) {
            std::fprintf(stderr, "qv-sonogram: tunes are 1..12\n");
            return 2;
        }
        image = tuneTable[static_cast<int>(tune)].data;
        count = tuneTable[static_cast<int>(tune)].size;
        name = "embedded tune " + std::to_string(tune);
    } else {
        std::string bytes;
        if (!source::readFile(argv[1], xm::kMaxModuleBytes, bytes, problems)) return failed();  // a PSID image or an XM song
        file.assign(bytes.begin(), bytes.end());
        // image points into file's storage, so file must not change from here on.
        image = file.data();
        count = file.size();
    }
    // For an embedded tune file is still empty, which makes song false.
    const bool song = hasXmMagic(file);
    if (count == 0) problems.add({name}, "an empty file is neither a tune nor a song");
    else if (song && !music::isXmImage(file.data(), file.size()))
        problems.add({argv[1]}, "not an XM module (no Extended Module header of version 1.02 to 1.04)");
    else if (!song && count > kMaxPsidImage)
        problems.add({argv[1]}, std::to_string(count) + " bytes, more than the " + std::to_string(kMaxPsidImage) +
                                    " a PSID image may have (and no XM header)");
    source::OutputFile out;
    // Input problems are settled before the output is opened, and the output is opened before the
    // rendering, so a path that cannot be written fails early. On later error returns the
    // destructor of out discards the unfinished output.
    if (!problems.empty() || !out.open(argv[3], problems)) return failed();
    std::vector<std::int16_t> samples;
    if (song) {
        // Has to precede renderSong: the message is put together here, ahead of the fault that
        // would print it.
        source::reportLibraryFaults("qv-sonogram", argv[1], "the player library failed on this module");
        if (!renderSong(file, seconds, samples)) {
            problems.add({argv[1]}, "does not load as an XM song");
            return failed();
        }
    } else {
        for (const std::string& c : psidCorrections(image, count))
            std::fprintf(stderr, "qv-sonogram: %s: warning: %s\n", name.c_str(), c.c_str());
        // seconds is at most 3600, so the product is at most 180000 and fits an int.
        renderTuneHeadless(image, count, static_cast<int>(seconds * 50), &samples, nullptr);
    }
    std::vector<std::uint32_t> pixels;
    const SonogramSize size = renderSonogram(samples, kSampleRate / 5, 192, pixels);
    std::string png;
    // renderSonogram leaves the width at 0 when there are too few samples for one transform.
    if (size.width == 0) {
        char length[32];
        std::snprintf(length, sizeof length, "%.2f", static_cast<double>(samples.size()) / kSampleRate);
        problems.add({name}, std::string(length) + " s of sound is shorter than one column (0.2 s); no picture");
        return failed();
    }
    if (!encodePngXrgb(size.width, size.height, pixels.data(), png)) {
        problems.add({argv[3]}, "cannot write (the picture cannot be encoded)");
        return failed();
    }
    // The result is not needed here: a failed write stays recorded in out, and commit reports it.
    out.write(png);
    return out.commit(problems) ? 0 : failed();
}
