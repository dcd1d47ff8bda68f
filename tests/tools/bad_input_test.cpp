// The tools given what a musician, a writer or a script author might really
// type: each row is a tool, its arguments and the files it reads, and what
// must happen. Bad input ends with status 1 (2 for bad usage) and a message
// naming the file (and line); input that only looks odd gives status 0 and
// a warning. No row may end on a signal, a sanitizer report or a hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/psid/psid_header.h"

namespace {

namespace fs = std::filesystem;

// A row taking longer than this has hung (it is generous: CI machines are
// small and the sanitizer build is slow).
constexpr unsigned kSecondsPerRow = 60;

const std::map<std::string, std::string> kTools = {
    {"xmgen", XMGEN_PATH},       {"xmrender", XMRENDER_PATH},         {"sid-render", SID_RENDER_PATH},
    {"qv-psid", QV_PSID_PATH},   {"artgen", ARTGEN_PATH},             {"issuegen", ISSUEGEN_PATH},
    {"capture", CAPTURE_PATH},
};
const std::string kRoot = QV_SOURCE_DIR;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// text with its first `from` replaced by `to`; from must be there.
std::string tweak(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("tweak: '" + from + "' not found");
    return text.replace(at, from.size(), to);
}

// A small song that builds: one instrument, a chord progression, a gen line,
// a track, a pattern and the order.
const std::string kSong =
    "song song1\n"
    "speed 6\n"
    "bpm 125\n"
    "restart 0\n"
    "inst 1 \"Bass\" wave=saw oct=2-3 decay=0.2 vol=50\n"
    "end\n"
    "prog p : F:16\n"
    "gen g prog=p low=C-2 inst=1 : 1 . 5 .\n"
    "track t inst=1\n"
    "C-3 . . . | E-3 . . .\n"
    "end\n"
    "pattern a rows=16 = g t - -\n"
    "order a\n";
std::string song(const std::string& from, const std::string& to) { return tweak(kSong, from, to); }

// A tune whose routines never return: init = play = JMP $1000.
std::string endlessTune() {
    PsidFields f;
    f.title = "Endless";
    f.author = "A";
    f.release = "R";
    f.initAddress = 0x1000;
    f.playAddress = 0x1000;
    std::vector<std::uint8_t> image;
    std::string error;
    buildPsid({0x00, 0x10, 0x4C, 0x00, 0x10}, f, image, error);
    return std::string(image.begin(), image.end());
}

// A well-formed tune with one header byte changed, or its program moved.
std::string tuneWith(std::size_t at, std::uint8_t value, std::uint16_t load = 0x1000, std::size_t programBytes = 1) {
    PsidFields f;
    f.title = "T";
    f.author = "A";
    f.release = "R";
    f.initAddress = 0x1000;
    f.playAddress = 0x1000;
    std::vector<std::uint8_t> image;
    std::string error;
    buildPsid({0x00, 0x10, 0x60}, f, image, error);
    image.resize(kPsidDataOffset);
    image.push_back(static_cast<std::uint8_t>(load));
    image.push_back(static_cast<std::uint8_t>(load >> 8));
    image.insert(image.end(), programBytes, 0x60);
    if (at < image.size()) image[at] = value;
    return std::string(image.begin(), image.end());
}

struct File {
    std::string name;     // relative to the row's folder; a trailing '/' makes a folder
    std::string content;
};

struct Row {
    std::string name;
    std::string tool;
    std::vector<std::string> args;  // "@credits", "@tunes", "@slots", "@db", "@fixed", "@font": the real sources
    std::vector<File> files;
    int status;                     // the exit status the row must end with
    std::string message;            // what stderr must contain
};

std::vector<File> artWith(const std::string& from, const std::string& to) {
    std::vector<File> files = {{"out/", ""}};
    for (const char* name : {"font9x12.txt", "bigfont.txt", "skins.txt"}) {
        std::string text = slurp(kRoot + "/assets/art/" + name);
        if (std::string(name) == "skins.txt") text = tweak(text, from, to);
        files.push_back({std::string("art/") + name, text});
    }
    return files;
}

std::vector<File> slotsWith(const std::string& slot, const std::string& from, const std::string& to) {
    std::vector<File> files;
    for (const auto& e : fs::directory_iterator(kRoot + "/issue/slots")) {
        std::string text = slurp(e.path().string());
        if (e.path().filename() == slot) text = tweak(text, from, to);
        files.push_back({"slots/" + e.path().filename().string(), text});
    }
    return files;
}

// ":N:" for the line of path (under the source tree) that holds needle, so
// that the rows do not depend on where in a source a line sits.
std::string lineOf(const std::string& path, const std::string& needle) {
    const std::string text = slurp(kRoot + "/" + path);
    const auto at = text.find(needle);
    if (at == std::string::npos) throw std::runtime_error("lineOf: '" + needle + "' not found");
    return ":" + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + ":";
}

std::string credits(const std::string& from, const std::string& to) {
    return tweak(slurp(kRoot + "/assets/credits.txt"), from, to);
}
std::string tunes(const std::string& from, const std::string& to) {
    return tweak(slurp(kRoot + "/assets/tunes/tunes.txt"), from, to);
}

std::vector<Row> rows() {
    const std::string script = "at 300\npress Escape\nat 1200\npress Escape\n";
    const std::string prg(std::string("\x00\x10\x60", 3));
    const std::string C = "assets/credits.txt", T = "assets/tunes/tunes.txt", A = "assets/art/skins.txt";
    // The line after: where a repeated line lands.
    auto next = [](const std::string& line) {
        return ":" + std::to_string(std::stoi(line.substr(1)) + 1) + ":";
    };
    std::vector<Row> r = {
        // xmgen: numbers and fields of a song
        {"chord of length 0", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("F:16", "F:0")}}, 1,
         "s.txt:7: chord length 0 (a chord needs at least one row)"},
        {"chord of length 0 with len=", "xmgen", {"s.txt", "@credits", "o.xm"},
         {{"s.txt", song("F:16\ngen g prog=p low=C-2 inst=1 :", "F:0\ngen g prog=p low=C-2 inst=1 len=64 :")}}, 1,
         "s.txt:7: chord length 0"},
        {"negative chord length", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("F:16", "F:-4")}}, 1,
         "s.txt:7: chord length -4"},
        {"speed without a value", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("speed 6", "speed")}}, 1,
         "s.txt:2: speed needs exactly one value"},
        {"song without a key", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("song song1", "song")}}, 1,
         "s.txt:1:"},
        {"speed abc", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("speed 6", "speed abc")}}, 1,
         "s.txt:2: speed 'abc'"},
        {"speed 0", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("speed 6", "speed 0")}}, 1, "s.txt:2: speed '0'"},
        {"bpm 0", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("bpm 125", "bpm 0")}}, 1, "s.txt:3: bpm '0'"},
        {"bpm 99999", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("bpm 125", "bpm 99999")}}, 1,
         "s.txt:3: bpm '99999'"},
        {"restart past the orders", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("restart 0", "restart 9999")}},
         1, "s.txt:4: restart"},
        {"restart one past the orders", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("restart 0", "restart 1")}},
         1, "s.txt:4: restart 1 is past the order list"},
        {"autovib with one value", "xmgen", {"s.txt", "@credits", "o.xm"},
         {{"s.txt", song("vol=50\nend", "vol=50\nautovib 0\nend")}}, 1, "s.txt:6: autovib"},
        {"len=-1", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("inst=1 :", "inst=1 len=-1 :")}}, 1,
         "s.txt:8: len '-1'"},
        {"rows=-16", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("rows=16", "rows=-16")}}, 1, "s.txt:12: rows"},
        {"rows=0", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("rows=16", "rows=0")}}, 1, "s.txt:12: rows"},
        {"rows=4096", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("rows=16", "rows=4096")}}, 1,
         "s.txt:12: rows '4096'"},
        {"decay=-1", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("decay=0.2", "decay=-1")}}, 1,
         "s.txt:5: decay=-1"},
        {"length=1e7", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("decay=0.2", "loop=0 length=1e7")}}, 1,
         "s.txt:5: length=1e7"},
        {"instrument 999", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("C-3 .", "C-3@999 .")}}, 1,
         "s.txt:10: instrument in C-3@999"},
        {"instrument never defined", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("C-3 .", "C-3@7 .")}}, 1,
         "s.txt:12: instrument 7 is used but no inst line defines it"},
        {"effect xAZZ", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("C-3 .", "C-3xAZZ .")}}, 1,
         "s.txt:10: effect parameter in C-3xAZZ"},
        {"rate=0", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("decay=0.2", "rate=0")}}, 1, "s.txt:5: rate=0"},
        {"rate=-1", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("decay=0.2", "rate=-1")}}, 1, "s.txt:5: rate=-1"},
        {"vol=1e9", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("vol=50", "vol=1e9")}}, 1, "s.txt:5: vol=1e9"},
        {"wave=bogus", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("wave=saw", "wave=bogus")}}, 1,
         "s.txt:5: wave=bogus"},
        {"f0=nan", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("decay=0.2", "f0=nan")}}, 1, "s.txt:5: f0=nan"},
        {"sus=99", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("vol=50\n", "vol=50\nvenv 0:64 10:32 sus=99\n")}},
         1, "s.txt:6: sus '99'"},
        {"sustain past the points", "xmgen", {"s.txt", "@credits", "o.xm"},
         {{"s.txt", song("vol=50\n", "vol=50\nvenv 0:64 10:32 sus=5\n")}}, 1, "s.txt:6: sus=5 names no point"},
        {"envelope going back in time", "xmgen", {"s.txt", "@credits", "o.xm"},
         {{"s.txt", song("vol=50\n", "vol=50\nvenv 0:64 10:32 5:0\n")}}, 1, "s.txt:6: envelope point 5:0"},
        {"row count _0", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("C-3 . . .", "C-3 _0 . .")}}, 1,
         "s.txt:10: row count in _0"},
        {"order repeat abc", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("order a", "order a*abc")}}, 1,
         "s.txt:13: repeat count"},
        {"track without end", "xmgen", {"s.txt", "@credits", "o.xm"},
         {{"s.txt", "song song1\ninst 1 \"B\" wave=saw\nend\ntrack t inst=1\nC-3\n"}}, 1, "s.txt:4: track without end"},
        {"an option without '='", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("track t inst=1", "track t inst 1")}},
         1, "s.txt:9: track takes inst=, len=; not 'inst'"},
        {"a misspelt option", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("rows=16", "rowz=16")}}, 1,
         "s.txt:12: pattern takes rows=; not 'rowz=16'"},
        {"unknown credits key", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("song song1", "song song9")}}, 1,
         "credits.txt: no credits for song9"},
        {"song source is a folder", "xmgen", {".", "@credits", "o.xm"}, {}, 1, ".: not a regular file"},
        {"module to a full disk", "xmgen", {"s.txt", "@credits", "/dev/full"}, {{"s.txt", kSong}}, 1,
         "/dev/full: cannot write"},
        {"embedding a folder", "xmgen", {"--embed", "e.cpp", "."}, {}, 1, ".: not a regular file"},
        {"embedding to a full disk", "xmgen", {"--embed", "/dev/full", "s.txt"}, {{"s.txt", kSong}}, 1,
         "/dev/full: cannot write"},
        {"a parameter no sound reads", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("decay=0.2", "dekay=0.2")}},
         0, "s.txt:5: warning: no sound reads 'dekay'"},
        // xmrender
        {"rendering a folder", "xmrender", {"."}, {}, 1, ".: not a regular file"},
        {"rendering a corrupt module", "xmrender", {"c.xm"}, {{"c.xm", "Extended Module: nothing"}}, 1, "c.xm is not an XM module"},
        // sid-render
        {"rendering a folder", "sid-render", {".", "10", "o.wav"}, {}, 1, ".: not a regular file"},
        {"frames past the 4 GiB of a WAV", "sid-render", {"3", "2500000", "o.wav"}, {}, 2, "past the 4 GiB"},
        {"frames abc", "sid-render", {"3", "abc", "o.wav"}, {}, 2, "FRAMES 'abc'"},
        {"frames -1", "sid-render", {"3", "-1", "o.wav"}, {}, 2, "FRAMES '-1'"},
        {"no frames to a full disk", "sid-render", {"3", "0", "/dev/full"}, {}, 1, "/dev/full: cannot write"},
        {"two frames to a full disk", "sid-render", {"3", "2", "/dev/full"}, {}, 1, "/dev/full: cannot write"},
        {"an image past 64 KiB", "sid-render", {"big.sid", "1", "o.wav"}, {{"big.sid", std::string(70000, 'x')}}, 1,
         "big.sid: 70000 bytes"},
        {"routines that never return", "sid-render", {"e.sid", "3", "o.wav"}, {{"e.sid", endlessTune()}}, 0,
         "3 of 3 play calls were cut off at the instruction bound"},
        {"a header cut short", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", "PSID"}}, 0,
         "h.sid: warning: header cut short"},
        {"a data offset past 0xFF", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneWith(6, 0x01)}}, 0,
         "h.sid: warning: data offset 0x017C read as 0x7C"},
        {"a load address in the header", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneWith(8, 0x20)}}, 0,
         "h.sid: warning: header load address 0x2000 ignored"},
        {"a program past 0xFFFF", "sid-render", {"h.sid", "1", "o.wav"},
         {{"h.sid", tuneWith(0, 'P', 0xFFF0, 100)}}, 0, "h.sid: warning: 84 program bytes past 0xFFFF dropped"},
        {"not a PSID", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneWith(0, 'X')}}, 0,
         "h.sid: warning: no PSID or RSID mark"},
        // qv-psid
        {"init 0x1G00", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, {"t.txt", tunes("tune01.init = 0x0C00", "tune01.init = 0x1G00")}}, 1,
         "t.txt" + lineOf(T, "tune01.init") + " tune01.init: '0x1G00'"},
        {"init 0x12345", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, {"t.txt", tunes("tune01.init = 0x0C00", "tune01.init = 0x12345")}}, 1,
         "t.txt" + lineOf(T, "tune01.init") + " tune01.init: '0x12345'"},
        {"play -1", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, {"t.txt", tunes("tune01.play = 0x0C03", "tune01.play = -1")}}, 1, "t.txt" + lineOf(T, "tune01.play") + " tune01.play: '-1'"},
        {"speed abc", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, {"t.txt", tunes("tune01.speed = 0", "tune01.speed = abc")}}, 1, "t.txt" + lineOf(T, "tune01.speed") + " tune01.speed: 'abc'"},
        {"a tune the table lacks", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "@tunes", "13"}, {{"p.prg", prg}}, 1,
         "tunes.txt: no tune13.title"},
        {"a key given twice", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, {"t.txt", tunes("tune01.speed = 0", "tune01.speed = 0\ntune01.speed = 1")}}, 1,
         "t.txt" + next(lineOf(T, "tune01.speed")) + " 'tune01.speed' is given twice"},
        {"wrapping a folder", "qv-psid", {"wrap", ".", "o.sid", "@credits", "@tunes", "01"}, {}, 1, ".: not a regular file"},
        {"wrapping to a full disk", "qv-psid", {"wrap", "p.prg", "/dev/full", "@credits", "@tunes", "01"}, {{"p.prg", prg}},
         1, "/dev/full: cannot write"},
        {"embedding a folder", "qv-psid", {"embed", "e.cpp", "."}, {}, 1, ".: not a regular file"},
        {"a handle with a quote", "qv-psid", {"credits", "c.txt", "o.s"},
         {{"c.txt", credits("sid.composer = Brakkus", "sid.composer = Bra\"kkus")}}, 1, "c.txt" + lineOf(C, "sid.composer") + " sid.composer"},
        // artgen
        {"colour 300", "artgen", {"art", "out"}, artWith("grunge.plate         54 56 60", "grunge.plate 300 56 60"), 1,
         "skins.txt" + lineOf(A, "grunge.plate") + " grunge.plate"},
        {"colour -1", "artgen", {"art", "out"}, artWith("grunge.plate         54 56 60", "grunge.plate -1 56 60"), 1,
         "skins.txt" + lineOf(A, "grunge.plate") + " grunge.plate"},
        {"colour abc", "artgen", {"art", "out"}, artWith("grunge.plate         54 56 60", "grunge.plate abc 56 60"), 1,
         "skins.txt" + lineOf(A, "grunge.plate") + " grunge.plate"},
        {"colour of four values", "artgen", {"art", "out"}, artWith("grunge.plate         54 56 60", "grunge.plate 1 2 3 4"),
         1, "skins.txt" + lineOf(A, "grunge.plate") + " grunge.plate"},
        {"a parameter twice", "artgen", {"art", "out"}, artWith("grunge.grain         14", "grunge.grain 14\ngrunge.grain 15"),
         1, "skins.txt" + next(lineOf(A, "grunge.grain")) + " 'grunge.grain' is given twice"},
        {"rustAmount nan", "artgen", {"art", "out"}, artWith("grunge.rustAmount    0.6", "grunge.rustAmount nan"), 1,
         "skins.txt" + lineOf(A, "grunge.rustAmount") + " grunge.rustAmount"},
        {"seed abc", "artgen", {"art", "out"}, artWith("grunge.seed          1207", "grunge.seed abc"), 1,
         "skins.txt" + lineOf(A, "grunge.seed") + " grunge.seed"},
        {"a billion scratches", "artgen", {"art", "out"}, artWith("grunge.scratches     260", "grunge.scratches 1e9"), 1,
         "skins.txt" + lineOf(A, "grunge.scratches") + " grunge.scratches"},
        {"a parameter missing", "artgen", {"art", "out"}, artWith("grunge.grain         14", ""), 1,
         "parameter 'grunge.grain' missing"},
        // issuegen
        {"overlong UTF-8", "issuegen", {"@slots", "@db", "@fixed", "c.txt", "@font", "o.cpp", "o.html"},
         {{"c.txt", credits("Neon Tram Ride", "Neon\xC0\xAFTram Ride")}}, 1, "c.txt" + lineOf(C, "Neon Tram Ride") + " invalid UTF-8"},
        {"%blank 999999999", "issuegen", {"slots", "@db", "@fixed", "@credits", "@font", "o.cpp", "o.html"},
         slotsWith("03-group-of-the-month.txt", "%blank 1", "%blank 999999999"), 1,
         "03-group-of-the-month.txt" + lineOf("issue/slots/03-group-of-the-month.txt", "%blank 1") + " %blank needs a count of 1 to 5000"},
        {"an unwritable output", "issuegen", {"@slots", "@db", "@fixed", "@credits", "@font", "no/o.cpp", "o.html"}, {}, 1,
         "no/o.cpp: cannot write"},
        {"credits without '='", "issuegen", {"@slots", "@db", "@fixed", "c.txt", "@font", "o.cpp", "o.html"},
         {{"c.txt", credits("song1.style = upbeat chip-pop", "song1.style upbeat")}}, 1, "c.txt" + lineOf(C, "song1.style") + " expected key = value"},
        {"a slot to dump of abc", "issuegen", {"@slots", "@db", "@fixed", "@credits", "@font", "--dump", "abc"}, {}, 2,
         "--dump needs a slot number"},
        // quorveline-capture
        {"an empty script", "capture", {"--script", "e.script"}, {{"e.script", "# nothing yet\n\n"}}, 2,
         "e.script: no commands"},
        {"a folder as the script", "capture", {"--script", "."}, {}, 2, ".: not a regular file"},
        {"--frame-ms inf", "capture", {"--script", "s.script", "--frame-ms", "inf", "--audio", "a.wav"},
         {{"s.script", script}}, 2, "--frame-ms 'inf'"},
        {"--frame-ms 1e6", "capture", {"--script", "s.script", "--frame-ms", "1e6", "--audio", "a.wav"},
         {{"s.script", script}}, 2, "--frame-ms '1e6'"},
        {"--max-frames abc", "capture", {"--script", "s.script", "--max-frames", "abc"}, {{"s.script", script}}, 2,
         "--max-frames 'abc'"},
        {"at 4294967596", "capture", {"--script", "b.script"}, {{"b.script", "at 4294967596\npress Escape\n"}}, 2,
         "b.script: line 1: 'at' needs a frame number"},
        {"at 2147483647", "capture", {"--script", "b.script"}, {{"b.script", "at 2147483647\npress Escape\n"}}, 2,
         "b.script: line 1:"},
        {"mouse 70000 -100000", "capture", {"--script", "b.script"}, {{"b.script", "at 1\nmouse 70000 -100000\n"}}, 2,
         "b.script: line 2: expected 'mouse X Y'"},
        {"press F01", "capture", {"--script", "b.script"}, {{"b.script", "press F01\n"}}, 2, "b.script: line 1:"},
        {"press F+1", "capture", {"--script", "b.script"}, {{"b.script", "press F+1\n"}}, 2, "b.script: line 1:"},
        {"a capture to a full disk", "capture", {"--script", "b.script", "--max-frames", "3"},
         {{"b.script", "at 1\ncapture /dev/full\n"}}, 124, "cannot write /dev/full"},
    };
    // 2,200 wheel commands of a million notches in one frame: the wheel
    // total stops at the end of its range.
    std::string wheels = "at 1\n";
    for (int i = 0; i < 2200; ++i) wheels += "wheel +1000000\n";
    r.push_back({"2,200 big wheel turns", "capture", {"--script", "w.script", "--max-frames", "5"}, {{"w.script", wheels}},
                 124, "stopped after 5 frames"});
    return r;
}

struct Outcome {
    int status = -1;  // exit status, or -1 after a signal
    int signal = 0;
    std::string err;
};

Outcome run(const std::string& tool, std::vector<std::string> args, const fs::path& dir) {
    static const std::map<std::string, std::string> sources = {
        {"@credits", kRoot + "/assets/credits.txt"}, {"@tunes", kRoot + "/assets/tunes/tunes.txt"},
        {"@slots", kRoot + "/issue/slots"},         {"@db", kRoot + "/issue/db/releases.txt"},
        {"@fixed", kRoot + "/issue/fixed.txt"},     {"@font", kRoot + "/assets/art/bigfont.txt"},
    };
    for (std::string& a : args)
        if (sources.count(a)) a = sources.at(a);
    args.insert(args.begin(), kTools.at(tool));
    const std::string log = (dir / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        dup2(err, 2);
        alarm(kSecondsPerRow);  // kept across exec: a hang ends on SIGALRM
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    Outcome o;
    if (WIFEXITED(st)) o.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) o.signal = WTERMSIG(st);
    o.err = slurp(log);
    return o;
}

TEST(ToolsOnBadInput, SayWhereAndWhyAndExitNonZero) {
    const fs::path base = fs::path(::testing::TempDir()) / "qv_bad_input";
    int n = 0;
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.tool + ": " + row.name);
        const fs::path dir = base / std::to_string(++n);
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const File& f : row.files) {
            if (!f.name.empty() && f.name.back() == '/') {
                fs::create_directories(dir / f.name);
                continue;
            }
            fs::create_directories((dir / f.name).parent_path());
            std::ofstream(dir / f.name, std::ios::binary) << f.content;
        }
        const Outcome o = run(row.tool, row.args, dir);
        EXPECT_EQ(o.signal, 0) << (o.signal == SIGALRM ? "no end within the time allowed" : "ended on a signal") << "\n"
                               << o.err;
        EXPECT_EQ(o.status, row.status) << o.err;
        EXPECT_NE(o.err.find(row.message), std::string::npos) << "stderr:\n" << o.err;
        EXPECT_EQ(o.err.find("runtime error"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
        // Bad input leaves no output behind that could pass for a good one.
        if (row.status != 0 && row.tool != "capture") {
            for (const char* out : {"o.xm", "o.sid", "o.wav", "o.cpp", "e.cpp", "o.s"}) {
                EXPECT_FALSE(fs::exists(dir / out)) << out;
            }
        }
    }
    fs::remove_all(base);
}

}  // namespace
