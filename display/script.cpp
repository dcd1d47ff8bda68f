/*
 * Turns script text into calls on a HeadlessPlatform plus a list of captures, in a single pass.
 * The parser keeps a current frame, which starts at 0 and changes only with 'at'; the other
 * commands act on that frame. Each line's words are checked to the end before the line has any
 * effect, but earlier lines have already reached the platform and the result by then, so a failed
 * parse leaves their effects in place.
 */
#include "display/script.h"

#include <charconv>
#include <system_error>
#include <sstream>

namespace display {

namespace {

// The key for a script name, false when there is none.
bool keyFromName(const std::string& name, Key& key) {
    // Exactly as the keys are called: F1..F12 with no sign, no leading zero.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (name == keyName(static_cast<Key>(k))) {
            key = static_cast<Key>(k);
            return true;
        }
    // key is left unset here, so callers must test the result before using it.
    return false;
}

}  // namespace

// The error texts spell these numbers out, so changing a limit stops the build until the texts are
// changed too.
static_assert(kMaxPointer == 65535 && kMaxScriptFrame == 1073741823 && kMaxWheelNotches == 1000000,
              "the messages below name these limits");

namespace {
// A whole word of decimal digits (with a '-' where negatives are allowed)
// within [lo, hi].
bool readInt(std::istringstream& in, long long lo, long long hi, long long& v) {
    std::string word;
    if (!(in >> word)) return false;
    long long x = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), x, 10);
    // from_chars stops at the first character it can't use, so "12x" gives 12 with end before the
    // x and is refused; a number too big for long long sets ec. v is written only on success.
    if (ec != std::errc{} || end != word.data() + word.size() || x < lo || x > hi) return false;
    v = x;
    return true;
}
bool atEnd(std::istringstream& in) {
    // Reading skips white space, so trailing blanks or the '\r' of a CRLF line still count as the
    // end. It consumes a word, so it has to be the last check on a line.
    std::string rest;
    return !(in >> rest);
}
}  // namespace

bool parseInputScript(const std::string& text, HeadlessPlatform& platform, InputScript& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    int frame = 0;
    bool anyCommand = false;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(lineNo) + ": " + message;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        const auto hash = line.find('#');
        // Cuts at the first '#' anywhere, even inside a file name: "capture a#b.png" captures to
        // "a".
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd)) continue;
        anyCommand = true;
        if (cmd == "at") {
            long long n = 0;
            if (!readInt(in, 0, kMaxScriptFrame, n) || !atEnd(in))
                return fail("'at' needs a frame number 0..1073741823");
            frame = static_cast<int>(n);
            // Frames may go back: after "at 10" and "at 5" commands apply to 5, while lastFrame
            // stays 10.
            if (frame > out.lastFrame) out.lastFrame = frame;
        } else if (cmd == "key") {
            std::string dir, name;
            Key k;
            if (!(in >> dir >> name) || (dir != "down" && dir != "up") || !keyFromName(name, k) || !atEnd(in))
                return fail("expected 'key down NAME' or 'key up NAME'");
            if (dir == "down") platform.keyDown(frame, k);
            else platform.keyUp(frame, k);
        } else if (cmd == "press") {
            std::string name;
            Key k;
            if (!(in >> name) || !keyFromName(name, k) || !atEnd(in)) return fail("expected 'press NAME'");
            platform.press(frame, k);
            // The release falls one frame later. Even at the highest frame the sum is 1073741824,
            // which fits an int.
            if (frame + 1 > out.lastFrame) out.lastFrame = frame + 1;
        } else if (cmd == "mouse") {
            long long x, y;
            if (!readInt(in, 0, kMaxPointer, x) || !readInt(in, 0, kMaxPointer, y) || !atEnd(in))
                return fail("expected 'mouse X Y' with X and Y 0..65535");
            platform.move(frame, static_cast<int>(x), static_cast<int>(y));
        } else if (cmd == "button") {
            std::string dir;
            if (!(in >> dir) || (dir != "down" && dir != "up") || !atEnd(in))
                return fail("expected 'button down' or 'button up'");
            if (dir == "down") platform.buttonDown(frame);
            else platform.buttonUp(frame);
        } else if (cmd == "click") {
            long long x, y;
            if (!readInt(in, 0, kMaxPointer, x) || !readInt(in, 0, kMaxPointer, y) || !atEnd(in))
                return fail("expected 'click X Y' with X and Y 0..65535");
            platform.click(frame, static_cast<int>(x), static_cast<int>(y));
            if (frame + 1 > out.lastFrame) out.lastFrame = frame + 1;
        } else if (cmd == "wheel" || cmd == "swipe") {
            // +K or -K: notches of the wheel, lines of a finger on the text.
            const std::string unit = cmd == "wheel" ? "notches" : "lines";
            std::string amount;
            // The length check also makes amount[1] below valid; a lone "+" is refused.
            if (!(in >> amount) || amount.size() < 2 || (amount[0] != '+' && amount[0] != '-') || !atEnd(in))
                return fail("expected '" + cmd + " +K' or '" + cmd + " -K'");
            long long k = 0;
            std::istringstream digits(amount.substr(1));
            // The second sign is tested separately because "+-0" would otherwise pass as the
            // digits "-0", which read as 0.
            if (amount[1] == '-' || amount[1] == '+' || !readInt(digits, 0, kMaxWheelNotches, k))
                return fail("bad " + cmd + " amount (0..1000000 " + unit + ")");
            const int signedK = amount[0] == '+' ? static_cast<int>(k) : -static_cast<int>(k);
            if (cmd == "wheel") platform.wheel(frame, signedK);
            else platform.swipe(frame, signedK);
        } else if (cmd == "reload") {
            if (!atEnd(in)) return fail("expected 'reload'");
            platform.reload(frame);
        } else if (cmd == "capture") {
            std::string file;
            if (!(in >> file) || !atEnd(in)) return fail("expected 'capture FILE.png'");
            // lastFrame needs no update, since 'at' has already counted this frame, or it is still
            // 0.
            out.captures.push_back({frame, file});
        } else {
            return fail("unknown command '" + cmd + "'");
        }
    }
    if (!anyCommand) {
        error = "no commands (a script without any would run until the frame limit)";
        return false;
    }
    return true;
}

}  // namespace display
