// Shared set-up for the reader tests: a fresh process-wide state, a headless
// platform, a synthetic font and skins, test articles, and one reader frame
// in the program's frame order.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/services.h"
#include "display/headless.h"
#include "issue/content.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "reader/reader.h"

using namespace core;
using namespace issue;
using namespace reader;
using namespace music;

namespace rt {

// The buffer the tests' frames are drawn into and presented from.
inline ScreenBuffer screen;

// The font palette entries 0..11 the font uses; the rest are a ramp.
inline const std::uint8_t* fontPaletteForTests() {
    static std::uint8_t palette[768];
    static const int listed[12][3] = {{0, 0, 0},       {132, 130, 132}, {252, 2, 252},   {196, 194, 196},
                                      {68, 66, 68},    {188, 190, 188}, {252, 254, 252}, {100, 98, 68},
                                      {28, 30, 28},    {132, 134, 132}, {212, 210, 212}, {84, 82, 84}};
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) palette[3 * i + c] = static_cast<std::uint8_t>(i < 12 ? listed[i][c] : (i * 7 + c * 31) & 0xFF);
    return palette;
}

// Shade of glyph code q, face f at glyph row i, column j: every glyph has
// background pixels and pixels of shades 1..11; code 255 and space are empty.
inline int syntheticShade(int q, int f, int i, int j) {
    if (q < 33 || q > 254) return 0;
    if ((i + j + q + f) % 4 == 0) return 0;
    return 1 + (i * 9 + j + q + f) % 11;
}

inline const std::uint8_t* syntheticFontSheet() {
    static std::uint8_t sheet[2048 * 28];
    std::memset(sheet, 0, sizeof sheet);
    for (int f = 1; f <= 2; ++f)
        for (int q = 33; q <= 254; ++q)
            for (int i = 0; i < 12; ++i)
                for (int j = 0; j < 9; ++j)
                    sheet[((f == 1 ? 0 : 14) + i) * 2048 + (q - 32) * 9 + 1 + j] =
                        static_cast<std::uint8_t>(syntheticShade(q, f, i, j));
    return sheet;
}

// Skin 1 ("Grunge") or 2 ("Carbon"), as the button table numbers them.
inline Skin skinNumbered(int n) { return n == 2 ? Skin::Carbon : Skin::Grunge; }
// Button 1..10 of the button table (QUIT .. MUSIC 4).
inline Button buttonNumbered(int n) { return static_cast<Button>(n - 1); }
// Menu 1 (Charts) or 2 (Articles).
inline Tab tabNumbered(int n) { return n == 1 ? Tab::Charts : Tab::Articles; }

// Skin backgrounds: non-black everywhere and different per skin.
inline std::uint32_t skinPixel(int skin, int x, int y) {
    const std::uint32_t pattern = static_cast<std::uint32_t>((x * 3 + y * 5) & 0x3F);
    return (skin == 1 ? 0x203040u : 0x402010u) + pattern * 0x010101u;
}

// Channel-by-channel blend, new = floor((source * a + old * (256 - a)) / 256).
inline std::uint32_t blend(std::uint32_t d, int a, int r, int g, int b) {
    auto ch = [&](int s, int shift) {
        const int o = static_cast<int>((d >> shift) & 0xFF);
        return static_cast<std::uint32_t>((s * a + o * (256 - a)) / 256) << shift;
    };
    return ch(r, 16) | ch(g, 8) | ch(b, 0);
}

inline int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// Straight from the band formula, as reader/reader.h gives it (cyclingColour).
inline std::uint32_t mode8Reference(double readerTime, int k, bool centre) {
    const double t = readerTime + k;
    const double a = centre ? 124.0 : 64.0, c = centre ? 125.0 : 65.0;
    const int r = nearest(a * std::sin(0.01 * t) + c);
    const int g = nearest(a * std::sin(0.012 * t + 0.96) + c);
    const int b = nearest(a * std::sin(0.013 * t + 2.47) + c);
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// Puts lines rows into the viewer directly (as the loader leaves them):
// row r holds text text(r), colour 2 and face 1 for every character, band
// code band(r).
struct TestLine {
    std::string text;
    std::string band = "0";
    int face = 1;
    int colour = 2;
};

inline void setArticle(const std::vector<TestLine>& lines) {
    static std::vector<std::string> bands;  // keeps the band codes alive
    bands.clear();
    bands.reserve(lines.size());
    for (int r = 0; r <= kMaxLine; ++r) {
        for (int j = 0; j <= 80; ++j) {
            viewer.glyphGrid[r][j] = 0;
            viewer.colourGrid[r][j] = 1;
            viewer.faceGrid[r][j] = 0;
        }
        viewer.bandList[r] = {};
    }
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const TestLine& line = lines[r];
        for (std::size_t j = 1; j <= 80 && j <= line.text.size(); ++j) {
            viewer.glyphGrid[r][j] = static_cast<std::uint8_t>(line.text[j - 1]);
            viewer.colourGrid[r][j] = static_cast<std::uint8_t>(line.colour);
            viewer.faceGrid[r][j] = static_cast<std::uint8_t>(line.face);
        }
        bands.push_back(line.band);
    }
    for (std::size_t r = 0; r < lines.size(); ++r) viewer.bandList[r] = bands[r];
    viewer.lineCount = static_cast<int>(lines.size());
    viewer.topLine = 0;
    viewer.lineOffset = 0;
}

// An article of n lines of text "Line r", without bands.
inline void setPlainArticle(int n) {
    std::vector<TestLine> lines(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) lines[static_cast<std::size_t>(r)].text = "Line " + std::to_string(r);
    setArticle(lines);
}

// The channels and the notes per channel the fake player reports.
inline int fakeChannelCount = 0;
inline int fakeNotes[8] = {};
inline int fakeChannels() { return fakeChannelCount; }
inline int fakeNote(int c) { return c >= 0 && c < 8 ? fakeNotes[c] : 0; }

// Fresh state for the whole reader, on a new headless platform.
inline std::unique_ptr<display::HeadlessPlatform> freshReader() {
    static ReaderState blankReader;
    static ViewerState blankViewer;
    static IssueContent blankContent;
    reader::state = blankReader;
    viewer = blankViewer;
    content = blankContent;
    core::clearExitRequest();
    music::state = music::MusicState{};
    fakeChannelCount = 0;
    for (int& n : fakeNotes) n = 0;

    auto h = std::make_unique<display::HeadlessPlatform>();
    display::setPlatform(h.get());

    // The menu data of the issue: slots 1..16 enabled, 17..20 disabled.
    static std::string labels[21];
    for (int k = 1; k <= 20; ++k) {
        labels[k] = "Entry " + std::to_string(k);
        content.menuLabel[k] = labels[k];
        content.menuEnabled[k] = k <= 16 ? 1 : 0;
    }
    content.articleShown[11] = 1;
    content.readerTitle = "THE QUORVELINE CHARTS ISSUE 42";
    static std::string tickers[6];
    const std::string prefix = std::string(65, ' ') +
                               "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ";
    const char* credits[5] = {"", "Song One composed by A....", "Song Two composed by B and C....",
                              "Song Three composed by D....", "Song Four composed by E....."};
    for (int n = 1; n <= 4; ++n) tickers[n] = prefix + credits[n];
    tickers[5] = prefix;
    for (int n = 1; n <= 5; ++n) content.tickerText[n] = tickers[n];

    setPlainArticle(20);
    reader::prepare(syntheticFontSheet(), fontPaletteForTests());
    reader::state.channelSource = fakeChannels;
    reader::state.noteSource = fakeNote;

    for (int skin = 1; skin <= 2; ++skin)
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) skinBackground[skinNumbered(skin)].at(x, y) = skinPixel(skin, x, y);
    clearScreen(screen);
    h->openWindow("test", kScreenWidth, kScreenHeight);
    return h;
}

// The issue itself in the content tables, the editorial loaded.
inline void realIssue() {
    fillArticleTables();
    setupIssueStrings();
    loadArticle(11);
}

inline int runFrames(int n) {
    int done = 0;
    while (done < n && reader::frame(screen)) ++done;
    return done;
}

}  // namespace rt

using rt::screen;
