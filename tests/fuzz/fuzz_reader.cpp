// Input sequences for the reader: each input drives a fresh reader with
// keys, clicks, drags and wheel bursts decided by its bytes, for a short
// sequence of frames (as many as the bytes last, at most kFrames), and the
// reader's invariants are checked after every frame. An input is cheap so
// that the fuzzer tries many: a few frames, a budget of presented frames (a
// wipe is 150 of them, pure drawing: one that would pass the budget ends the
// input), and only the state a frame changes set back between inputs. The
// soak runs the long sequences, wipes and all.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/magazine.h"
#include "core/screen.h"
#include "core/services.h"
#include "display/headless.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "reader/reader.h"
#include "tools/soak/monkey.h"

namespace {
constexpr int kFrames = 8;
// Presented frames an input may take: its reader frames and a wipe's first
// frames, not a whole wipe.
constexpr int kPresentedFrames = 24;

struct InputBytes : ByteSource {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    InputBytes(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    bool done() const { return at >= size; }
    std::uint8_t next() override { return at < size ? data[at++] : 0; }
};

// Thrown when an input has spent its presented frames.
struct BudgetSpent {};

// The reader as start-up and entering it leave it, taken once: an input
// starts from a copy of this instead of starting the magazine up again.
// The issue's text itself never changes; only the marks of shown articles.
struct ReaderStart {
    decltype(reader::state) reader;
    decltype(issue::viewer) viewer;
    decltype(issue::content.articleShown) shown;
    core::ScreenBuffer screen;
};

// The buffer the reader draws into and presents from.
core::ScreenBuffer screen;

const ReaderStart& readerStart() {
    static const ReaderStart* start = [] {
        static display::HeadlessPlatform headless;
        display::setPlatform(&headless);
        reader::state = reader::ReaderState{};
        core::clearExitRequest();
        app::startUp();
        headless.openWindow("fuzz", 800, 600);
        app::enterReader(screen);
        music::stopSong();
        auto* s = new ReaderStart{reader::state, issue::viewer, {}, screen};
        std::memcpy(s->shown, issue::content.articleShown, sizeof s->shown);
        display::setPlatform(nullptr);
        return s;
    }();
    return *start;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;
    const ReaderStart& start = readerStart();
    auto headless = std::make_unique<display::HeadlessPlatform>();
    headless->frameLimit = kPresentedFrames;
    headless->onFrameLimit = [] { throw BudgetSpent{}; };
    display::setPlatform(headless.get());
    headless->openWindow("fuzz", 800, 600);
    reader::state = start.reader;
    issue::viewer = start.viewer;
    std::memcpy(issue::content.articleShown, start.shown, sizeof start.shown);
    screen = start.screen;
    core::clearExitRequest();
    music::selectSong(1);
    InputBytes bytes(data, size);
    try {
        for (int frame = 1; !bytes.done() && frame <= kFrames; ++frame) {
            scheduleRandomInput(*headless, bytes);
            if (!reader::frame(screen)) core::clearExitRequest();
            std::string why;
            if (frame > 1 && !readerInvariantsHold(why)) {
                std::fprintf(stderr, "frame %d: %s\n", frame, why.c_str());
                std::abort();
            }
        }
    } catch (const BudgetSpent&) {
        // Inside a wipe: the rest is drawing.
    }
    music::stopSong();
    display::setPlatform(nullptr);
    return 0;
}
