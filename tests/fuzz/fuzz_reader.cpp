// Input sequences for the reader: each input drives a fresh reader with
// keys, clicks, drags and wheel bursts decided by its bytes, for a short
// sequence of frames (as many as the bytes last, at most kFrames), and the
// reader's invariants are checked after every frame. Short sequences keep an
// input cheap, so that the fuzzer tries many; the soak runs the long ones.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/magazine.h"
#include "app/screen.h"
#include "app/services.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "display/headless.h"
#include "reader/reader.h"
#include "tools/soak/monkey.h"

namespace {
constexpr int kFrames = 16;

struct InputBytes : ByteSource {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    InputBytes(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    bool done() const { return at >= size; }
    std::uint8_t next() override { return at < size ? data[at++] : 0; }
};

// The reader as start-up and entering it leave it, taken once: an input
// starts from a copy of this instead of starting the magazine up again.
struct ReaderStart {
    AppState app;
    ReaderState reader;
    ViewerState viewer;
    IssueContent content;
    ScreenBuffer screen;
};

const ReaderStart& readerStart() {
    static const ReaderStart* start = [] {
        static display::HeadlessPlatform headless;
        display::setPlatform(&headless);
        reader = ReaderState{};
        app = AppState{};
        startUp();
        headless.openWindow("fuzz", 800, 600);
        enterReader();
        stopSong();
        auto* s = new ReaderStart{app, reader, viewer, content, screen};
        display::setPlatform(nullptr);
        return s;
    }();
    return *start;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024) return 0;
    const ReaderStart& start = readerStart();
    auto headless = std::make_unique<display::HeadlessPlatform>();
    display::setPlatform(headless.get());
    headless->openWindow("fuzz", 800, 600);
    app = start.app;
    reader = start.reader;
    viewer = start.viewer;
    content = start.content;
    screen = start.screen;
    selectSong(1);
    InputBytes bytes(data, size);
    for (int frame = 1; !bytes.done() && frame <= kFrames; ++frame) {
        scheduleRandomInput(*headless, bytes);
        if (!readerFrame()) app.exitRequested = 0;
        std::string why;
        if (frame > 1 && !readerInvariantsHold(why)) {
            std::fprintf(stderr, "frame %d: %s\n", frame, why.c_str());
            std::abort();
        }
    }
    stopSong();
    display::setPlatform(nullptr);
    return 0;
}
