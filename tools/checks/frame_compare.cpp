// frame-compare: compares a screenshot with a captured frame, or checks
// single pixels of a screenshot.
//
//   frame-compare SHOT.png --crop X Y          take the 800 x 600 frame at X, Y of the shot
//                 [--scale N]                   the frame is shown N times enlarged (N x N screen pixels each)
//                 [--bits 888|565|555]          compare at this depth (a 16- or 15-bit display drops low bits)
//                 [--against FRAME.png --min-match F [--region X0 Y0 X1 Y1]...]
//                 [--pixel X Y RRGGBB]...       the frame pixel must be this colour
//
// Exit status 0 when every check holds, 1 otherwise, 2 on a usage error.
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

std::uint32_t reduce(std::uint32_t p, bool) { return p & depthMask; }

int usage() {
    std::fprintf(stderr, "usage: frame-compare SHOT.png [--crop X Y] [--scale N] [--bits 888|565|555] [--against F.png --min-match F "
                         "[--region X0 Y0 X1 Y1]...] [--pixel X Y RRGGBB]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string shotPath = argv[1];
    std::string against;
    double minMatch = 1.0;
    int cropX = 0, cropY = 0, scale = 1;
    bool b565 = false;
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
            b565 = bits != "888";
            depthMask = bits == "565" ? 0xFFF8FCF8u : bits == "555" ? 0xFFF8F8F8u : 0xFFFFFFFFu;
        } else if (a == "--scale" && need(1)) {
            scale = std::atoi(argv[++i]);
            if (scale < 1) return usage();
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
    if (!readPngXrgb(shotPath, w, h, shot)) {
        std::fprintf(stderr, "cannot read %s\n", shotPath.c_str());
        return 2;
    }
    if (cropX < 0 || cropY < 0 || cropX + 800 * scale > w || cropY + 600 * scale > h) {
        std::fprintf(stderr, "%s is %dx%d: no 800x600 frame at %d,%d\n", shotPath.c_str(), w, h, cropX, cropY);
        return 1;
    }
    // A frame pixel shown enlarged reads as its block's colour only when every
    // screen pixel of the block has it; otherwise as a colour no frame has.
    auto frame = [&](int x, int y) {
        const std::uint32_t first = shot[static_cast<std::size_t>((y * scale + cropY) * w + x * scale + cropX)];
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                if (reduce(shot[static_cast<std::size_t>((y * scale + dy + cropY) * w + x * scale + dx + cropX)], b565) !=
                    reduce(first, b565))
                    return 0xFF000000u;
        return first;
    };
    bool ok = true;
    for (const PixelCheck& p : pixels) {
        const std::uint32_t got = reduce(frame(p.x, p.y), b565), want = reduce(p.colour, b565);
        if (got != want) {
            std::printf("pixel %d,%d is %06X, expected %06X\n", p.x, p.y, got, want);
            ok = false;
        }
    }
    if (!against.empty()) {
        int fw = 0, fh = 0;
        std::vector<std::uint32_t> ref;
        if (!readPngXrgb(against, fw, fh, ref) || fw != 800 || fh != 600) {
            std::fprintf(stderr, "cannot read an 800x600 frame from %s\n", against.c_str());
            return 2;
        }
        if (regions.empty()) regions.push_back({0, 0, 799, 599});
        long total = 0, same = 0;
        for (const Region& r : regions)
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) {
                    ++total;
                    if (reduce(frame(x, y), b565) == reduce(ref[static_cast<std::size_t>(y * 800 + x)], b565)) ++same;
                }
        const double match = total ? static_cast<double>(same) / static_cast<double>(total) : 1.0;
        std::printf("%s vs %s: %.4f of %ld pixels match (need %.4f)\n", shotPath.c_str(), against.c_str(), match, total,
                    minMatch);
        if (match < minMatch) ok = false;
    }
    return ok ? 0 : 1;
}
