// The whole program on the headless platform: through the intro into the
// reader, every menu entry, the rules and help pages, scrolling by every
// means, both skins, the songs and the mute button, then QUIT. Each run
// happens in a child process, since program state is process-wide; the
// child's exit status carries the first failed check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/magazine.h"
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

namespace {

// Button 1..10 of the button table; menu 1 (Charts) or 2 (Articles).
reader::Button buttonNumbered(int n) { return static_cast<reader::Button>(n - 1); }
reader::Tab tabNumbered(int n) { return n == 1 ? reader::Tab::Charts : reader::Tab::Articles; }

std::uint32_t blend(std::uint32_t d, int a, int r, int g, int b) {
    auto ch = [&](int s, int shift) {
        const int o = static_cast<int>((d >> shift) & 0xFF);
        return static_cast<std::uint32_t>((s * a + o * (256 - a)) / 256) << shift;
    };
    return ch(r, 16) | ch(g, 8) | ch(b, 0);
}

// Runs steps in order once the reader shows; each step may schedule input
// and returns how many frames to wait before the next one.
struct Driver {
    display::HeadlessPlatform& h;
    std::vector<std::function<int(int frame, const std::uint32_t* pixels)>> steps;
    std::size_t next = 0;
    int readerStart = 0;
    int nextFrame = 0;
    int failure = 0;
    char what[200] = {};

    void check(bool ok, int code, const char* text) {
        if (!ok && failure == 0) {
            failure = code;
            std::snprintf(what, sizeof what, "%s", text);
        }
    }
    double lowestBar = 1000;  // the tallest any bar got while the songs played
    int channelsSeen = 0;
    void onFrame(int frame, const std::uint32_t* pixels) {
        for (double level : reader::state.barLevel)
            if (readerStart != 0 && level < lowestBar) lowestBar = level;
        if (music::channelCount() > channelsSeen) channelsSeen = music::channelCount();
        if (readerStart == 0) {
            // The reader has shown a frame once its time has moved.
            if (reader::state.time > 0) {
                readerStart = frame;
                nextFrame = frame;
            } else {
                return;
            }
        }
        if (frame < nextFrame || next >= steps.size()) return;
        nextFrame = frame + steps[next++](frame, pixels);
    }
};

// Button centres, skin 1.
constexpr int kQuit[2] = {79, 50}, kCharts[2] = {79, 75}, kArticles[2] = {79, 100};
constexpr int kRules[2] = {716, 75}, kHelp[2] = {716, 100}, kMute[2] = {716, 50};
constexpr int kMusic[5][2] = {{0, 0}, {37, 141}, {101, 141}, {693, 141}, {757, 141}};

// Centre of menu grid position 1..10.
void positionCentre(int pos, int& x, int& y) {
    const int row = pos <= 5 ? pos : pos - 5;
    x = pos <= 5 ? 260 : 520;
    y = 54 + 12 * row;
    if (pos == 10) y = 113;  // inside the switch band only
}

// Installs the platform and lets the driver see every frame; a run that
// passes the frame limit reports how far it got.
void attach(display::HeadlessPlatform& h, Driver& d, int frameLimit) {
    h.frameLimit = frameLimit;
    display::setPlatform(&h);
    h.onFrameLimit = [&d] {
        std::fprintf(stderr, "frame limit: reader from frame %d, step %zu of %zu, failure %d %s\n", d.readerStart, d.next,
                     d.steps.size(), d.failure, d.what);
        std::exit(3);
    };
    h.onFrame = [&d](int frame, const std::uint32_t* pixels) { d.onFrame(frame, pixels); };
}

int scriptedRun() {
    display::HeadlessPlatform h;
    Driver d{h, {}};
    attach(h, d, 60000);
    auto click = [&](int frame, int x, int y) { h.click(frame + 1, x, y); };

    // Leave the intro with the left button, and let go once the reader shows:
    // the reader's first poll sees the press, and the menu handler consumes it.
    h.move(0, 400, 585);
    h.buttonDown(10);
    d.steps.push_back([&](int f, const std::uint32_t*) {
        h.buttonUp(f + 1);
        return 4;
    });
    d.steps.push_back([&](int, const std::uint32_t*) {
        d.check(reader::state.currentTab == reader::Tab::Articles && content.articleShown[11] == 1, 10, "start: articles menu, editorial");
        d.check(reader::state.buttonSelected[reader::Button::Articles] == 1 && reader::state.buttonSelected[reader::Button::Music1] == 1, 11, "start: ARTICLES, MUSIC 1 lit");
        d.check(reader::state.mouseHeld == 0 && !core::exitRequested(), 12, "start: released");
        return 1;
    });

    // Scrolling by every means on the article on show.
    auto scrollAll = [&](int code) {
        d.steps.push_back([&](int f, const std::uint32_t*) {
            h.keyDown(f + 1, display::Key::Down);
            h.keyUp(f + 7, display::Key::Down);
            return 10;
        });
        d.steps.push_back([&, code](int f, const std::uint32_t*) {
            const int last = viewer.lineCount - 33 > 0 ? viewer.lineCount - 33 : 0;
            d.check(viewer.topLine == (last >= 4 ? 4 : last), code, "held Down scrolls a line every second frame");
            h.keyDown(f + 1, display::Key::Up);
            h.keyUp(f + 9, display::Key::Up);
            return 12;
        });
        d.steps.push_back([&, code](int f, const std::uint32_t*) {
            d.check(viewer.topLine == 0, code + 1, "held Up back to the top");
            h.wheel(f + 1, -2);
            return 3;
        });
        d.steps.push_back([&, code](int f, const std::uint32_t*) {
            const int last = viewer.lineCount - 33 > 0 ? viewer.lineCount - 33 : 0;
            d.check(viewer.topLine == (last >= 8 ? 8 : last), code + 2, "two wheel notches");
            h.press(f + 1, display::Key::PageDown);
            return 3;
        });
        d.steps.push_back([&, code](int f, const std::uint32_t*) {
            const int last = viewer.lineCount - 33 > 0 ? viewer.lineCount - 33 : 0;
            d.check(viewer.topLine == (last >= 41 ? 41 : last), code + 3, "page down");
            h.press(f + 1, display::Key::End);
            return 3;
        });
        d.steps.push_back([&, code](int f, const std::uint32_t*) {
            const int last = viewer.lineCount - 33 > 0 ? viewer.lineCount - 33 : 0;
            d.check(viewer.topLine == last, code + 4, "end");
            h.press(f + 1, display::Key::Home);
            return 3;
        });
        d.steps.push_back([&, code](int f, const std::uint32_t*) {
            d.check(viewer.topLine == 0, code + 5, "home");
            // Drag from the track to its bottom and let go.
            h.move(f + 1, 783, 300);
            h.buttonDown(f + 1);
            h.move(f + 3, 783, 560);
            h.buttonUp(f + 5);
            h.move(f + 6, 400, 585);
            return 8;
        });
        d.steps.push_back([&, code](int f, const std::uint32_t*) {
            const int last = viewer.lineCount - 33 > 0 ? viewer.lineCount - 33 : 0;
            d.check(viewer.lineCount <= 32 || viewer.topLine == last, code + 6, "drag to the bottom");
            d.check(reader::state.dragActive == 0, code + 7, "drag over");
            h.press(f + 1, display::Key::Home);
            return 3;
        });
    };

    // Every position of a tab; the entries open behind wipes.
    auto visitTab = [&](int tab, int code) {
        for (int pos = 1; pos <= 9; ++pos) {
            d.steps.push_back([&, tab, pos, code](int f, const std::uint32_t*) {
                d.check(reader::state.currentTab == tabNumbered(tab), code, "tab on show");
                int x, y;
                positionCentre(pos, x, y);
                click(f, x, y);
                h.move(f + 3, 400, 585);
                // An entry that opens adds the 150 frames of its wipes.
                static const int slots[3][10] = {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 11, 13, 14, 15, 16, 17, 18, 19, 20}};
                const int k = slots[tab][pos];
                return content.menuEnabled[k] && !content.articleShown[k] ? 4 + 150 : 4;
            });
            d.steps.push_back([&, tab, pos, code](int, const std::uint32_t*) {
                static const int slots[3][10] = {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 11, 13, 14, 15, 16, 17, 18, 19, 20}};
                const int k = slots[tab][pos];
                if (content.menuEnabled[k]) {
                    if (content.articleShown[k] != 1)
                        std::fprintf(stderr, "tab %d position %d slot %d not marked, frame %d\n", tab, pos, k,
                                     h.framesPresented());
                    d.check(content.articleShown[k] == 1, code + 1, "entry opened and marked");
                    d.check(viewer.topLine == 0, code + 2, "opened at the top");
                }
                return 1;
            });
            if (pos == 1 || pos == 4) scrollAll(code + 10);
        }
    };
    visitTab(2, 100);
    d.steps.push_back([&](int f, const std::uint32_t*) {
        int x, y;
        positionCentre(10, x, y);
        click(f, x, y);
        h.move(f + 3, 400, 585);
        return 4;
    });
    visitTab(1, 200);
    d.steps.push_back([&](int f, const std::uint32_t*) {
        click(f, kArticles[0], kArticles[1]);
        return 4;
    });
    d.steps.push_back([&](int f, const std::uint32_t*) {
        d.check(reader::state.currentTab == reader::Tab::Articles && reader::state.buttonSelected[reader::Button::Articles] == 1, 300, "ARTICLES button");
        click(f, kCharts[0], kCharts[1]);
        return 4;
    });
    d.steps.push_back([&](int, const std::uint32_t*) {
        d.check(reader::state.currentTab == reader::Tab::Charts && reader::state.buttonSelected[reader::Button::Charts] == 1, 301, "CHARTS button");
        return 1;
    });
    // Rules and help, each scrolled.
    for (int b : {4, 5}) {
        d.steps.push_back([&, b](int f, const std::uint32_t*) {
            click(f, b == 4 ? kRules[0] : kHelp[0], b == 4 ? kRules[1] : kHelp[1]);
            h.move(f + 3, 400, 585);
            return 4 + 150;
        });
        d.steps.push_back([&, b](int, const std::uint32_t*) {
            d.check(reader::state.buttonSelected[buttonNumbered(b)] == 1, 310 + b, "RULES / HELP lit");
            bool none = true;
            for (int k = 1; k <= 21; ++k) none = none && content.articleShown[k] == 0;
            d.check(none, 320 + b, "no mark while rules or help show");
            return 1;
        });
        scrollAll(330 + 10 * b);
    }
    // Skins: the next frame tints with skin 2, then skin 1 again.
    d.steps.push_back([&](int f, const std::uint32_t*) {
        h.press(f + 1, display::Key::F2);
        return 3;
    });
    d.steps.push_back([&](int, const std::uint32_t* pixels) {
        d.check(reader::state.currentSkin == reader::Skin::Carbon, 400, "F2");
        // CHARTS of skin 2 (25, 73, 76, 19) is lit.
        d.check(pixels[80 * 800 + 30] == blend(skinBackground[reader::Skin::Carbon].at(30, 80), 95, 100, 150, 250), 401,
                "skin 2 selected tint");
        return 1;
    });
    d.steps.push_back([&](int f, const std::uint32_t*) {
        h.press(f + 1, display::Key::F1);
        return 3;
    });
    d.steps.push_back([&](int, const std::uint32_t* pixels) {
        d.check(reader::state.currentSkin == reader::Skin::Grunge, 402, "F1");
        d.check(pixels[70 * 800 + 40] == blend(skinBackground[reader::Skin::Grunge].at(40, 70), 125, 125, 70, 20), 403,
                "skin 1 selected tint");
        return 1;
    });
    // Songs 2, 3, 4, 1.
    for (int s : {2, 3, 4, 1}) {
        d.steps.push_back([&, s](int f, const std::uint32_t*) {
            click(f, kMusic[s][0], kMusic[s][1]);
            h.move(f + 3, 400, 585);
            return 5;
        });
        d.steps.push_back([&, s](int, const std::uint32_t*) {
            d.check(reader::state.tickerSong == s && reader::state.buttonSelected[buttonNumbered(6 + s)] == 1, 410 + s, "song button");
            // Every song has four channels, a track each (docs/songs/format.md).
            d.check(music::channelCount() == 4, 420 + s, "channel count of the song");
            return 1;
        });
    }
    // Mute: bars vanish and freeze; unmute; mute and change the song.
    d.steps.push_back([&](int f, const std::uint32_t*) {
        click(f, kMute[0], kMute[1]);
        h.move(f + 3, 400, 585);
        return 5;
    });
    d.steps.push_back([&](int, const std::uint32_t* pixels) {
        d.check(reader::state.buttonSelected[reader::Button::Mute] == 1, 430, "muted");
        bool noBars = true;
        for (int i = 0; i < 40; ++i)
            for (int y = 135; y <= 147; ++y) {
                const int x = 163 + 12 * i;
                noBars = noBars && pixels[y * 800 + x] == skinBackground[reader::Skin::Grunge].at(x, y);
            }
        d.check(noBars, 431, "no bars while muted");
        return 1;
    });
    d.steps.push_back([&](int f, const std::uint32_t*) {
        click(f, kMute[0], kMute[1]);
        h.move(f + 3, 400, 585);
        return 5;
    });
    d.steps.push_back([&](int f, const std::uint32_t*) {
        d.check(reader::state.buttonSelected[reader::Button::Mute] == 0, 432, "unmuted");
        click(f, kMute[0], kMute[1]);
        return 5;
    });
    d.steps.push_back([&](int f, const std::uint32_t*) {
        d.check(reader::state.buttonSelected[reader::Button::Mute] == 1, 433, "muted again");
        click(f, kMusic[2][0], kMusic[2][1]);
        return 5;
    });
    d.steps.push_back([&](int f, const std::uint32_t*) {
        d.check(reader::state.buttonSelected[reader::Button::Mute] == 0 && reader::state.buttonSelected[reader::Button::Music2] == 1, 434, "song change unmutes");
        click(f, kQuit[0], kQuit[1]);
        return 1000;
    });

    const int status = app::runMagazine();
    // The songs' notes in the row being heard move the bars (once the
    // songs are embedded).
    if (d.channelsSeen > 0) d.check(d.lowestBar <= 141, 500, "bars jumped with the music");
    if (d.failure != 0) {
        std::fprintf(stderr, "check %d failed: %s\n", d.failure, d.what);
        return d.failure;
    }
    if (d.next != d.steps.size()) {
        std::fprintf(stderr, "run ended after %zu of %zu steps\n", d.next, d.steps.size());
        return 4;
    }
    return status;
}

TEST(WholeRun, EveryEntryScrolledSkinsSongsMuteThenQuit) {
    EXPECT_EXIT(std::exit(scriptedRun()), ::testing::ExitedWithCode(0), "");
}

// Escape still held from leaving the intro does not end the reader; a new
// press does.
int escapeRun() {
    display::HeadlessPlatform h;
    Driver d{h, {}};
    attach(h, d, 20000);
    h.keyDown(10, display::Key::Escape);
    d.steps.push_back([&](int f, const std::uint32_t*) {
        h.keyUp(f + 30, display::Key::Escape);
        return 40;
    });
    d.steps.push_back([&](int f, const std::uint32_t*) {
        d.check(!core::exitRequested(), 20, "still running after the held Escape");
        h.keyDown(f + 1, display::Key::Escape);
        return 1000;
    });
    const int status = app::runMagazine();
    if (d.failure != 0) return d.failure;
    if (d.next != d.steps.size()) return 4;
    return status;
}

TEST(WholeRun, HeldEscapeFromTheIntroDoesNotEndTheReader) {
    EXPECT_EXIT(std::exit(escapeRun()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
