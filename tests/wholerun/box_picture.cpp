// box-picture CAPTION TEXT OUT.png: the desktop's drawn message box for that
// caption and text on an 800 x 600 black frame, as a reference for the
// real-window tests; prints the box's and the OK button's rectangles
// (x y w h each, frame pixels) on one line.
#include <cstdio>
#include <string>
#include <vector>

#include "display/message_box.h"
#include "tools/png/png_writer.h"
#include "tools/source/source.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: box-picture CAPTION TEXT OUT.png\n");
        return 2;
    }
    display::DrawnMessageBox box;
    box.layOut(argv[1], argv[2], 800, 600);
    const display::BoxRect& r = box.box();
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(r.w * r.h)), frame(800 * 600, 0);
    box.draw(picture.data(), false);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) frame[static_cast<std::size_t>((r.y + y) * 800 + r.x + x)] = picture[static_cast<std::size_t>(y * r.w + x)];
    source::Problems problems;
    if (!writePngXrgb(argv[3], 800, 600, frame.data(), problems)) {
        source::report("box-picture", problems);
        return 1;
    }
    const display::BoxRect& ok = box.ok();
    std::printf("%d %d %d %d %d %d %d %d\n", r.x, r.y, r.w, r.h, ok.x, ok.y, ok.w, ok.h);
    return 0;
}
