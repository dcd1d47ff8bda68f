// The title and scroller glyphs drawn pass by pass, word by word, exactly as
// the drawing rules read, compared with the intro's own drawing (which
// combines the passes) over random fonts, wave tables and positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/services.h"
#include "intro/intro.h"
#include "issue/content.h"
#include "support.h"

using namespace core;
using namespace issue;
using namespace intro;

namespace {

// Each check paints the screen one plain colour, copies it, draws the expected picture into the
// copy with plain nested loops, then lets the intro draw on the real screen and compares the
// pixels. Both sides read the same intro::state tables and content, so these must be ready before
// the reference draws and must not change until the intro has drawn. sheetSet decides what counts
// as ink for both reference glyphs: a sheet index is set only if its palette colour is not black.
bool sheetSet(int gx, int r) { return intro::state.paletteWords[intro::state.sheetWords[r * 1888 + gx] & 0xFF] != 0; }

// Clips pixel by pixel, so callers may pass positions off the screen. The x test is needed as well
// as the y test: x = 800 would otherwise land in column 0 of the next row.
void put(std::vector<std::uint32_t>& s, long long x, long long y, std::uint32_t c) {
    if (x >= 0 && x < 800 && y >= 0 && y < 600) s[static_cast<std::size_t>(y * 800 + x)] = c;
}

// The pass loop is outermost because the order shows: a later pass overwrites the pixels of an
// earlier one across the whole glyph, not just within its column. Passes 1 to 3 draw the mirrored
// glyph, 4 to 6 the upright one on top.
void referenceScrollerGlyph(std::vector<std::uint32_t>& s, int g, int x) {
    for (int pass = 1; pass <= 6; ++pass)
        for (int j = 0; j < 32; ++j) {
            const int col = x + j;
            // Columns 1 to 798 only, so the copies shifted one column left or right stay within 0
            // to 799.
            if (!(col > 0 && col < 799)) continue;
            for (int r = 0; r < 32; ++r) {
                if (pass <= 3) {
                    const long long ym = intro::state.waveMirror[col];
                    // The mirrored glyph reads the sheet bottom up and stops before row 598: with
                    // ym = 590 only r = 0 to 7 are drawn.
                    if (!sheetSet(g + j, 31 - r) || !(ym + r < 598)) continue;
                    const long long row = ym + r;
                    if (pass == 1 && row + 20 >= 0 && row + 20 <= 630)
                        put(s, col + 1, row + 1, intro::state.mirrorRamp[row + 20]);
                    // A row whose shifted ramp index leaves 0 to 630 is omitted even where it is
                    // on the screen: row 10 gives index -10, so this pass leaves row 9 alone.
                    if (pass == 2 && row - 20 >= 0 && row - 20 <= 630)
                        put(s, col - 1, row - 1, intro::state.mirrorRamp[row - 20]);
                    if (pass == 3 && row >= 0 && row <= 630) put(s, col, row, intro::state.mirrorRamp[row]);
                } else {
                    const long long yu = intro::state.waveUpright[col];
                    if (!sheetSet(g + j, r)) continue;
                    const long long row = yu + r;
                    if (pass == 4) put(s, col + 1, row + 1, 0x444444);
                    if (pass == 5) put(s, col - 1, row - 1, 0xFFFFFF);
                    // The range test guards the ramp index, not the screen; rows 600 to 630 pass
                    // it and are dropped by put.
                    if (pass == 6 && row >= 0 && row <= 630) put(s, col, row, intro::state.scrollerRamp[row]);
                }
            }
        }
}

void referenceTitleGlyph(std::vector<std::uint32_t>& s, int g, long long x, int y) {
    for (int pass = 1; pass <= 3; ++pass)
        for (int j = 0; j < 32; ++j) {
            const long long col = x + j;
            // Unlike the scroller glyph, the title also draws column 799.
            if (!(col > 0 && col < 800)) continue;
            for (int r = 0; r < 32; ++r) {
                if (!sheetSet(g + j, r)) continue;
                // The shadow of column 799 would leave its row: skipped.
                if (pass == 1 && col + 1 < 800) put(s, col + 1, y + r + 1, 0x444444);
                if (pass == 2) put(s, col - 1, y + r - 1, 0xFFFFFF);
                // The ramp is indexed by screen row without a range test: line tops run from 93 to
                // 357, so the rows stay within 93 to 388.
                if (pass == 3) put(s, col, y + r, intro::state.titleRamp[y + r]);
            }
        }
}

// Returns the left sheet column of a character's cell, or -1 if it has none. 'a' folds to 'A', 65,
// giving 33 * 32 = 1056; 'Z' gives 1856, the last cell, and '[' would give 1888, which is
// rejected.
int cellCode(unsigned char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    const int g = (static_cast<int>(c) - 32) * 32;
    return g >= 0 && g < 1888 ? g : -1;
}

void referenceTitleLines(std::vector<std::uint32_t>& s) {
    for (int i = 1; i <= 9; ++i) {
        const std::string_view line = content.introLines[i];
        // Centring counts every character, also those without a cell, which later take no width:
        // three characters with one undrawable start at 352 and cover only 64 columns.
        long long x = 400 - 16 * static_cast<long long>(line.size());
        for (char ch : line) {
            const int g = cellCode(static_cast<unsigned char>(ch));
            if (g < 0) continue;
            referenceTitleGlyph(s, g, x, 60 + 33 * i);
            x += 32;
        }
    }
}

// Draws the scroller window at the current scrollIndex and scrollX.
void referenceScrollerWindow(std::vector<std::uint32_t>& s) {
    const std::string_view text = content.introScroller;
    // floor, not a plain cast: -0.5 must become -1, where a cast would give 0.
    long long x = static_cast<long long>(std::floor(intro::state.scrollX));
    // scrollIndex counts from 1. Characters without a cell use up one of the 28 places but do not
    // move x.
    for (long long k = intro::state.scrollIndex; k < intro::state.scrollIndex + 28 && k <= static_cast<long long>(text.size()); ++k) {
        const char ch = text[static_cast<std::size_t>(k - 1)];
        // 'a' selects cell 0 instead of folding to 'A'; the other lower-case letters fold as
        // usual.
        const int g = ch == 'a' ? 0 : cellCode(static_cast<unsigned char>(ch));
        if (g < 0) continue;
        referenceScrollerGlyph(s, g, static_cast<int>(x));
        x += 32;
    }
}

// Cell 0 is left as emptyFont made it, so a space advances without ink from here.
FontImage randomFont(std::mt19937& rng, int density) {
    FontImage f = emptyFont();
    f.palette[9 * 3 + 1] = 0x80;  // index 9 is set too; index 4 stays black
    std::uniform_int_distribution<int> pick(0, 99);
    for (int cell = 1; cell < 59; ++cell)
        for (int r = 0; r < 32; ++r)
            for (int j = 0; j < 32; ++j) {
                const int p = pick(rng);
                // Index 4 has a black colour, so a drawing that tests the index instead of the
                // colour fails. At density 45 each of the three indices gets about 15 percent of
                // the pixels.
                if (p < density) f.set(cell, j, r, p % 3 == 0 ? 9 : p % 3 == 1 ? 4 : 255);
            }
    return f;
}

class IntroReference : public ::testing::Test {
protected:
    display::HeadlessPlatform headless{1.0 / 60.0};
    FontImage font;
    std::string scroller;
    // Ten empty strings, not one string; slot 0 is unused because the title lines count from 1.
    std::vector<std::string> lines{10};

    void SetUp() override {
        resetForIntroTest();
        display::setPlatform(&headless);
    }
    // introFontSource gets pointers into the font member, so the font is moved there first and
    // converted only afterwards.
    void useFont(FontImage f) {
        font = std::move(f);
        introFontSource = {font.sheet.data(), font.palette.data()};
        convertIntroFont();
    }
    static std::vector<std::uint32_t> screenCopy() { return {screen.pixels, screen.pixels + kScreenWords}; }
    static void fill(std::uint32_t c) {
        for (std::uint32_t& p : screen.pixels) p = c;
    }
};

TEST_F(IntroReference, ScrollerMatchesThePassByPassDrawing) {
    std::mt19937 rng(20100524);
    struct Case {
        const char* name;
        int density;     // percent of sheet pixels with an index
        int waveJitter;  // 0: the real waves; otherwise random rows around them
        bool wild;       // rows far off the screen as well
    };
    const Case cases[] = {{"realWaves", 45, 0, false},
                          {"denseFont", 90, 0, false},
                          {"steepWaves", 45, 40, false},
                          {"sparseSteep", 10, 200, false},
                          {"offScreenRows", 60, 0, true}};
    for (const Case& c : cases) {
        useFont(randomFont(rng, c.density));
        for (int round = 0; round < 6; ++round) {
            intro::state.time = std::uniform_real_distribution<double>(0, 5000)(rng);
            updateWaveTables();
            // The changes come after updateWaveTables, which would overwrite them.
            if (c.waveJitter > 0) {
                std::uniform_int_distribution<int> d(-c.waveJitter, c.waveJitter);
                for (int x = 0; x <= 800; ++x) {
                    intro::state.waveUpright[x] += d(rng);
                    intro::state.waveMirror[x] += d(rng);
                }
            }
            if (c.wild) {
                std::uniform_int_distribution<int> d(-700, 1400);
                // The uneven step replaces columns 0, 1, 3, 7, 8, 10 and so on, leaving real wave
                // rows between them, so neighbouring columns can be hundreds of rows apart.
                for (int x = 0; x <= 800; x += 1 + x % 7) {
                    intro::state.waveUpright[x] = d(rng);
                    intro::state.waveMirror[x] = d(rng);
                }
            }
            scroller.clear();
            // The range includes codes below the space and above 'Z', so characters without a cell
            // occur too.
            std::uniform_int_distribution<int> ch(28, 126);
            for (int k = 0; k < 40; ++k) scroller += static_cast<char>(ch(rng));
            content.introScroller = scroller;
            intro::state.scrollIndex = 1 + round;
            intro::state.scrollX = std::uniform_real_distribution<double>(-32, 0)(rng);  // no step to the next character
            // Cells start at 700, 732, 764 and 796; the last shows only columns 796 to 798.
            if (round == 5) intro::state.scrollX = 700.5;                                // one glyph over the right edge
            intro::state.scrollHoldUntil = 1e9;
            // With no step the update leaves scrollX alone; the reference is drawn before
            // updateScroller and relies on that.
            intro::state.frameStep = 0;

            // A colour other than black also reveals pixels that should have stayed untouched.
            fill(0x00ABCDEF);
            std::vector<std::uint32_t> want = screenCopy();
            referenceScrollerWindow(want);
            updateScroller();
            drawScroller(screen);
            const auto got = screenCopy();
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], want[i]) << c.name << " round " << round << " pixel " << i % 800 << "," << i / 800
                                           << " x " << intro::state.scrollX << " index " << intro::state.scrollIndex << " text "
                                           << scroller << " up " << intro::state.waveUpright[i % 800 + 1];
        }
    }
}

TEST_F(IntroReference, TitleLinesMatchThePassByPassDrawing) {
    std::mt19937 rng(42);
    for (int density : {45, 95}) {
        useFont(randomFont(rng, density));
        for (int round = 0; round < 5; ++round) {
            // 23 characters fill 736 columns from x = 32; 40 start at -240 and run over both
            // edges.
            std::uniform_int_distribution<int> len(0, round == 4 ? 40 : 23);
            std::uniform_int_distribution<int> ch(20, 126);
            for (std::size_t i = 1; i <= 9; ++i) {
                lines[i].clear();
                const int n = len(rng);
                for (int k = 0; k < n; ++k) lines[i] += static_cast<char>(ch(rng));
                content.introLines[i] = lines[i];
            }
            // A line too long to be kept as spans is drawn glyph by glyph.
            if (round == 4) {
                // Starts at 400 - 3200 = -2800, so cells at -16 and 784 are cut by the left and
                // right edges.
                lines[3] = std::string(200, 'W');
                content.introLines[3] = lines[3];
            }
            intro::state.time = std::uniform_real_distribution<double>(0, 5000)(rng);
            updateWaveTables();
            // Three times: first without the update (the glyphs walked), then
            // after it (the spans), then the same lines again.
            for (int frame = 0; frame < 3; ++frame) {
                fill(0x00ABCDEF);
                std::vector<std::uint32_t> want = screenCopy();
                referenceTitleLines(want);
                if (frame > 0) updateTitleLines();
                drawTitleLines(screen);
                ASSERT_TRUE(screenCopy() == want) << "density " << density << " round " << round;
                // Time moves on while the text stays, so anything kept from the previous frame
                // must still give the right picture with the rebuilt tables.
                intro::state.time += 1.5;
                updateWaveTables();
            }
        }
    }
}

// The first update and draw let the intro keep results for the old text and font; the second must
// not reuse them.
TEST_F(IntroReference, TitleLinesFollowChangedTextAndFont) {
    updateWaveTables();
    // The same buffer, rewritten in place with a text of the same length.
    lines[1] = "ABCDEFGH";
    content.introLines[1] = lines[1];
    fill(0);
    updateTitleLines();
    drawTitleLines(screen);
    // Eight characters replace eight, so neither the length nor the buffer reveals the change, and
    // introLines is deliberately not assigned again.
    lines[1].replace(0, 8, "HGFEDCBA");
    std::mt19937 rng(7);
    useFont(randomFont(rng, 50));
    fill(0);
    std::vector<std::uint32_t> want = screenCopy();
    referenceTitleLines(want);
    updateTitleLines();
    drawTitleLines(screen);
    EXPECT_TRUE(screenCopy() == want);
}

}  // namespace
