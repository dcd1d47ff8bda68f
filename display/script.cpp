#include "display/script.h"

#include <cstdlib>
#include <sstream>

namespace display {

bool keyFromName(const std::string& name, Key& key) {
    static const struct {
        const char* name;
        Key key;
    } names[] = {{"Escape", Key::Escape}, {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
                 {"Home", Key::Home},     {"End", Key::End},       {"Up", Key::Up},
                 {"Down", Key::Down}};
    for (const auto& n : names)
        if (name == n.name) {
            key = n.key;
            return true;
        }
    if (name.size() >= 2 && name[0] == 'F') {
        char* end = nullptr;
        const long k = std::strtol(name.c_str() + 1, &end, 10);
        if (*end == '\0' && k >= 1 && k <= 12) {
            key = functionKey(static_cast<int>(k));
            return true;
        }
    }
    return false;
}

namespace {
bool readInt(std::istringstream& in, int& v) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const long x = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0') return false;
    v = static_cast<int>(x);
    return true;
}
bool atEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}
}  // namespace

bool parseInputScript(const std::string& text, HeadlessPlatform& platform, InputScript& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    int frame = 0;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(lineNo) + ": " + message;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd)) continue;
        if (cmd == "at") {
            if (!readInt(in, frame) || frame < 0 || !atEnd(in)) return fail("'at' needs a frame number 0 or more");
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
            if (frame + 1 > out.lastFrame) out.lastFrame = frame + 1;
        } else if (cmd == "mouse") {
            int x, y;
            if (!readInt(in, x) || !readInt(in, y) || !atEnd(in)) return fail("expected 'mouse X Y'");
            platform.move(frame, x, y);
        } else if (cmd == "button") {
            std::string dir;
            if (!(in >> dir) || (dir != "down" && dir != "up") || !atEnd(in))
                return fail("expected 'button down' or 'button up'");
            if (dir == "down") platform.buttonDown(frame);
            else platform.buttonUp(frame);
        } else if (cmd == "click") {
            int x, y;
            if (!readInt(in, x) || !readInt(in, y) || !atEnd(in)) return fail("expected 'click X Y'");
            platform.click(frame, x, y);
            if (frame + 1 > out.lastFrame) out.lastFrame = frame + 1;
        } else if (cmd == "wheel") {
            std::string amount;
            if (!(in >> amount) || amount.size() < 2 || (amount[0] != '+' && amount[0] != '-') || !atEnd(in))
                return fail("expected 'wheel +K' or 'wheel -K'");
            char* end = nullptr;
            const long k = std::strtol(amount.c_str() + 1, &end, 10);
            if (*end != '\0' || k < 0 || k > 1000000) return fail("bad wheel amount");
            platform.wheel(frame, amount[0] == '+' ? static_cast<int>(k) : -static_cast<int>(k));
        } else if (cmd == "capture") {
            std::string file;
            if (!(in >> file) || !atEnd(in)) return fail("expected 'capture FILE.png'");
            out.captures.push_back({frame, file});
        } else {
            return fail("unknown command '" + cmd + "'");
        }
    }
    return true;
}

}  // namespace display
