#include "tools/soak/monkey.h"

#include <cstdlib>

#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/layout.h"
#include "reader/reader.h"

using namespace issue;
using namespace reader;

namespace {

// Points worth hitting, from the layout record: the buttons of both skins
// but QUIT, the menu rows of both columns, the switch and where it overlaps
// the row above, the scrollbar track of both skins at its ends and middle.
struct Targets {
    // Nine buttons of both skins, the rows of the menu's two columns, two
    // points of its switch, the track's three points in both skins.
    static constexpr int kMost = 2 * 9 + (2 * reader::kMenuRows - 1) + 2 + 2 * 3;
    int point[kMost][2];
    int count = 0;
    int firstMenu = 0, menuCount = 0;  // the menu rows and the switch
    void add(int x, int y) {
        if (count == kMost) std::abort();
        point[count][0] = x;
        point[count][1] = y;
        ++count;
    }
};

Targets makeTargets() {
    Targets t;
    for (const SkinLayout& skin : skinLayouts)
        for (Button b : core::EnumRange(Button::Charts, Button::Music4)) {
            const Rect& r = skin.button[b];
            t.add(r.x + r.w / 2, r.y + r.h / 2);
        }
    const MenuLayout& m = screenLayout.menu;
    t.firstMenu = t.count;
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < m.rows - column; ++row) {
            const Rect band = m.click.moved(m.columnX[column] - m.columnX[0], m.rowPitch * row);
            t.add(band.x + band.w / 4, band.y + 1);
        }
    t.add(m.switchBand.x + m.switchBand.w / 2, m.switchBand.y + 2);
    t.add(m.switchBand.x + m.switchBand.w / 2, m.switchBand.y + m.switchBand.h / 2);
    t.menuCount = t.count - t.firstMenu;
    for (const SkinLayout& skin : skinLayouts) {
        const Rect& track = skin.scrollbar.track;
        for (int y : {track.y + 1, track.y + track.h / 2, track.y + track.h - 1}) t.add(track.x + track.w / 2, y);
    }
    return t;
}

const Targets& targets() {
    static const Targets t = makeTargets();
    return t;
}

bool isQuit(int x, int y) {
    for (const SkinLayout& skin : skinLayouts)
        if (skin.button[Button::Quit].contains(x, y)) return true;
    return false;
}

}  // namespace

void scheduleRandomInput(display::HeadlessPlatform& p, ByteSource& b) {
    const int frame = p.framesPresented() + 1;
    const std::uint8_t what = b.next();
    switch (what % 16) {
    case 0:
    case 1: {  // a one-shot key
        static const display::Key keys[] = {display::Key::PageUp, display::Key::PageDown, display::Key::Home, display::Key::End, display::Key::F1, display::Key::F2, display::Key::F3};
        const display::Key k = keys[b.next() % 7];
        if (b.next() & 1) p.press(frame, k);
        else {  // press and release inside one frame
            p.keyDown(frame, k);
            p.keyUp(frame, k);
        }
        break;
    }
    case 2: p.keyDown(frame, (b.next() & 1) ? display::Key::Up : display::Key::Down); break;
    case 3: p.keyUp(frame, (b.next() & 1) ? display::Key::Up : display::Key::Down); break;
    case 4:
    case 5: {  // anywhere, also far outside the frame
        const int x = static_cast<int>(b.next()) * 4 - 100 + (b.next() % 4);
        const int y = static_cast<int>(b.next()) * 3 - 80 + (b.next() % 3);
        p.move(frame, x, y);
        break;
    }
    case 6: {
        const int* t = targets().point[b.next() % targets().count];
        p.move(frame, t[0] + static_cast<int>(b.next() % 5) - 2, t[1] + static_cast<int>(b.next() % 5) - 2);
        break;
    }
    case 7: p.buttonDown(frame); break;
    case 8: p.buttonUp(frame); break;
    case 9: {  // a click on something, now and then a song or an article
        const Targets& all = targets();
        const int pick = b.next() % all.count;
        const int* t = all.point[pick];
        // An article opens behind 150 wipe frames: keep those rarer than the
        // other clicks, so that most frames are reader frames.
        if (pick >= all.firstMenu && pick < all.firstMenu + all.menuCount && b.next() % 8 != 0) break;
        if (!isQuit(t[0], t[1])) p.click(frame, t[0], t[1]);
        break;
    }
    case 10: p.wheel(frame, static_cast<int>(b.next() % 9) - 4); break;
    case 11: p.wheel(frame, (b.next() & 1) ? 40 : -40); break;  // a burst
    default: break;                                          // a quiet frame
    }
}

bool readerInvariantsHold(std::string& why) {
    auto fail = [&](const std::string& w) {
        why = w;
        return false;
    };
    const int pageLines = screenLayout.viewer.pageLines;
    const int maxTop = viewer.lineCount - pageLines > 0 ? viewer.lineCount - pageLines : 0;
    if (viewer.topLine < 0 || viewer.topLine > maxTop)
        return fail("topLine " + std::to_string(viewer.topLine) + " outside 0.." + std::to_string(maxTop));
    switch (viewer.lineOffset) {
    case -1: case 0: case 5: case 6: case 11: case 12: break;
    default: return fail("lineOffset " + std::to_string(viewer.lineOffset));
    }
    for (Button button : core::every<Button>()) {
        const int glow = reader::state.buttonGlow[button];
        if (glow < 0 || glow > 125)
            return fail("glow of button " + std::to_string(static_cast<int>(button) + 1) + " is " + std::to_string(glow));
    }
    int marks = 0;
    for (int k = 1; k <= 21; ++k) marks += content.articleShown[k] != 0;
    if (marks > 1) return fail(std::to_string(marks) + " articles marked as shown");
    for (int i = 0; i < kBarCount; ++i)
        if (reader::state.barLevel[i] < screenLayout.bars.topLimit)
            return fail("bar " + std::to_string(i) + " above its top limit");
    const Rect& range = screenLayout.pointer.range;
    const int mx = reader::state.mouseX, my = reader::state.mouseY;
    if (mx < range.x || mx > range.x + range.w || my < range.y || my > range.y + range.h)
        return fail("pointer at " + std::to_string(mx) + "," + std::to_string(my));
    if (reader::state.gripHighlight < 0 || reader::state.gripHighlight > 125) return fail("grip highlight out of range");
    if (reader::state.currentSkin != Skin::Grunge && reader::state.currentSkin != Skin::Carbon)
        return fail("skin out of range");
    return true;
}
