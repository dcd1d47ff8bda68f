// frame-compare: compares a screenshot with a captured frame, or checks
// single pixels of a screenshot.
//
//   frame-compare SHOT.png --crop X Y          take the 800 x 600 frame at X, Y of the shot
//                 [--scale S]                   the frame is shown S times enlarged: a whole S gives N x N
//                                               screen pixels each, which must all agree; any other S is
//                                               read at the screen pixel under each frame pixel's centre
//                 [--bits 888|565|555]          compare at this depth (a 16- or 15-bit display drops low bits)
//                 [--tolerance T]               colours match when no channel differs by more than T
//                                               (for filtered scales; default 0)
//                 [--against FRAME.png --min-match F [--region X0 Y0 X1 Y1]...]
//                 [--pixel X Y RRGGBB]...       the frame pixel must be this colour
//
// Exit status 0 when every check holds, 1 otherwise, 2 on a usage error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/png/png_writer.h"
#include "tools/source/source.h"

namespace {

struct Region {
    int x0, y0, x1, y1;
};
struct PixelCheck {
    int x, y;
    std::uint32_t colour;
};

// The top byte stays: a screenshot pixel has it 0, a block of mixed colours not.
std::uint32_t depthMask = 0xFFFFFFFFu;

std::uint32_t reduce(std::uint32_t p) { return p & depthMask; }

int tolerance = 0;

bool same(std::uint32_t a, std::uint32_t b) {
    a = reduce(a);
    b = reduce(b);
    if (tolerance == 0 || ((a | b) >> 24) != 0) return a == b;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: frame-compare SHOT.png [--crop X Y] [--scale S] [--bits 888|565|555] [--tolerance T] "
                         "[--against F.png --min-match F [--region X0 Y0 X1 Y1]...] [--pixel X Y RRGGBB]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string shotPath = argv[1];
    std::string against;
    double minMatch = 1.0;
    int cropX = 0, cropY = 0;
    double scale = 1.0;
    std::vector<Region> regions;
    std::vector<PixelCheck> pixels;
    bool bad = false;
    auto whole = [&](const char* text) {
        long long v = 0;
        if (!source::parseInt(text, -100000, 100000, v)) bad = true;
        return static_cast<int>(v);
    };
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto need = [&](int n) { return i + n < argc; };
        if (a == "--crop" && need(2)) {
            cropX = whole(argv[++i]);
            cropY = whole(argv[++i]);
        } else if (a == "--bits" && need(1)) {
            const std::string bits = argv[++i];
            depthMask = bits == "565" ? 0xFFF8FCF8u : bits == "555" ? 0xFFF8F8F8u : 0xFFFFFFFFu;
        } else if (a == "--scale" && need(1)) {
            if (!source::parseReal(argv[++i], 0.1, 100.0, scale)) bad = true;
        } else if (a == "--tolerance" && need(1)) {
            tolerance = whole(argv[++i]);
            if (tolerance < 0 || tolerance > 255) bad = true;
        } else if (a == "--against" && need(1)) {
            against = argv[++i];
        } else if (a == "--min-match" && need(1)) {
            if (!source::parseReal(argv[++i], 0.0, 1.0, minMatch)) bad = true;
        } else if (a == "--region" && need(4)) {
            Region r{};
            r.x0 = whole(argv[++i]);
            r.y0 = whole(argv[++i]);
            r.x1 = whole(argv[++i]);
            r.y1 = whole(argv[++i]);
            regions.push_back(r);
        } else if (a == "--pixel" && need(3)) {
            PixelCheck p{};
            p.x = whole(argv[++i]);
            p.y = whole(argv[++i]);
            unsigned long long colour = 0;
            if (!source::parseUnsignedBase(argv[++i], 16, 0xFFFFFF, colour)) bad = true;
            p.colour = static_cast<std::uint32_t>(colour);
            pixels.push_back(p);
        } else {
            return usage();
        }
    }
    if (bad) return usage();
    int w = 0, h = 0;
    std::vector<std::uint32_t> shot;
    source::Problems problems;
    if (!readPngXrgb(shotPath, w, h, shot, problems)) {
        source::report("frame-compare", problems);
        return 2;
    }
    const int block = static_cast<int>(scale);
    const bool wholeScale = block == scale;
    if (cropX < 0 || cropY < 0 || cropX + static_cast<int>(std::ceil(800 * scale)) > w ||
        cropY + static_cast<int>(std::ceil(600 * scale)) > h) {
        std::fprintf(stderr, "%s is %dx%d: no 800x600 frame at %d,%d\n", shotPath.c_str(), w, h, cropX, cropY);
        return 1;
    }
    // A frame pixel shown enlarged by a whole number reads as its block's
    // colour only when every screen pixel of the block has it; otherwise as a
    // colour no frame has. Filtered, it reads as the pixel under its centre.
    auto frame = [&](int x, int y) {
        if (!wholeScale) {
            const int sx = std::min(cropX + static_cast<int>((x + 0.5) * scale), w - 1);
            const int sy = std::min(cropY + static_cast<int>((y + 0.5) * scale), h - 1);
            return shot[static_cast<std::size_t>(sy * w + sx)];
        }
        const std::uint32_t first = shot[static_cast<std::size_t>((y * block + cropY) * w + x * block + cropX)];
        for (int dy = 0; dy < block; ++dy)
            for (int dx = 0; dx < block; ++dx)
                if (reduce(shot[static_cast<std::size_t>((y * block + dy + cropY) * w + x * block + dx + cropX)]) !=
                    reduce(first))
                    return 0xFF000000u;
        return first;
    };
    bool ok = true;
    for (const PixelCheck& p : pixels) {
        const std::uint32_t got = reduce(frame(p.x, p.y)), want = reduce(p.colour);
        if (!same(got, want)) {
            std::printf("pixel %d,%d is %06X, expected %06X\n", p.x, p.y, got, want);
            ok = false;
        }
    }
    if (!against.empty()) {
        int fw = 0, fh = 0;
        std::vector<std::uint32_t> ref;
        if (readPngXrgb(against, fw, fh, ref, problems) && (fw != 800 || fh != 600))
            problems.add({against}, "a " + std::to_string(fw) + "x" + std::to_string(fh) + " picture, not an 800x600 frame");
        if (!problems.empty()) {
            source::report("frame-compare", problems);
            return 2;
        }
        if (regions.empty()) regions.push_back({0, 0, 799, 599});
        long total = 0, matching = 0;
        for (const Region& r : regions)
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) {
                    ++total;
                    if (same(frame(x, y), ref[static_cast<std::size_t>(y * 800 + x)])) ++matching;
                }
        const double match = total ? static_cast<double>(matching) / static_cast<double>(total) : 1.0;
        std::printf("%s vs %s: %.4f of %ld pixels match (need %.4f)\n", shotPath.c_str(), against.c_str(), match, total,
                    minMatch);
        if (match < minMatch) ok = false;
    }
    return ok ? 0 : 1;
}
