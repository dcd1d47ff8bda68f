/*
 * Turns a stream of bytes into scheduled input for the reader and checks the reader's state
 * afterwards. The same bytes lead to the same choices, so a failing run can be repeated. A caller
 * schedules input, runs one reader frame and then tests the invariants, which read the shared
 * viewer, content and reader state without changing it. Keys and buttons go down and up in
 * separate draws, so they can stay held over many frames.
 */
#include "tools/soak/monkey.h"

#include <cstdlib>

#include "issue/content.h"
#include "issue/viewer.h"
#include "reader/reader.h"

using namespace issue;
using namespace reader;

namespace {

// Points worth hitting: buttons of both skins, menu rows, the switch, the
// scrollbar track.
const int kTargets[][2] = {
    {80, 74},  {80, 99},  {716, 74}, {716, 99}, {716, 49}, {37, 141}, {101, 141}, {693, 141}, {757, 141},  // skin 1
    {60, 82},  {60, 106}, {736, 82}, {736, 106}, {736, 58}, {40, 141}, {100, 141}, {690, 141}, {754, 141}, // skin 2
    {200, 61}, {200, 73}, {200, 85}, {200, 97}, {200, 109}, {500, 61}, {500, 73}, {500, 97}, {500, 106},
    {500, 112}, {783, 201}, {783, 380}, {783, 560}, {788, 300},
};
constexpr int kTargetCount = static_cast<int>(sizeof kTargets / sizeof kTargets[0]);
// Index into kTargets: 18 skin entries come first, then these 10. Adding or moving rows in the
// table means adjusting both constants, or the thinning of menu clicks hits the wrong targets.
constexpr int kFirstMenuTarget = 18;  // the menu rows and the switch
constexpr int kMenuTargets = 10;

bool isQuit(int x, int y) {
    // QUIT in either skin.
    return (x > 35 && x < 123 && y > 40 && y < 59) || (x > 25 && x < 101 && y > 49 && y < 68);
}

}  // namespace

void scheduleRandomInput(display::HeadlessPlatform& p, ByteSource& b) {
    // The frame not yet presented, so this has to be called before the reader runs it.
    const int frame = p.framesPresented() + 1;
    const std::uint8_t what = b.next();
    // One byte picks the action; the values 12 to 15 fall to the default, which leaves a quarter
    // of the draws without input.
    switch (what % 16) {
    case 0:
    case 1: {  // a one-shot key
        // Escape is left out on purpose of the list, as the header promises.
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
        // x runs from -100 to 923 and y from -80 to 687; the second byte fills the gaps between
        // the steps of 4 and 3.
        const int x = static_cast<int>(b.next()) * 4 - 100 + (b.next() % 4);
        const int y = static_cast<int>(b.next()) * 3 - 80 + (b.next() % 3);
        p.move(frame, x, y);
        break;
    }
    case 6: {
        const int* t = kTargets[b.next() % kTargetCount];
        // Lands up to 2 pixels off the target in each direction, so (80, 74) gives x 78 to 82 and
        // y 72 to 76.
        p.move(frame, t[0] + static_cast<int>(b.next() % 5) - 2, t[1] + static_cast<int>(b.next() % 5) - 2);
        break;
    }
    // Pressed where the pointer happens to be, and held until a later draw releases it, which
    // allows drags.
    case 7: p.buttonDown(frame); break;
    case 8: p.buttonUp(frame); break;
    case 9: {  // a click on something, now and then a song or an article
        const int pick = b.next() % kTargetCount;
        const int* t = kTargets[pick];
        // An article opens behind 150 wipe frames: keep those rarer than the
        // other clicks, so that most frames are reader frames.
        if (pick >= kFirstMenuTarget && pick < kFirstMenuTarget + kMenuTargets && b.next() % 8 != 0) break;
        // Guards only these fixed targets; a random move followed by a separate button press does
        // not pass this test.
        if (!isQuit(t[0], t[1])) p.click(frame, t[0], t[1]);
        break;
    }
    case 10: p.wheel(frame, static_cast<int>(b.next() % 9) - 4); break;
    case 11: p.wheel(frame, (b.next() & 1) ? 40 : -40); break;  // a burst
    default: break;                                          // a quiet frame
    }
}

bool readerInvariantsHold(std::string& why) {
    // Stores the description and returns false, so the first broken rule ends the check; why stays
    // untouched when all hold.
    auto fail = [&](const std::string& w) {
        why = w;
        return false;
    };
    // 100 lines allow topLine 0 to 67; with 33 lines or fewer only 0 is valid.
    const int maxTop = viewer.lineCount - 33 > 0 ? viewer.lineCount - 33 : 0;
    if (viewer.topLine < 0 || viewer.topLine > maxTop)
        return fail("topLine " + std::to_string(viewer.topLine) + " outside 0.." + std::to_string(maxTop));
    switch (viewer.lineOffset) {
    case -1: case 0: case 5: case 6: case 11: case 12: break;
    default: return fail("lineOffset " + std::to_string(viewer.lineOffset));
    }
    // Buttons are counted from 1, so entry 0 is not looked at.
    for (int i = 1; i <= 10; ++i)
        if (reader::state.buttonGlow[i] < 0 || reader::state.buttonGlow[i] > 125)
            return fail("glow of button " + std::to_string(i) + " is " + std::to_string(reader::state.buttonGlow[i]));
    int marks = 0;
    // Each comparison adds 0 or 1 whatever the stored value; no marked article at all is valid.
    for (int k = 1; k <= 21; ++k) marks += content.articleShown[k] != 0;
    if (marks > 1) return fail(std::to_string(marks) + " articles marked as shown");
    // A smaller level is higher up, so the top limit is a lower bound on the number.
    for (int i = 0; i < kBarCount; ++i)
        if (reader::state.barLevel[i] < 131) return fail("bar " + std::to_string(i) + " above its top limit");
    // Scheduled moves reach far outside these ranges, so this also tests that the reader confines
    // its pointer.
    if (reader::state.mouseX < 1 || reader::state.mouseX > 789 || reader::state.mouseY < 1 || reader::state.mouseY > 589)
        return fail("pointer at " + std::to_string(reader::state.mouseX) + "," + std::to_string(reader::state.mouseY));
    if (reader::state.gripHighlight < 0 || reader::state.gripHighlight > 125) return fail("grip highlight out of range");
    if (reader::state.currentSkin != 1 && reader::state.currentSkin != 2) return fail("skin out of range");
    return true;
}
