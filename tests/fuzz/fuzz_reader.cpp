// Input sequences for the reader: each input drives a fresh reader with
// keys, clicks, drags and wheel bursts decided by its bytes, for as many
// frames as the bytes last, and the reader's invariants are checked after
// every frame.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/magazine.h"
#include "app/services.h"
#include "display/headless.h"
#include "reader/reader.h"
#include "tools/soak/monkey.h"

using namespace app;
using namespace reader;
using namespace issue;

namespace {
struct InputBytes : ByteSource {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    InputBytes(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    bool done() const { return at >= size; }
    std::uint8_t next() override { return at < size ? data[at++] : 0; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    auto headless = std::make_unique<display::HeadlessPlatform>();
    display::setPlatform(headless.get());
    reader = ReaderState{};
    app::clearExitRequest();
    app::startUp();
    headless->openWindow("fuzz", 800, 600);
    app::enterReader();
    InputBytes bytes(data, size);
    for (int frame = 1; !bytes.done(); ++frame) {
        scheduleRandomInput(*headless, bytes);
        if (!reader::frame()) app::clearExitRequest();
        std::string why;
        if (frame > 1 && !readerInvariantsHold(why)) {
            std::fprintf(stderr, "frame %d: %s\n", frame, why.c_str());
            std::abort();
        }
    }
    app::shutDown();
    display::setPlatform(nullptr);
    return 0;
}
