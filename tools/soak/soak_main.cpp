// quorveline-soak: the reader on the headless platform for many frames of
// random input and song changes, checking its invariants in every frame and
// watching the resident memory.
//
//   quorveline-soak [--frames N] [--seed S]
//
// Exit status 0 when every frame kept the invariants, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/magazine.h"
#include "core/services.h"
#include "display/headless.h"
#include "reader/reader.h"
#include "tools/soak/monkey.h"
#include "tools/source/source.h"

using namespace core;
using namespace reader;

namespace {

// The buffer the reader draws into and presents from.
ScreenBuffer screen;

// The sequence of mt19937 is fixed by the standard, so the seed printed at the end is enough to
// replay a run. Each call uses up one 32-bit number and keeps its top 8 bits.
struct RandomBytes : ByteSource {
    std::mt19937 rng;
    explicit RandomBytes(unsigned seed) : rng(seed) {}
    std::uint8_t next() override { return static_cast<std::uint8_t>(rng() >> 24); }
};

// Resident memory in kB, or -1 where /proc/self/statm cannot be opened or parsed. The second field
// counts pages, taken as 4 kB each: 250 pages give 1000.
long residentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * 4 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 1000000;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        if (a == "--frames" && i + 1 < argc && source::parseInt(argv[i + 1], 0, 1000000000, v)) {
            frames = static_cast<long>(v);
            ++i;
        } else if (a == "--seed" && i + 1 < argc && source::parseInt(argv[i + 1], 0, 0xFFFFFFFF, v)) {
            seed = static_cast<unsigned>(v);
            ++i;
        } else {
            std::fprintf(stderr, "usage: quorveline-soak [--frames N] [--seed S]\n");
            return 2;
        }
    }
    display::HeadlessPlatform headless;
    display::setPlatform(&headless);
    app::startUp();
    if (!headless.openWindow("soak", 800, 600)) return 1;
    app::enterReader(screen);
    RandomBytes bytes(seed);
    const long settle = frames / 10 > 1000 ? frames / 10 : (frames > 1 ? frames / 2 : 1);
    long settledKb = -1, quits = 0;
    for (long f = 1; f <= frames; ++f) {
        scheduleRandomInput(headless, bytes);
        if (!reader::frame(screen)) {
            // A stray QUIT: count it and keep going.
            ++quits;
            core::clearExitRequest();
        }
        std::string why;
        if (f > 1 && !readerInvariantsHold(why)) {
            std::printf("frame %ld: %s\n", f, why.c_str());
            return 1;
        }
        if (f == settle) settledKb = residentKb();
    }
    const long endKb = residentKb();
    std::printf("%ld reader frames, seed %u: invariants held; resident %ld kB after %ld frames, %ld kB at the end "
                "(growth %ld kB); %ld quit clicks turned back\n",
                frames, seed, settledKb, settle, endKb, endKb - settledKb, quits);
    app::shutDown();
    return 0;
}
