// quorveline-icon DESCRIPTION OUTDIR
// Draws every size the description lists as OUTDIR/quorveline-N.png.
#include <cstdio>
#include <string>

#include "tools/icon/icon.h"
#include "tools/png/png_writer.h"
#include "tools/source/source.h"

// Exit codes are 0 when all sizes were written, 1 after a reported problem and 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorveline-icon DESCRIPTION OUTDIR\n");
        return 2;
    }
    std::string text;
    icon::IconStyle style;
    source::Problems problems;
    // The order matters: the text is parsed only if it could be read.
    bool ok = source::readText(argv[1], text, problems) && icon::parseIconStyle(text, argv[1], style, problems);
    // The first size that cannot be drawn or written ends the loop, and pictures written before it
    // stay in the output folder.
    for (std::size_t i = 0; ok && i < style.sizes.size(); ++i) {
        const icon::IconSize& size = style.sizes[i];
        std::vector<std::uint8_t> rgb;
        const std::string path = std::string(argv[2]) + "/quorveline-" + std::to_string(size.size) + ".png";
        ok = icon::drawIcon(style, size, rgb, problems) && writePngRgb(path, size.size, size.size, rgb.data(), problems);
    }
    if (ok) return 0;
    source::report("quorveline-icon", problems);
    return 1;
}
