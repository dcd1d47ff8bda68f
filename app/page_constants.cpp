// qv-page-constants FILE: the program's numbers the web page needs before the
// program itself is there (the frame's size, the sample rate, the reader's
// frame rate, the key numbers), written from the program's headers as one
// JSON object for the page's build to put into page.js.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/screen.h"
#include "display/platform.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv-page-constants FILE\n");
        return 2;
    }
    std::string json = "{\"width\":" + std::to_string(core::kScreenWidth) +
                       ",\"height\":" + std::to_string(core::kScreenHeight) +
                       ",\"sampleRate\":" + std::to_string(display::kSampleRate) +
                       ",\"readerFramesPerSecond\":" + std::to_string(static_cast<int>(display::kReaderFramesPerSecond)) +
                       ",\"keys\":{";
    for (int k = 0; k < static_cast<int>(display::Key::Count); ++k)
        json += std::string(k == 0 ? "" : ",") + "\"" + display::keyName(static_cast<display::Key>(k)) +
                "\":" + std::to_string(k);
    json += "}}";
    std::FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr || std::fputs(json.c_str(), f) < 0 || std::fclose(f) != 0) {
        std::fprintf(stderr, "%s: cannot write (%s)\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
