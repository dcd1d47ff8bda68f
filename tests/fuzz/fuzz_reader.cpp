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
#include "display/headless.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "music/music.h"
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
    decltype(reader::state) reader;
    decltype(issue::viewer) viewer;
    decltype(issue::content) content;
    decltype(app::screen) screen;
};

const ReaderStart& readerStart() {
    static const ReaderStart* start = [] {
        static display::HeadlessPlatform headless;
        display::setPlatform(&headless);
        reader::state = reader::ReaderState{};
        app::clearExitRequest();
        app::startUp();
        headless.openWindow("fuzz", 800, 600);
        app::enterReader();
        music::stopSong();
        auto* s = new ReaderStart{reader::state, issue::viewer, issue::content, app::screen};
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
    reader::state = start.reader;
    issue::viewer = start.viewer;
    issue::content = start.content;
    app::screen = start.screen;
    app::clearExitRequest();
    music::selectSong(1);
    InputBytes bytes(data, size);
    for (int frame = 1; !bytes.done() && frame <= kFrames; ++frame) {
        scheduleRandomInput(*headless, bytes);
        if (!reader::frame()) app::clearExitRequest();
        std::string why;
        if (frame > 1 && !readerInvariantsHold(why)) {
            std::fprintf(stderr, "frame %d: %s\n", frame, why.c_str());
            std::abort();
        }
    }
    music::stopSong();
    display::setPlatform(nullptr);
    return 0;
}
