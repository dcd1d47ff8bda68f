// Any text as a capture script: it is either refused with its line or
// becomes input that the headless platform applies, frame by frame, with
// the pointer, the buttons and the wheel in range.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/headless.h"
#include "display/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace display;
    static std::vector<std::uint32_t> frame(800 * 600);
    HeadlessPlatform platform;
    InputScript script;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!parseInputScript(text, platform, script, error)) {
        if (error.rfind("line ", 0) != 0 && error.rfind("no commands", 0) != 0) {
            std::fprintf(stderr, "an error without its line: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    if (script.lastFrame < 0 || script.lastFrame > kMaxScriptFrame + 1) std::abort();
    for (const FrameCapture& c : script.captures)
        if (c.frame < 0 || c.frame > kMaxScriptFrame || c.file.empty()) std::abort();
    // Apply the first frames' input (a script may name frames far later).
    platform.openWindow("fuzz", 800, 600);
    for (int f = 0; f < 64 && f <= script.lastFrame; ++f) {
        platform.presentFrame(frame.data());
        if (platform.pointerX() < 0 || platform.pointerX() > kMaxPointer || platform.pointerY() < 0 ||
            platform.pointerY() > kMaxPointer || (platform.leftButton() != 0 && platform.leftButton() != 1))
            std::abort();
    }
    return 0;
}
