// quorveline-icon DESCRIPTION OUTDIR
// Draws every size the description lists as OUTDIR/quorveline-N.png, and
// the window's size ("window N") as OUTDIR/window_icon.bin (RGB rows) with
// OUTDIR/window_icon.cpp, which compiles it in.
#include <cstdio>
#include <string>

#include "tools/icon/icon.h"
#include "tools/png/png_writer.h"
#include "tools/source/source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorveline-icon DESCRIPTION OUTDIR\n");
        return 2;
    }
    std::string text, error;
    if (!source::readText(argv[1], text, error)) {
        std::fprintf(stderr, "quorveline-icon: %s\n", error.c_str());
        return 1;
    }
    icon::IconStyle style;
    if (!icon::parseIconStyle(text, argv[1], style, error)) {
        std::fprintf(stderr, "quorveline-icon: %s\n", error.c_str());
        return 1;
    }
    for (const icon::IconSize& size : style.sizes) {
        std::vector<std::uint8_t> rgb;
        if (!icon::drawIcon(style, size, rgb, error)) {
            std::fprintf(stderr, "quorveline-icon: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        const std::string path = std::string(argv[2]) + "/quorveline-" + std::to_string(size.size) + ".png";
        if (!writePngRgb(path, size.size, size.size, rgb.data(), error)) {
            std::fprintf(stderr, "quorveline-icon: %s\n", error.c_str());
            return 1;
        }
        if (size.size == style.windowSize) {
            const std::string bin = std::string(argv[2]) + "/window_icon.bin";
            const std::string sizeLine = "const int windowIconSize = " + std::to_string(style.windowSize) + ";\n";
            const std::string cpp = source::embeddingSource("quorveline-icon from packaging/icon.txt",
                                                            "packaging/window_icon.h", {{"windowIcon", bin, rgb.size()}}) +
                                    sizeLine;
            if (!source::writeFile(bin, std::string_view(reinterpret_cast<const char*>(rgb.data()), rgb.size()), error) ||
                !source::writeFile(std::string(argv[2]) + "/window_icon.cpp", cpp, error)) {
                std::fprintf(stderr, "quorveline-icon: %s\n", error.c_str());
                return 1;
            }
        }
    }
    return 0;
}
