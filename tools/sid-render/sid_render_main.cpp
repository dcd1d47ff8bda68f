// sid-render FILE.sid|N FRAMES OUT.wav
//
// Renders an embedded tune N (1..12) or any PSID file the way the player
// does: reset, load, init with song 0, then FRAMES play calls of 882 samples
// each, written as a 44100 Hz 16-bit mono WAV file. The samples go to the
// file frame by frame; the file lands under its name only when whole. Warns
// when the image's header is read other than it says, when init or play
// calls were cut off at the instruction bound, and when the run's
// instruction budget was spent (the remaining frames then play without
// their play calls).
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "sid/sid_cpu.h"
#include "sid/sid_machine.h"
#include "tools/png/png_writer.h"
#include "tools/psid/psid_header.h"
#include "tools/source/source.h"

using namespace sid;

namespace {

// The most play calls one WAV file can hold.
constexpr long long kMaxFrames = static_cast<long long>(kMaxWavSamples / kFrameSamples);
// The most 6502 instructions one run executes: about 20 s of routines that
// never return, while a real tune's longest run (670 instructions a call,
// kMaxFrames calls) needs a sixth of it.
constexpr std::uint64_t kMaxRunInstructions = 10'000'000'000ull;

int usage() {
    std::fprintf(stderr, "usage: sid-render FILE.sid|N FRAMES OUT.wav\n"
                         "  N: embedded tune 1..12; FRAMES: play calls of 882 samples, 0..%lld\n", kMaxFrames);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    source::checkStandardOutputAtExit("sid-render");
    if (argc != 4) return usage();
    long long frames = 0;
    if (!source::parseInt(argv[2], 0, std::numeric_limits<long long>::max(), frames)) {
        std::fprintf(stderr, "sid-render: FRAMES '%s' is not a whole number 0 or more\n", argv[2]);
        return usage();
    }
    if (frames > kMaxFrames) {
        std::fprintf(stderr,
                     "sid-render: %lld frames are %llu bytes of samples, past the 4 GiB a WAV file holds "
                     "(at most %lld frames)\n",
                     frames, static_cast<unsigned long long>(frames) * kFrameSamples * 2, kMaxFrames);
        return 2;
    }

    std::string file;
    const std::uint8_t* image = nullptr;
    std::size_t count = 0;
    long long tune = 0;
    std::string name = argv[1];
    source::Problems problems;
    if (source::parseInt(argv[1], std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), tune)) {
        if (tune < 1 || tune > TuneTable::kTunes) {
            std::fprintf(stderr, "sid-render: embedded tunes are 1..12\n");
            return 2;
        }
        image = tuneTable[static_cast<int>(tune)].data;
        count = tuneTable[static_cast<int>(tune)].size;
        name = "embedded tune " + std::to_string(tune);
        if (count == 0) std::fprintf(stderr, "sid-render: warning: embedded tune %lld is empty\n", tune);
    } else {
        if (!source::readFile(argv[1], kMaxPsidImage, file, problems)) {
            source::report("sid-render", problems);
            return 1;
        }
        image = reinterpret_cast<const std::uint8_t*>(file.data());
        count = file.size();
    }
    for (const std::string& c : psidCorrections(image, count))
        std::fprintf(stderr, "sid-render: %s: warning: %s\n", name.c_str(), c.c_str());

    source::OutputFile out;
    if (!out.open(argv[3], problems)) {
        source::report("sid-render", problems);
        return 1;
    }
    const std::vector<std::uint8_t> header =
        wavHeaderMono16(kSampleRate, static_cast<std::uint64_t>(frames) * kFrameSamples);
    out.write(header.data(), header.size());

    resetMachine(kSampleRate);
    loadPsidWhole(image, count);
    startSong(0);
    const bool initCutOff = sidMachine.lastCallCutOff != 0;
    std::uint64_t instructions = sidMachine.lastCallInstructions;
    long long playCutOffs = 0, budgetSpentAt = -1;
    std::int16_t samples[kFrameSamples];
    std::uint8_t bytes[kFrameSamples * 2];
    for (long long k = 0; k < frames; ++k) {
        if (budgetSpentAt < 0 && instructions + kMaxRoutineInstructions > kMaxRunInstructions) budgetSpentAt = k;
        if (budgetSpentAt >= 0) {
            renderSamples(samples, kFrameSamples);
        } else {
            playFrame(samples, kFrameSamples);
            instructions += sidMachine.lastCallInstructions;
            if (sidMachine.lastCallCutOff != 0) ++playCutOffs;
        }
        for (int i = 0; i < kFrameSamples; ++i) {
            const auto v = static_cast<std::uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<std::uint8_t>(v);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        if (!out.write(bytes, sizeof bytes)) break;
    }
    if (!out.commit(problems)) {
        source::report("sid-render", problems);
        return 1;
    }
    if (initCutOff) std::fprintf(stderr, "sid-render: %s: warning: the init call was cut off at the instruction bound\n", name.c_str());
    if (playCutOffs > 0)
        std::fprintf(stderr, "sid-render: %s: warning: %lld of %lld play calls were cut off at the instruction bound\n",
                     name.c_str(), playCutOffs, frames);
    if (budgetSpentAt >= 0)
        std::fprintf(stderr,
                     "sid-render: %s: warning: the run's %llu instructions were spent by frame %lld; the %lld frames "
                     "after it play without their play calls\n",
                     name.c_str(), static_cast<unsigned long long>(kMaxRunInstructions), budgetSpentAt,
                     frames - budgetSpentAt);
    return 0;
}
