// Skins, the panel buttons and their glow, the pointer, the mouse poll and
// the two menus, driven by scripted input across reader frames.
#include <gtest/gtest.h>

#include <map>

#include "assets/assets.h"

#include "reader_support.h"

namespace {

// Scripts pointer, button and key events by frame number, runs reader frames on a headless
// platform, then checks the reader's state and the pixels presented. An event queued in time for
// frame n reaches the reader through the poll after that frame and is acted on in frame n + 1;
// events numbered 0 are seen by the first poll, after frame 1. SetUp hooks the platform so that
// frames listed in keep are copied for pixel(). Tests with several cases replace h with a fresh
// reader for each, which drops that hook, so they capture frames through hooks of their own.
// Expected colours come from the synthetic skin and the blend formula in rt, not from stored
// pictures.
struct PanelTest : ::testing::Test {
    std::unique_ptr<display::HeadlessPlatform> h;
    std::map<int, std::vector<std::uint32_t>> frames;  // captured frames by number
    std::vector<int> keep;                              // frame numbers to capture

    void SetUp() override {
        h = rt::freshReader();
        h->onFrame = [this](int n, const std::uint32_t* pixels) {
            for (int k : keep)
                if (k == n) frames[n].assign(pixels, pixels + kScreenWords);
        };
    }
    // Throws std::out_of_range when the frame was not listed in keep before it ran, so a forgotten
    // entry fails the test instead of reading garbage.
    std::uint32_t pixel(int frame, int x, int y) { return frames.at(frame)[static_cast<std::size_t>(y * 800 + x)]; }
    static std::uint32_t skin(int x, int y, int s = 1) { return rt::skinPixel(s, x, y); }
};

// Centres of the buttons of skin 1.
constexpr int kQuit[2] = {79, 50}, kCharts[2] = {79, 75}, kArticles[2] = {79, 100};
// CHARTS shows how the points relate to the buttons: 88 by 19 at (35, 65) has its centre at (79,
// 74.5), taken as 75.
constexpr int kRules[2] = {716, 75}, kHelp[2] = {716, 100}, kMute[2] = {716, 50};
constexpr int kMusic1[2] = {37, 141}, kMusic2[2] = {101, 141};

TEST_F(PanelTest, FirstFrameSeesPointerAtOriginWithButtonUp) {
    h->move(0, kQuit[0], kQuit[1]);
    h->buttonDown(0);
    keep = {1, 2};
    ASSERT_EQ(rt::runFrames(1), 1);
    EXPECT_FALSE(core::exitRequested());
    for (int y = 0; y <= 11; ++y)
        for (int x = 0; x <= 11; ++x) ASSERT_EQ(pixel(1, x, y), skin(x, y)) << "no pointer drawn at " << x << "," << y;
    // The poll after frame 1 sees the press on QUIT; frame 2 acts on it and
    // is still drawn and presented, with QUIT lit.
    EXPECT_EQ(rt::runFrames(5), 1);
    // The frame that acts on QUIT still returns true and counts as the 1 above; the next call
    // returns false without presenting, which keeps the total at 2.
    EXPECT_TRUE(core::exitRequested());
    EXPECT_EQ(h->framesPresented(), 2);
    // Worked through: the skin here is 0x394959, and red becomes (125 * 125 + 57 * 131) / 256 =
    // 90, green 71 and blue 55.
    EXPECT_EQ(pixel(2, 40, 45), rt::blend(skin(40, 45), 125, 125, 70, 20));
}

TEST_F(PanelTest, PressDraggedOntoAButtonDoesNotClickIt) {
    h->move(0, 400, 300);
    h->buttonDown(0);
    // The press is polled after frame 1 and handled over the empty article area in frame 2; only
    // then does the pointer move to QUIT, so the button never sees a new press.
    h->move(2, kQuit[0], kQuit[1]);
    rt::runFrames(5);
    EXPECT_FALSE(core::exitRequested());
    EXPECT_EQ(reader::state.mouseHeld, 1);
    EXPECT_EQ(reader::state.buttonGlow[reader::Button::Quit], 0) << "nothing glows up while the button is held";
    // A held button stops the glow but not the hover pointer over a panel button. Menu rows
    // differ: there the pointer goes back to its normal colours while the button is held.
    EXPECT_EQ(reader::state.cursorMode, CursorMode::Hover);
    h->buttonUp(6);
    rt::runFrames(2);
    EXPECT_EQ(reader::state.mouseHeld, 0);
    EXPECT_FALSE(core::exitRequested());
    // Only a press that follows a release counts as a click, so this one quits although the
    // pointer has not moved.
    h->buttonDown(8);
    rt::runFrames(5);
    EXPECT_TRUE(core::exitRequested());
}

TEST_F(PanelTest, HitTestsAreStrictOnAllFourEdges) {
    // CHARTS in skin 1 is 35, 65, 88, 19.
    const struct {
        // With x = 35 and width 88 a hit needs 35 < x < 123, and with y = 65 and height 19 it
        // needs 65 < y < 84. The first four cases lie exactly on an edge, the next two one pixel
        // inside opposite corners.
        int x, y;
        bool hit;
    } cases[] = {{35, 75, false}, {123, 75, false}, {79, 65, false}, {79, 84, false},
                 {36, 66, true},  {122, 83, true},  {79, 75, true}};
    for (const auto& c : cases) {
        // freshReader registers the new platform before the assignment destroys the old one, and
        // resets state, content and viewer, so no case inherits the glow or tab of the one before.
        h = rt::freshReader();
        h->move(0, c.x, c.y);
        rt::runFrames(3);
        // The pointer is known from frame 2 on, so two frames have raised the glow by now: 10
        // after frame 2, then 10 - 3 + 10 = 17.
        EXPECT_EQ(reader::state.buttonGlow[reader::Button::Charts] > 0, c.hit) << c.x << "," << c.y;
        h->buttonDown(3);
        rt::runFrames(2);
        // A miss leaves the menu on Articles, number 2, where a fresh reader starts.
        EXPECT_EQ(reader::state.currentTab, rt::tabNumbered(c.hit ? 1 : 2)) << c.x << "," << c.y;
    }
}

TEST_F(PanelTest, GlowClimbsToItsLimitAndFallsBackToZero) {
    h->move(0, kCharts[0], kCharts[1]);
    // Polled after frame 40, so frame 40 is the last one that raises the glow.
    h->move(40, 400, 300);
    for (int n = 1; n <= 90; ++n) keep.push_back(n);
    rt::runFrames(90);
    // Drawn alpha per frame: 0 in frames 1 and 2, then +7 a frame up to 122
    // while the pointer rests; -3 a frame after it leaves, down to 0.
    int glow = 0;  // value after each frame, as the glow pass keeps it
    for (int n = 1; n <= 90; ++n) {
        const bool on = n >= 2 && n <= 40;
        // Each frame first takes off 3, draws that value, then adds 10 under the pointer. Frame 2
        // draws 0 and keeps 10, frame 3 draws 7 and keeps 17; frame 19 draws 119 and is capped at
        // 125, so from frame 20 on 122 is drawn. After frame 40 it falls by 3 a frame, from 122 in
        // frame 41 to 2 in frame 81 and 0 in frame 82.
        int drawn = glow > 0 ? std::max(glow - 3, 0) : 0;
        glow = drawn;
        if (on) glow = std::min(glow + 10, 125);
        ASSERT_LE(drawn, 122);
        // The tint is painted over both edge pixels, 35 to 123 and 65 to 84, although the hit test
        // leaves those edges out.
        for (auto [x, y] : {std::pair{35, 65}, std::pair{123, 84}, std::pair{50, 70}})
            ASSERT_EQ(pixel(n, x, y), rt::blend(skin(x, y), drawn, 30, 50, 125)) << "frame " << n;
        // One pixel beyond the painted box on either side must stay plain skin.
        EXPECT_EQ(pixel(n, 34, 70), skin(34, 70));
        EXPECT_EQ(pixel(n, 124, 70), skin(124, 70));
    }
    EXPECT_EQ(reader::state.buttonGlow[reader::Button::Charts], 0);
    // The settled value was drawn.
    EXPECT_EQ(pixel(40, 50, 70), rt::blend(skin(50, 70), 122, 30, 50, 125));
}

TEST_F(PanelTest, SelectedButtonsShowOnlyTheirTintAndDoNotReact) {
    h->move(0, kArticles[0], kArticles[1]);
    h->buttonDown(3);
    // Without the release the press on MUSIC 1 would be a drag, and the test would pass without
    // trying that button.
    h->buttonUp(4);
    h->move(5, kMusic1[0], kMusic1[1]);
    h->buttonDown(7);
    // Frame 4 acts on the press on ARTICLES, frame 8 on the one on MUSIC 1; frame 9 shows the
    // latter's result.
    keep = {4, 9};
    rt::runFrames(10);
    EXPECT_EQ(reader::state.buttonGlow[reader::Button::Articles], 0);
    EXPECT_EQ(reader::state.currentTab, reader::Tab::Articles);
    EXPECT_EQ(h->framesPresented(), 10) << "no wipe, no action";
    // The exact tint also shows that no glow was blended over it.
    EXPECT_EQ(pixel(4, 40, 95), rt::blend(skin(40, 95), 125, 125, 70, 20));
    EXPECT_EQ(pixel(9, 12, 135), rt::blend(skin(12, 135), 125, 125, 70, 20));
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Music1], 1);
}

TEST_F(PanelTest, SkinKeyAppliesToTheHitTestsOfTheSameFrame) {
    // (30, 80) is inside CHARTS of skin 2 only.
    for (bool f2 : {false, true}) {
        h = rt::freshReader();
        h->onFrame = nullptr;
        h->move(0, 30, 80);
        h->buttonDown(0);
        // Key and press both reach the reader by frame 2. CHARTS of skin 1 starts at x = 35, so
        // the press at x = 30 can only count if the key changes the skin before the buttons are
        // tested.
        if (f2) h->press(1, display::Key::F2);
        rt::runFrames(3);
        EXPECT_EQ(reader::state.currentSkin, rt::skinNumbered(f2 ? 2 : 1));
        EXPECT_EQ(reader::state.currentTab, rt::tabNumbered(f2 ? 1 : 2)) << "F2 " << f2;
    }
    // Skin 2 tints with its own colours; F1 goes back.
    h = rt::freshReader();
    h->press(1, display::Key::F2);
    h->press(5, display::Key::F1);
    std::vector<std::uint32_t> at3, at7;
    // The hook refers to local vectors, so no frame may be run on this platform after the test
    // body ends.
    h->onFrame = [&](int n, const std::uint32_t* p) {
        if (n == 3) at3.assign(p, p + kScreenWords);
        if (n == 7) at7.assign(p, p + kScreenWords);
    };
    rt::runFrames(8);
    // F2 acts in frame 2 and F1 in frame 6, so frames 3 and 7 each lie one frame after a change.
    EXPECT_EQ(at3[97 * 800 + 30], rt::blend(skin(30, 97, 2), 95, 100, 150, 250));
    EXPECT_EQ(at7[90 * 800 + 40], rt::blend(skin(40, 90, 1), 125, 125, 70, 20));
}

TEST_F(PanelTest, TabButtonsAndTheTabMirror) {
    h->click(1, kCharts[0], kCharts[1]);
    rt::runFrames(3);
    EXPECT_EQ(reader::state.currentTab, reader::Tab::Charts);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Charts], 1);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Articles], 0);
    h->click(4, kArticles[0], kArticles[1]);
    rt::runFrames(3);
    EXPECT_EQ(reader::state.currentTab, reader::Tab::Articles);
    // The two menu buttons are lit from the current tab, so choosing one must also put the other
    // out.
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Charts], 0);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Articles], 1);
}

TEST_F(PanelTest, RulesAndHelpOpenBehindWipesAndClearTheMarks) {
    const struct {
        const int* where;
        int button;
    } cases[] = {{kRules, 4}, {kHelp, 5}};
    for (const auto& c : cases) {
        h = rt::freshReader();
        h->click(1, c.where[0], c.where[1]);
        rt::runFrames(3);
        // Opening an article presents 150 extra frames for its wipes. They count as frames, which
        // is why the later clicks are numbered from framesPresented() and not by constants.
        EXPECT_EQ(h->framesPresented(), 3 + 150);
        EXPECT_EQ(reader::state.buttonSelected[rt::buttonNumbered(c.button)], 1);
        EXPECT_EQ(reader::state.buttonSelected[reader::Button::Articles], 1) << "the tab mirror lights the menu button again";
        for (int k = 1; k <= 21; ++k) EXPECT_EQ(content.articleShown[k], 0);
        // A lit RULES or HELP button cannot be clicked again.
        h->click(h->framesPresented() + 1, c.where[0], c.where[1]);
        rt::runFrames(3);
        // Three more frames and no further 150: the second click opened nothing.
        EXPECT_EQ(h->framesPresented(), 6 + 150);
        // Any entry opened afterwards clears the light; the editorial can
        // be opened again now that nothing is marked.
        h->click(h->framesPresented() + 1, 200, 61);
        rt::runFrames(3);
        EXPECT_EQ(h->framesPresented(), 9 + 300);
        EXPECT_EQ(reader::state.buttonSelected[rt::buttonNumbered(c.button)], 0);
        EXPECT_EQ(content.articleShown[11], 1);
    }
}

TEST_F(PanelTest, MuteUnmuteAndSongChangesWhileMuted) {
    rt::fakeChannelCount = 1;
    // A held note on the only channel gives the bars something to move by; otherwise a level that
    // stands still would prove nothing about muting.
    rt::fakeNotes[0] = 58;
    h->click(1, kMute[0], kMute[1]);
    rt::runFrames(3);  // frame 2 mutes; no bar moves from then on
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Mute], 1);
    const double frozen = reader::state.barLevel[13];
    rt::runFrames(5);
    EXPECT_EQ(reader::state.barLevel[13], frozen);
    // Unmute with the next press, which cannot be the one that muted.
    h->click(9, kMute[0], kMute[1]);
    rt::runFrames(3);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Mute], 0);
    EXPECT_NE(reader::state.barLevel[13], frozen);
    // Mute, then choose song 2: it plays, the mute light goes out.
    h->click(12, kMute[0], kMute[1]);
    rt::runFrames(3);
    ASSERT_EQ(reader::state.buttonSelected[reader::Button::Mute], 1);
    // Moved well away from the start so that the jump back to 1 can be seen.
    reader::state.tickerPosition = 40;
    const double phase = reader::state.tickerPhase;
    h->click(15, kMusic2[0], kMusic2[1]);
    rt::runFrames(2);  // frame 16 handles the click
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Mute], 0);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Music1], 0);
    EXPECT_EQ(reader::state.buttonSelected[reader::Button::Music2], 1);
    EXPECT_EQ(reader::state.tickerSong, 2);
    // Position 1 from the click, then two ticker steps of the phase.
    const double expectPhase = phase + 2 > 9 ? phase + 2 - 9 : phase + 2;
    // For example, a phase of 8 becomes 10, wraps to 1 and takes the position on to 2, while a
    // phase of 5 becomes 7 and leaves the position at 1.
    EXPECT_EQ(reader::state.tickerPhase, expectPhase) << "the song button leaves the phase alone";
    EXPECT_EQ(reader::state.tickerPosition, phase + 2 > 9 ? 2 : 1);
}

TEST_F(PanelTest, PollClampsThePointer) {
    // The ranges are 1 to 789 and 1 to 589, so the 11 by 11 pointer ends at 799 and 599 at the
    // furthest, inside the screen. A negative x goes to the upper limit, not the lower: -3 becomes
    // 789, while 0 becomes 1.
    const struct {
        int x, y, wantX, wantY;
    } cases[] = {{0, 0, 1, 1}, {799, 599, 789, 589}, {789, 589, 789, 589}, {1, 1, 1, 1}, {-3, 300, 789, 300}, {400, 590, 400, 589}};
    for (const auto& c : cases) {
        h = rt::freshReader();
        h->move(0, c.x, c.y);
        rt::runFrames(1);
        EXPECT_EQ(reader::state.mouseX, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(reader::state.mouseY, c.wantY) << c.x << "," << c.y;
    }
}

TEST_F(PanelTest, PointerColourSetIsDecidedByTheLastWriter) {
    // Indexed by row, then column. 0 is transparent; 1 to 4 pick a colour from the set in use.
    static const int map[11][11] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {1, 2, 3, 3, 3, 3, 3, 1, 0, 0, 0}, {1, 4, 2, 2, 2, 2, 1, 0, 0, 0, 0},
        {1, 4, 2, 2, 2, 2, 3, 1, 0, 0, 0}, {1, 4, 2, 2, 2, 2, 2, 3, 1, 0, 0}, {1, 4, 2, 2, 2, 2, 2, 2, 3, 1, 0},
        {1, 4, 1, 4, 2, 2, 2, 2, 2, 3, 1}, {1, 1, 0, 1, 4, 2, 2, 2, 2, 1, 0}, {1, 0, 0, 0, 1, 4, 2, 2, 1, 0, 0},
        {0, 0, 0, 0, 0, 1, 4, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}};
    const std::uint32_t normal[5] = {0, 0x111133, 0x8888AA, 0xCCCCEE, 0x555577};
    const std::uint32_t hover[5] = {0, 0x221100, 0xDDBB77, 0xFFEEAA, 0x995522};
    rt::setPlainArticle(100);
    // The menu row chosen is the marked editorial, so the press on it opens nothing and no wipe
    // comes between the press and the captured frame 3.
    const struct {
        const char* what;
        int x, y;
        bool press;
        bool hovered;
    } cases[] = {{"article area", 400, 300, false, false},   {"unselected button", 79, 75, false, true},
                 {"selected button", 79, 100, false, false}, {"menu row", 300, 65, false, true},
                 {"menu row, button held", 300, 65, true, false}, {"scrollbar track", 783, 300, false, true},
                 {"dragging on the track", 783, 300, true, false}};
    for (const auto& c : cases) {
        h = rt::freshReader();
        // Has to follow freshReader, which puts in an article of only 20 lines.
        rt::setPlainArticle(100);
        h->move(0, c.x, c.y);
        if (c.press) {
            h->buttonDown(0);
        }
        std::vector<std::uint32_t> last;
        h->onFrame = [&](int n, const std::uint32_t* p) {
            if (n == 3) last.assign(p, p + kScreenWords);
        };
        rt::runFrames(3);
        ASSERT_EQ(reader::state.cursorMode == CursorMode::Hover, c.hovered) << c.what;
        // Every map cell in the right set, the transparent ones untouched.
        const std::uint32_t* set = c.hovered ? hover : normal;
        for (int r = 0; r < 11; ++r)
            for (int col = 0; col < 11; ++col)
                if (map[r][col] != 0) {
                    // The pointer's top left cell lies on the mouse position itself, without an
                    // offset.
                    ASSERT_EQ(last[static_cast<std::size_t>((c.y + r) * 800 + c.x + col)], set[map[r][col]])
                        << c.what << " cell " << r << "," << col;
                }
        // Both cells hold the same value when row and column are swapped, so these two look-ups do
        // not depend on the argument order.
        EXPECT_EQ(cursorColour(CursorMode::Normal, 10, 6), 0x111133u);
        EXPECT_EQ(cursorColour(CursorMode::Hover, 0, 10), 0u);
    }
}

TEST_F(PanelTest, SkinPicturesTurnIntoBackgroundsThroughTheirPalettes) {
    std::vector<std::uint8_t> pictures(2 * kSkinPictureBytes);
    for (int s = 0; s < 2; ++s) {
        // Each picture is a palette of 256 three-byte entries, 768 bytes, followed by 480000
        // one-byte indices; the second picture follows the first directly.
        std::uint8_t* p = pictures.data() + static_cast<std::size_t>(s) * kSkinPictureBytes;
        for (int i = 0; i < 256; ++i) {
            p[3 * i] = static_cast<std::uint8_t>(i);
            p[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
            // Blue alone tells the two palettes apart, so a picture converted with the other one's
            // palette would show.
            p[3 * i + 2] = static_cast<std::uint8_t>(s == 0 ? 7 : 200);
        }
        for (int i = 0; i < 480000; ++i) p[768 + i] = static_cast<std::uint8_t>((i * 31 + s) & 0xFF);
    }
    convertSkinPictures(pictures.data(), 0, 0, 799, 599, 0, 0);
    for (int s = 1; s <= 2; ++s)
        for (int i : {0, 1, 799, 800, 123456, 479999}) {
            const int index = (i * 31 + (s - 1)) & 0xFF;
            // For skin 1, pixel 800 has index 800 * 31 & 0xFF = 224, which gives red 224, green 31
            // and blue 7.
            const std::uint32_t want = static_cast<std::uint32_t>(index << 16 | (255 - index) << 8 | (s == 1 ? 7 : 200));
            EXPECT_EQ(skinBackground[rt::skinNumbered(s)].pixels[i], want) << "skin " << s << " pixel " << i;
        }
    reader::state.currentSkin = reader::Skin::Carbon;
    copySkinBackground(screen);
    EXPECT_EQ(screen.pixels[123456], skinBackground[rt::skinNumbered(2)].pixels[123456]);
}

// --- Menus -----------------------------------------------------------------

struct MenuClick {
    const char* what;
    // The menu on show before the click: 1 is Charts, 2 is Articles.
    int tab;
    int x, y;
    int opened;   // slot opened behind wipes, 0 = none
    int tabAfter;
};

TEST_F(PanelTest, MenuClicksUseStrictBandsAndTheSwitchOverlap) {
    // Rows lie 12 pixels apart with both edges left out: row 1 takes y from 61 to 71, row 2 starts
    // at 73. The menu switch overlaps row 4 of the right column, so y = 106 meets both: in Charts
    // it opens slot 9 and then switches, in Articles that row's entry is disabled and only the
    // switch acts.
    const MenuClick cases[] = {
        {"marked editorial", 2, 200, 61, 0, 2},
        {"articles row 2", 2, 200, 73, 13, 2},
        {"articles left row 5", 2, 390, 109, 16, 2},
        {"disabled slot 18", 2, 500, 73, 0, 2},
        {"charts row 1", 1, 200, 61, 1, 1},
        {"charts right row 1", 1, 401, 61, 6, 1},
        {"row bottom edge", 1, 200, 60, 0, 1},
        {"between rows", 1, 200, 72, 0, 1},
        {"left edge", 1, 146, 65, 0, 1},
        {"right edge", 1, 391, 65, 0, 1},
        {"gap between columns", 1, 395, 65, 0, 1},
        {"switch at 106 in charts opens position 9 first", 1, 500, 106, 9, 2},
        {"switch at 106 in articles only switches", 2, 500, 106, 0, 1},
        {"switch at 119", 2, 500, 119, 0, 1},
        {"below the switch", 2, 500, 120, 0, 2},
        {"position 9 at 104 is not the switch", 1, 500, 104, 9, 1},
        {"right edge of the switch", 2, 645, 110, 0, 2},
    };
    for (const MenuClick& c : cases) {
        h = rt::freshReader();
        h->onFrame = nullptr;
        // Tab and lights are set together after freshReader, which would put them back to
        // Articles.
        reader::state.currentTab = rt::tabNumbered(c.tab);  // as the CHARTS button leaves it
        reader::state.buttonSelected[reader::Button::Charts] = c.tab == 1 ? 1 : 0;
        reader::state.buttonSelected[reader::Button::Articles] = c.tab == 2 ? 1 : 0;
        h->move(0, c.x, c.y);
        h->buttonDown(0);
        rt::runFrames(3);
        EXPECT_EQ(h->framesPresented(), 3 + (c.opened ? 150 : 0)) << c.what;
        EXPECT_EQ(reader::state.currentTab, rt::tabNumbered(c.tabAfter)) << c.what;
        // The button stays down for the whole case, yet the press acts once; if frame 3 acted on
        // it too, a switch would be undone straight away.
        EXPECT_EQ(reader::state.mouseHeld, 1) << c.what << ": the press is consumed";
        // One mark at most is set: it moves to the slot opened, or stays on 11, the slot marked by
        // freshReader, when nothing opens.
        for (int k = 1; k <= 21; ++k)
            EXPECT_EQ(content.articleShown[k], c.opened ? (k == c.opened ? 1 : 0) : (k == 11 ? 1 : 0))
                << c.what << " slot " << k;
        EXPECT_EQ(reader::state.buttonSelected[reader::Button::Charts], c.tabAfter == 1 ? 1 : 0) << c.what;
        EXPECT_EQ(reader::state.buttonSelected[reader::Button::Articles], c.tabAfter == 2 ? 1 : 0) << c.what;
    }
}

TEST_F(PanelTest, MenuRowHighlightAndMarkBoxes) {
    // Pointer on the marked editorial row (articles, left row 1).
    const struct {
        const char* what;
        bool held;
    } cases[] = {{"hovered", false}, {"held", true}};
    for (const auto& c : cases) {
        h = rt::freshReader();
        h->move(0, 350, 65);
        if (c.held) {
            h->move(0, 400, 300);
            h->buttonDown(0);
            // The press is made over the article area and dragged on to the row, so the row sees a
            // held button but never a click.
            h->move(2, 350, 65);
        }
        std::vector<std::uint32_t> f;
        h->onFrame = [&](int n, const std::uint32_t* p) {
            if (n == 4) f.assign(p, p + kScreenWords);
        };
        rt::runFrames(4);
        auto at = [&](int x, int y) { return f[static_cast<std::size_t>(y * 800 + x)]; };
        const bool hovered = !c.held;
        // The row under a free pointer gets the stronger, bluer box; with the button held it looks
        // like the other rows.
        auto light = [&](std::uint32_t d) {
            return hovered ? rt::blend(d, 125, 100, 100, 132) : rt::blend(d, 60, 100, 100, 100);
        };
        auto mark = [](std::uint32_t d) { return rt::blend(d, 90, 200, 100, 100); };
        EXPECT_EQ(at(300, 60), mark(skin(300, 60))) << c.what;
        // The row's box goes under the mark, and the order shows in the result: red at (300, 65)
        // is 41 in the skin, 69 after the box and 115 after the mark, against 97 the other way
        // round.
        EXPECT_EQ(at(300, 65), mark(light(skin(300, 65)))) << c.what;
        EXPECT_EQ(at(300, 70), mark(light(skin(300, 70)))) << c.what;
        // The two boxes are offset by a row: y = 60 carries the mark alone, y = 71 the row's box
        // alone.
        EXPECT_EQ(at(300, 71), light(skin(300, 71))) << c.what;
        EXPECT_EQ(at(393, 71), light(skin(393, 71))) << c.what;
        EXPECT_EQ(at(394, 71), skin(394, 71)) << c.what;
        EXPECT_EQ(at(147, 71), skin(147, 71)) << c.what;
        // Other rows carry the plain box, including the empty right rows.
        EXPECT_EQ(at(300, 85), rt::blend(skin(300, 85), 60, 100, 100, 100)) << c.what;
        EXPECT_EQ(at(600, 97), rt::blend(skin(600, 97), 60, 100, 100, 100)) << c.what;
        EXPECT_EQ(at(600, 119), rt::blend(skin(600, 119), 60, 100, 100, 100)) << c.what;
    }
}

TEST_F(PanelTest, HeadingIsCentredWithHalvesToEven) {
    // The columns fit 404 - 4.5 * length, halves going to the even number: 30 characters give 269,
    // 31 give 264.5 and so 264, 29 give 273.5 and so 274, and one gives 399.5 and so 400.
    const struct {
        const char* title;
        int x;
    } cases[] = {{"THE QUORVELINE CHARTS ISSUE 42", 269}, {"THE QUORVELINE CHARTS ISSUE 421", 264},
                 {"THE QUORVELINE CHARTS ISSUE 4", 274}, {"T", 400}};
    for (const auto& c : cases) {
        h = rt::freshReader();
        content.readerTitle = c.title;
        reader::state.mouseX = reader::state.mouseY = 1;
        copySkinBackground(screen);
        drawMenu(screen);
        // 'T' has ink in its first column at glyph row 0.
        ASSERT_NE(rt::syntheticShade('T', 1, 0, 0), 0);
        EXPECT_EQ(screen.at(c.x, 42), rampColour(rt::syntheticShade('T', 1, 0, 0), 25)) << c.title;
        // Plain skin just left of the expected column shows that the title begins there and not
        // earlier.
        for (int y = 42; y < 54; ++y) EXPECT_EQ(screen.at(c.x - 1, y), skin(c.x - 1, y)) << c.title;
    }
}

TEST_F(PanelTest, MenuSeparatorsAreCyclingBands) {
    reader::state.time = 1234.5;
    // Comes between setting the time and drawing, so that the bands checked below belong to time
    // 1234.5.
    updateBandColours();
    copySkinBackground(screen);
    drawMenu(screen);
    // The colour depends on time + k, k counted from the left end at x = 144. 506 is the last
    // pixel, x = 650, and x = 651 is skin again.
    for (int k : {0, 250, 506}) {
        EXPECT_EQ(screen.at(144 + k, 57), rt::mode8Reference(1234.5, k, true));
        EXPECT_EQ(screen.at(144 + k, 121), rt::mode8Reference(1234.5, k, false));
        EXPECT_EQ(screen.at(144 + k, 123), rt::mode8Reference(1234.5, k, false));
    }
    EXPECT_EQ(screen.at(651, 57), skin(651, 57));
}

}  // namespace
