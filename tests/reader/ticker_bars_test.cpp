// The ticker line, the wipe transitions and the music bars.
#include <gtest/gtest.h>

#include "reader_support.h"

namespace {

// Shared by the ticker, wipe and bar tests, each of which gets a fresh reader. Several tests call
// the update and draw functions directly instead of running reader frames.
struct TickerTest : ::testing::Test {
    std::unique_ptr<display::HeadlessPlatform> h;
    void SetUp() override { h = rt::freshReader(); }
    static std::uint32_t skin(int x, int y, int s = 1) { return rt::skinPixel(s, x, y); }
};

// Each update adds 1 to the phase; when it would pass 9, the position goes on by one and the phase
// restarts at 1. The phase starts at 0, so the first change comes with update 10 and the following
// ones at 19 and 28.
TEST_F(TickerTest, PhaseAdvancesOneCharacterEveryNineFramesAfterTheFirstTen) {
    std::vector<std::pair<int, double>> seen;
    for (int n = 1; n <= 30; ++n) {
        copySkinBackground(screen);
        updateTicker();
        drawTicker(screen);
        seen.push_back({reader::state.tickerPosition, reader::state.tickerPhase});
    }
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n - 1)], (std::pair<int, double>{1, n}));
    EXPECT_EQ(seen[9], (std::pair<int, double>{2, 1}));
    EXPECT_EQ(seen[17], (std::pair<int, double>{2, 9}));
    EXPECT_EQ(seen[18], (std::pair<int, double>{3, 1}));
    EXPECT_EQ(seen[27], (std::pair<int, double>{4, 1}));
}

// Characters are 9 pixels wide and the first one starts at 147 minus the phase. The text is cut at
// its end and not continued from its start, so nothing may follow the last character.
TEST_F(TickerTest, DrawsAtMostFiftyEightCharactersFromThePositionAndWraps) {
    // A text without leading spaces so the glyphs show.
    const std::string text(100, 'K');
    // This replaces the text of song 1, the one the ticker shows in a fresh reader.
    content.tickerText[1] = text;
    const struct {
        int position;
        double phase;
        int skin;
        // Position 90 of 100 leaves 11 characters, the last one 10 * 9 pixels after the first. The
        // update before drawing adds 1 to the phase, so phase 0 starts at 146 and phase 3 at 143.
        int lastCharX;  // left of the last character drawn, -1 = none past the clip
    } cases[] = {{1, 0, 1, -1}, {90, 0, 1, 146 + 10 * 9}, {90, 3, 2, 143 + 10 * 9}, {100, 0, 1, 146}};
    for (const auto& c : cases) {
        reader::state.currentSkin = rt::skinNumbered(c.skin);
        reader::state.tickerPosition = c.position;
        reader::state.tickerPhase = c.phase;
        copySkinBackground(screen);
        updateTicker();
        drawTicker(screen);
        const int y = c.skin == 2 ? 124 : 123;
        // 'K' has ink at glyph row 0 in some column.
        int ink = -1;
        // Looks for a column in which the glyph has ink. A blank column would look like bare skin
        // even where the character was drawn.
        for (int j = 0; j < 9 && ink < 0; ++j)
            if (rt::syntheticShade('K', 2, 0, j) != 0) ink = j;
        ASSERT_GE(ink, 0);
        auto drawnAt = [&](int x) { return screen.at(x, y) != skin(x, y, c.skin); };
        if (c.lastCharX >= 0) {
            EXPECT_TRUE(drawnAt(c.lastCharX + ink)) << c.position;
            EXPECT_FALSE(drawnAt(c.lastCharX + 9 + ink)) << c.position << ": nothing after the last character";
        }
        // Never left of the clip box.
        for (int x = 130; x < 146; ++x) EXPECT_EQ(screen.at(x, y), skin(x, y, c.skin));
    }
    // The position wraps to 1 after the last character.
    reader::state.tickerPosition = 100;
    // The next update would take the phase to 10 and the position to 101, past the 100 characters
    // of the text.
    reader::state.tickerPhase = 9;
    updateTicker();
        drawTicker(screen);
    EXPECT_EQ(reader::state.tickerPosition, 1);
    EXPECT_EQ(reader::state.tickerPhase, 1);
}

TEST_F(TickerTest, SongButtonRestartsTheTextOfItsSong) {
    // Any position but 1 will do here; it shows that the click resets the text instead of carrying
    // the place over to the new song.
    reader::state.tickerPosition = 150;
    h->click(1, 693, 141);  // MUSIC 3
    rt::runFrames(2);
    EXPECT_EQ(reader::state.tickerSong, 3);
    EXPECT_EQ(reader::state.tickerPosition, 1);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Music3], 1);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Music1], 0);
}

// --- Wipes -------------------------------------------------------------------

struct WipeTest : TickerTest {
    // Copies of whole frames in the order presented, wipe frames included.
    std::vector<std::vector<std::uint32_t>> frames;
    // Hooks the platform held at the moment of the call, so it has to be called again after h is
    // replaced.
    void capture() {
        h->onFrame = [this](int, const std::uint32_t* p) { frames.emplace_back(p, p + kScreenWords); };
    }
    static bool black(const std::vector<std::uint32_t>& f, int x, int y) {
        return f[static_cast<std::size_t>(y * 800 + x)] == 0;
    }
};

// Each wipe presents 75 frames of its own. Both are called directly here, so frames 0 to 74 are
// the closing and 75 to 149 the opening.
TEST_F(WipeTest, ClosingAndOpeningColumnsPerSkin) {
    for (int s = 1; s <= 2; ++s) {
        h = rt::freshReader();
        // The frame indices below count from the start of each skin's pass, so the frames of the
        // pass before must go.
        frames.clear();
        rt::setArticle({});  // nothing drawn in the article area
        capture();
        reader::state.currentSkin = rt::skinNumbered(s);
        closeWipe(screen);
        ASSERT_EQ(frames.size(), 75u);
        openWipe(screen);
        ASSERT_EQ(frames.size(), 150u);
        // The wipe covers rows 192 to bottom, and skin 2 reaches one row lower than skin 1.
        const int bottom = s == 1 ? 569 : 570;
        // First closing frame: columns 20 and 767 only.
        for (int x = 18; x <= 770; ++x)
            EXPECT_EQ(black(frames[0], x, 400), x == 20 || x == 767) << "skin " << s << " x " << x;
        // Last closing frame: all of 20..767 but 21, 23, 25, 762, 764, 766.
        const auto& last = frames[74];
        for (int x = 20; x <= 767; ++x) {
            // The pattern is mirrored about the middle, each pair of columns adding up to 787: 21
            // with 766, 23 with 764, 25 with 762.
            const bool open = x == 21 || x == 23 || x == 25 || x == 762 || x == 764 || x == 766;
            for (int y : {192, 300, bottom}) ASSERT_EQ(black(last, x, y), !open) << "skin " << s << " " << x << "," << y;
        }
        EXPECT_FALSE(black(last, 19, 300));
        EXPECT_FALSE(black(last, 768, 300));
        EXPECT_FALSE(black(last, 300, 191));
        EXPECT_FALSE(black(last, 300, bottom + 1)) << "skin " << s;
        // First opening frame covers all of 20..767; the last leaves 8 columns a side.
        for (int x = 20; x <= 767; ++x) ASSERT_TRUE(black(frames[75], x, 300)) << x;
        for (int x = 20; x <= 767; ++x) {
            const bool covered = x == 20 || x == 22 || x == 24 || x == 26 || x == 767 || x == 765 || x == 763 || x == 761;
            ASSERT_EQ(black(frames[149], x, 300), covered) << x;
        }
    }
}

// Opening an entry runs both wipes inside a single reader frame. Time and bars must go on during
// them, while input has to wait for the reader's next poll.
TEST_F(WipeTest, WipesAdvanceReaderTimeAndReadNoInput) {
    rt::setPlainArticle(100);
    // Note 60 belongs to bar 60 - 45 = 15, the bar checked at the end.
    rt::fakeChannelCount = 1;
    rt::fakeNotes[0] = 60;
    h->move(0, 200, 73);  // articles row 2: slot 13
    h->buttonDown(0);
    // Input during the wipe frames is not read by them.
    h->move(10, 783, 300);
    h->keyDown(10, display::Key::Down);
    h->wheel(20, -5);
    capture();
    // Captured frame 0 is reader frame 1, frames 1 to 150 are the wipes and frame 151 is the end
    // of reader frame 2, 152 in all.
    rt::runFrames(2);  // frame 2 opens the entry
    ASSERT_EQ(frames.size(), 152u);
    EXPECT_EQ(reader::state.mouseX, 783) << "polled after frame 2 only";
    // 150 wipe frames and two reader frames, each 1/60 s plus the 1 ms pause;
    // the wipe frames restart frameStart, so the frame that opened the entry
    // adds the last wipe frame's time once more.
    EXPECT_NEAR(reader::state.time, 153 * (1.0 / 60.0 + 0.001) * 250.0, 1e-6);
    // Opening slot 13 moves the mark there from slot 11.
    EXPECT_EQ(content.articleShown[13], 1);
    EXPECT_EQ(content.articleShown[11], 0);
    // Bars keep moving in wipe frames: a note held for 150 frames tops out.
    EXPECT_EQ(reader::state.barLevel[15], 133);
    // The pointer is not drawn in wipe frames, and is in the reader frame.
    EXPECT_NE(frames[5][static_cast<std::size_t>(73 * 800 + 200)], 0x111133u);
    EXPECT_NE(frames[5][static_cast<std::size_t>(73 * 800 + 200)], 0x221100u);
    // The poll follows the present, so this frame still shows the pointer at 200, 73 although
    // mouseX is already 783.
    EXPECT_EQ(frames[151][static_cast<std::size_t>(73 * 800 + 200)], 0x111133u);
}

// Loading leaves the offset at 0, and the opening wipe draws the page there. The short article
// rule sets 5 only when the reader's own frames go on.
TEST_F(WipeTest, ShortArticleIsShownAtOffsetZeroUntilTheFrameAfterItsLoad) {
    rt::realIssue();
    // Articles menu, left row 5: slot 16, a short page.
    h->move(0, 200, 113);
    h->buttonDown(0);
    std::vector<int> offsets;
    h->onFrame = [&](int, const std::uint32_t*) { offsets.push_back(viewer.lineOffset); };
    rt::runFrames(3);
    ASSERT_EQ(offsets.size(), 153u);
    // The offset becomes 5 only for up to 32 lines, so a longer page in this slot would make the
    // last check meaningless.
    ASSERT_LE(viewer.lineCount, 32);
    EXPECT_EQ(content.articleShown[16], 1);
    // Entry 0 is reader frame 1 and entries 1 to 75 are the closing wipe, so the opening starts at
    // 76.
    for (int i = 76; i <= 150; ++i) EXPECT_EQ(offsets[static_cast<std::size_t>(i)], 0) << "opening frame " << i;
    EXPECT_EQ(viewer.lineOffset, 5);
}

// --- Bars --------------------------------------------------------------------

struct BarsTest : TickerTest {};

// One call of updateBars. Levels are screen rows, so a smaller number is a taller bar, and 149 is
// a bar at rest out of sight.
struct BarCase {
    const char* what;
    int channels;
    int notes[4];
    int bar;
    double before, after;  // of that bar after one update
    double neighbour;      // of bar - 1 and bar + 1 (when in range)
};

// A note takes 4 off its bar and 3 off each neighbour, with 131 as the limit, and then a level
// below 148 gets 2 back. One note gives 149 - 4 + 2 = 147 and 149 - 3 + 2 = 148; four give 149 -
// 16 + 2 = 135 and 149 - 12 + 2 = 139.
TEST_F(BarsTest, NotesBumpTheirBarAndItsNeighbours) {
    // The bar is the low byte of the note minus 45, and only bars 1 to 38 react, that is notes 46
    // to 83. A level of 148 stays as it is, while 147 still sinks to 149.
    const BarCase cases[] = {
        {"A-4 once", 1, {58, 0, 0, 0}, 13, 149, 147, 148},
        {"four channels", 4, {58, 58, 58, 58}, 13, 149, 135, 139},
        {"top limit", 4, {58, 58, 58, 58}, 13, 135, 133, 133},
        {"instrument byte dropped", 1, {0x0300 + 58, 0, 0, 0}, 13, 149, 147, 148},
        {"lowest note that counts", 1, {46, 0, 0, 0}, 1, 149, 147, 148},
        {"highest note that counts", 1, {83, 0, 0, 0}, 38, 149, 147, 148},
        {"note 45 is bar 0: nothing", 1, {45, 0, 0, 0}, 0, 149, 149, 149},
        {"note 84 is bar 39: nothing", 1, {84, 0, 0, 0}, 39, 149, 149, 149},
        {"key-off", 1, {255, 0, 0, 0}, 13, 149, 149, 149},
        {"empty cell", 1, {0, 0, 0, 0}, 13, 149, 149, 149},
        {"channel past the count is not read", 1, {0, 58, 0, 0}, 13, 149, 149, 149},
        {"a resting bar at 148", 0, {0, 0, 0, 0}, 13, 148, 148, 149},
        {"a falling bar", 0, {0, 0, 0, 0}, 13, 140, 142, 149},
        {"a bar at 147 sinks out of sight", 0, {0, 0, 0, 0}, 13, 147, 149, 149},
    };
    for (const BarCase& c : cases) {
        for (double& l : reader::state.barLevel) l = 149;
        reader::state.barLevel[c.bar] = c.before;
        if (c.before < 149) {
            // In the top limit case the neighbours start at 137: four notes would take them to
            // 125, but they stop at 131 and sink to 133.
            if (c.bar > 0) reader::state.barLevel[c.bar - 1] = c.before == 135 ? 137 : 149;
            if (c.bar < 39) reader::state.barLevel[c.bar + 1] = c.before == 135 ? 137 : 149;
        }
        rt::fakeChannelCount = c.channels;
        // All four notes are set even when fewer channels count, so the case with a note past the
        // count really has one to ignore.
        for (int i = 0; i < 4; ++i) rt::fakeNotes[i] = c.notes[i];
        copySkinBackground(screen);
        updateBars();
        drawBars(screen);
        EXPECT_EQ(reader::state.barLevel[c.bar], c.after) << c.what;
        // Bars 0 and 39 have a neighbour on one side only, so the check is limited to bars with
        // two.
        if (c.bar > 0 && c.bar < 39) {
            EXPECT_EQ(reader::state.barLevel[c.bar - 1], c.neighbour) << c.what;
            EXPECT_EQ(reader::state.barLevel[c.bar + 1], c.neighbour) << c.what;
        }
    }
}

// A bar reaches from its level down to row 147, and skin 2 draws it two rows lower.
TEST_F(BarsTest, BarsAreDrawnFromTheirLevelInTheSkinColoursAndRows) {
    for (int s = 1; s <= 2; ++s) {
        reader::state.currentSkin = rt::skinNumbered(s);
        for (double& l : reader::state.barLevel) l = 149;
        reader::state.barLevel[13] = 133;  // drawn from 135
        reader::state.barLevel[20] = 145;  // drawn from 147
        // With no notes the update only lets the bars sink by 2, from 133 to 135 and from 145 to
        // 147, a bar of a single row.
        rt::fakeChannelCount = 0;
        copySkinBackground(screen);
        updateBars();
        drawBars(screen);
        const int shift = s == 2 ? 2 : 0;
        for (int bar : {13, 20}) {
            // Bars are 12 pixels apart: column x is a gap and x + 1 to x + 11 are the bar.
            const int x = 157 + 12 * bar;
            const int top = bar == 13 ? 135 : 147;
            for (int y = 125; y <= 155; ++y) {
                // Levels and the colour table use rows before the skin's shift, so the screen row
                // is taken back first: row 137 of skin 2 has the colour of row 135.
                const int row = y - shift;
                const bool in = row >= top && row <= 147;
                for (int px : {x + 1, x + 6, x + 11}) {
                    const std::uint32_t want = in ? reader::state.barRowColour[rt::skinNumbered(s)][static_cast<std::size_t>(row)] : skin(px, y, s);
                    ASSERT_EQ(screen.at(px, y), want) << "skin " << s << " bar " << bar << " y " << y;
                }
                ASSERT_EQ(screen.at(x, y), skin(x, y, s)) << "the gap column";
                ASSERT_EQ(screen.at(x + 12, y), bar == 13 ? skin(x + 12, y, s) : skin(x + 12, y, s));
            }
        }
        // The listed colours at the top and the base.
        EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(s)][135], s == 1 ? 0xEEBB33u : 0x33BBEEu);
        EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(s)][147], s == 1 ? 0x221111u : 0x111122u);
        EXPECT_EQ(screen.at(158 + 12 * 13, 147 + shift), s == 1 ? 0x221111u : 0x111122u);
    }
}

// Muting stops both updating and drawing. The level is kept, so the bar goes on from the same
// height after unmuting.
TEST_F(BarsTest, MutedBarsFreezeAndVanish) {
    rt::fakeChannelCount = 1;
    rt::fakeNotes[0] = 58;
    rt::runFrames(5);
    const double level = reader::state.barLevel[13];
    // Makes sure the bar was above the base line before muting; otherwise its absence later would
    // prove nothing.
    ASSERT_LT(level, 147);
    reader::state.buttonSelected[reader::Button::Mute] = 1;
    std::vector<std::uint32_t> f;
    h->onFrame = [&](int, const std::uint32_t* p) { f.assign(p, p + kScreenWords); };
    rt::runFrames(5);
    EXPECT_EQ(reader::state.barLevel[13], level);
    // 158 + 12 * 13 is the first column of bar 13, and the rows run from the highest level a held
    // note settles at down to the base.
    for (int y = 133; y <= 147; ++y) EXPECT_EQ(f[static_cast<std::size_t>(y * 800 + 158 + 12 * 13)], skin(158 + 12 * 13, y));
    reader::state.buttonSelected[reader::Button::Mute] = 0;
    rt::runFrames(1);
    // The note is still held, so one update applies the lift and the sinking together: a level of
    // 139 would become 135 and then 137.
    EXPECT_EQ(reader::state.barLevel[13], std::max(level - 4, 131.0) + 2) << "continues from the frozen level";
}

// Needs no reader, since fillBarRowColours fills the table by itself.
TEST(BarColours, EveryRowOfBothSkins) {
    fillBarRowColours();
    EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(1)][135], 0xEEBB33u);
    EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(2)][135], 0x33BBEEu);
    EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(1)][148], 0x221111u);
    EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(2)][148], 0x111122u);
    EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(1)][147], 0x221111u);
    EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(1)][144], 0x552211u);
    EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(2)][140], 0x226699u);
    // Only rows 135 to 148 have a colour. 134 and 149 are the rows just outside, and the others
    // lie far from the bars.
    for (int row : {0, 132, 133, 134, 149, 600}) {
        EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(1)][static_cast<std::size_t>(row)], 0u) << row;
        EXPECT_EQ(reader::state.barRowColour[rt::skinNumbered(2)][static_cast<std::size_t>(row)], 0u) << row;
    }
}

}  // namespace
