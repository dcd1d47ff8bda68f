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

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/psid/psid_header.h"
#include "tools/source/source.h"
#include "tools/xmgen/xm_writer.h"

namespace {

namespace fs = std::filesystem;

// A row taking longer than this has hung (it is generous: CI machines are
// small and the sanitizer build is slow).
constexpr unsigned kSecondsPerRow = 60;

// Rows name a tool by its short key here and run() turns the key into the path the build passed in
// as a macro. The lookup uses at(), so a row with a key that is not in this map throws
// std::out_of_range and ends the whole test, instead of failing that one row.
const std::map<std::string, std::string> kTools = {
    {"xmgen", XMGEN_PATH},       {"xmrender", XMRENDER_PATH},         {"sid-render", SID_RENDER_PATH},
    {"qv-psid", QV_PSID_PATH},   {"artgen", ARTGEN_PATH},             {"issuegen", ISSUEGEN_PATH},
    {"capture", CAPTURE_PATH},   {"qv-sonogram", QV_SONOGRAM_PATH},   {"quorveline", QUORVELINE_PATH},
};
// Root of the source tree. Rows that need real sources read them from here and tweak a copy in
// memory; the copies are written to the row's own folder by make(), so the tree itself is not
// edited by the helpers below.
const std::string kRoot = QV_SOURCE_DIR;

// Returns the file's bytes unchanged; binary mode keeps NULs and line ends. Opening is not
// checked, so a path that cannot be opened gives an empty string. For a source that a row tweaks,
// this shows up one step later as the "not found" exception of tweak() or lineOf().
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// text with its first `from` replaced by `to`; from must be there.
std::string tweak(std::string text, const std::string& from, const std::string& to) {
    // The first match alone is replaced, so `from` has to be long enough to pick the intended
    // place. An empty `from` is found at position 0 and, with an empty `to`, gives the text back
    // as it was; slotsWith() and artWith() are called this way for an untouched copy.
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
    // Both addresses point at the same endless jump, so a call to either routine can end only when
    // the player gives up on it. The row that uses this tune asks for 3 frames and expects the
    // report that 3 of 3 play calls were cut off.
    PsidFields f;
    f.title = "Endless";
    f.author = "A";
    f.release = "R";
    f.initAddress = 0x1000;
    f.playAddress = 0x1000;
    std::vector<std::uint8_t> image;
    source::Problems problems;
    // The program starts with its load address, low byte first: 0x00 0x10 is 0x1000, and the three
    // bytes after it land there. The problems list is needed for the call but not looked at here;
    // a tune that failed to build would show in the row's result.
    buildPsid({0x00, 0x10, 0x4C, 0x00, 0x10}, f, "t.prg", image, problems);
    return std::string(image.begin(), image.end());
}

// A well-formed tune with one header byte changed, or its program moved.
std::string tuneWith(std::size_t at, std::uint8_t value, std::uint16_t load = 0x1000, std::size_t programBytes = 1) {
    // The image is first built from a one-byte program to get a complete header, and then the part
    // after the header is written anew. This gives load addresses and program sizes of the
    // caller's choice without passing them through buildPsid().
    PsidFields f;
    f.title = "T";
    f.author = "A";
    f.release = "R";
    f.initAddress = 0x1000;
    f.playAddress = 0x1000;
    std::vector<std::uint8_t> image;
    source::Problems problems;
    buildPsid({0x00, 0x10, 0x60}, f, "t.prg", image, problems);
    // Cuts the image back to its header. What follows is laid down by hand: the load address, low
    // byte first, then programBytes copies of 0x60. With load 0xFFF0 and 100 bytes, 16 bytes fit
    // up to 0xFFFF and the remaining 84 are what the "past 0xFFFF dropped" row expects to read.
    image.resize(kPsidDataOffset);
    image.push_back(static_cast<std::uint8_t>(load));
    image.push_back(static_cast<std::uint8_t>(load >> 8));
    image.insert(image.end(), programBytes, 0x60);
    // Applied last, so `at` may point into the header, the load address or the program. An offset
    // past the end changes nothing. Setting a byte to the value it already has is how a caller
    // asks for a tune with just its program moved.
    if (at < image.size()) image[at] = value;
    return std::string(image.begin(), image.end());
}

// How make() creates an entry: Plain writes the content to a file, Fifo makes a named pipe, and
// Link makes a symbolic link to the path held in the content. Folders have no kind of their own;
// the trailing slash in the name marks them and is tested before the kind.
enum class Kind { Plain, Fifo, Link };

// One entry to create in a row's folder before the tool runs. The constructor with its default
// kind lets the tables write a plain file as a name and its text in braces, while fifo() and
// link() fill in the other two kinds.
struct File {
    File(std::string n, std::string c, Kind k = Kind::Plain) : name(std::move(n)), content(std::move(c)), kind(k) {}
    std::string name;     // relative to the row's folder; a trailing '/' makes a folder
    std::string content;  // a link's target
    Kind kind;
};
// A FIFO with nobody at its other end. A tool that simply opened it would block until a peer came,
// and the alarm set in run() would end the row, so these rows prove that the tools look at the
// type of the path before they wait on it.
File fifo(const std::string& name) { return {name, "", Kind::Fifo}; }
// The target is stored as given and is resolved from the folder the link lies in. link("l.wav",
// "t.sid") therefore leads to the tune beside it, and link("c.txt", "c.txt") leads to itself,
// which the system reports as too many levels of links.
File link(const std::string& name, const std::string& target) { return {name, target, Kind::Link}; }

// One case: what to create, what to run and what to expect. The first six fields come from the
// constructor in the order the tables write them; output, file limit and extra check keep their
// defaults unless one of the chained setters changes them.
struct Row {
    Row(std::string n, std::string t, std::vector<std::string> a, std::vector<File> f, int st, std::string m)
        : name(std::move(n)), tool(std::move(t)), args(std::move(a)), files(std::move(f)), status(st), message(std::move(m)) {}
    std::string name;
    std::string tool;
    std::vector<std::string> args;  // "@credits", "@tunes", "@slots", "@db", "@fixed", "@font": the real sources
    std::vector<File> files;
    int status;                     // the exit status the row must end with
    std::string message;            // what stderr must contain
    std::string out = "/dev/null";  // where standard output goes
    long long fileLimit = 0;        // `ulimit -f` in bytes (0: none): a disk that fills up
    std::function<void(const fs::path&)> check;  // more to check in the row's folder afterwards

    // The setters return the row itself so that a table entry can be written as
    // Row{...}.diskOf(4096). The reference points at a temporary, which lives until the whole
    // initializer has been evaluated, and the vector copies it before that. The path given here
    // must already exist, as run() opens it without creating it; the rows use /dev/full.
    Row& stdoutTo(const std::string& path) { out = path; return *this; }
    // The limit holds for each file the tool writes, its stderr.txt included, so it has to leave
    // room for the message the row looks for. The smallest one used is 256 bytes, for the
    // embedding rows.
    Row& diskOf(long long bytes) { fileLimit = bytes; return *this; }
    // The function runs after the general checks, with the row's folder still in place, so it can
    // look at output files and at stderr.txt. It reports through gtest's macros and returns
    // nothing.
    Row& then(std::function<void(const fs::path&)> f) { check = std::move(f); return *this; }
};

// The art sources with one of them tweaked.
// A well-formed tune with some header bytes set.
std::string tuneSet(const std::vector<std::pair<std::size_t, std::uint8_t>>& bytes) {
    // Offset kPsidDataOffset + 2 is the first program byte, just after the two bytes of the load
    // address, and it already holds 0x60. The call therefore changes nothing and yields the
    // well-formed tune that the loop below edits.
    std::string image = tuneWith(kPsidDataOffset + 2, 0x60);
    // Offsets are not checked, so they must lie inside the header or the three bytes after it. The
    // 16-bit header fields have their high byte first: {14, 1}, {15, 0} makes a song count of 256,
    // while {15, 3}, {17, 5} makes start song 5 of 3 songs.
    for (const auto& [at, value] : bytes) image[at] = static_cast<char>(value);
    return image;
}

// The largest image a tool reads: a program of the whole 64 KiB at 0x0000,
// whose init routine at 0x1000 starts a tone (volume, frequency, sustain,
// gate) and whose play routine at 0x1020 returns.
std::string fullImage() {
    // Sets the init address to 0x1000 and the play address to 0x1020, high byte first, to match
    // where the two routines are put in the memory below. If either routine is moved, these four
    // bytes have to move with it.
    std::string image = tuneSet({{10, 0x10}, {11, 0x00}, {12, 0x10}, {13, 0x20}});
    // Drops the load address and the one-byte program that tuneSet() left after the header, since
    // the return line appends its own. The data then is two address bytes and 65536 program bytes,
    // which fill 0x0000 to 0xFFFF exactly, with nothing past the end to drop.
    image.resize(kPsidDataOffset);
    std::string memory(0x10000, '\0');
    const unsigned char init[] = {0xA9, 0x0F, 0x8D, 0x18, 0xD4, 0xA9, 0x20, 0x8D, 0x01, 0xD4, 0xA9, 0xF0,
                                  0x8D, 0x06, 0xD4, 0xA9, 0x11, 0x8D, 0x04, 0xD4, 0x60};
    // Overwrites as many bytes as it inserts, so the memory keeps its size of 0x10000. The routine
    // takes 21 bytes from 0x1000 and ends well before 0x1020, where the play routine sits.
    memory.replace(0x1000, sizeof init, reinterpret_cast<const char*>(init), sizeof init);
    memory[0x1020] = static_cast<char>(0x60);
    // The explicit length 2 matters: built from the literal alone, the string would end at its
    // first NUL and be empty, and the first two bytes of the memory would be read as the load
    // address instead.
    return image + std::string("\x00\x00", 2) + memory;
}

// A small XM module: one instrument of one looped sample, `rows` rows with a
// note at the first; more instruments make the file longer.
std::string tinyXm(int rows, int instruments = 1, int frames = 1000, int speed = 6, int bpm = 125) {
    // Builds the module through the project's own writer, so the file is well formed until a row
    // damages it. Speed and tempo are parameters because they set how long the song lasts: the row
    // with one row at speed 1 and 255 bpm wants a song shorter than one sonogram column.
    xm::Module m;
    m.speed = speed;
    m.bpm = bpm;
    m.orders = {m.addPattern(rows)};
    m.patterns[0].at(0, 0, 4) = {49, 1, 0, 0, 0};
    // Only the first instrument is played; the others just add sample data. The row with a cut
    // module uses two instruments of 20000 frames, which are 80000 bytes of 16-bit samples, and
    // keeps 60000 bytes of the file, so the end is missing.
    for (int i = 0; i < instruments; ++i) {
        xm::Instrument in;
        in.name = "I";
        xm::Sample sample;
        // A rising ramp that repeats after 100 frames. The values run from -50 * 300 = -15000 to
        // 49 * 300 = 14700 and so fit a 16-bit sample. The loop covers the whole sample, and with
        // 1000 frames it holds ten full periods, so the loop point adds no jump that the ramp does
        // not have already.
        for (int k = 0; k < frames; ++k) sample.data.push_back(static_cast<std::int16_t>((k % 100 - 50) * 300));
        sample.loopLength = frames;
        in.samples.push_back(sample);
        m.instruments.push_back(in);
    }
    const std::vector<std::uint8_t> bytes = xm::write(m);
    return std::string(bytes.begin(), bytes.end());
}

// Replaces each line feed by `end`: the default makes CRLF, and "\r" makes lone carriage returns.
// The text should have plain line feeds beforehand, because a carriage return already there is
// copied as it is and would be doubled. The number of lines stays the same, so the expected line
// numbers stay valid.
std::string crlf(const std::string& text, const std::string& end = "\r\n") {
    std::string out;
    for (char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
}

std::vector<File> artWith(const std::string& from, const std::string& to, const std::string& tweaked = "skins.txt") {
    // The output folder is part of the set because the rows pass "out" to artgen as the place for
    // its results. A row that lists its own files instead, such as the one with CRLF sources, has
    // to add "out/" itself.
    std::vector<File> files = {{"out/", ""}};
    for (const char* name : {"font9x12.txt", "bigfont.txt", "skins.txt"}) {
        std::string text = slurp(kRoot + "/assets/art/" + name);
        // Only the file named by `tweaked` is changed; the other two are copied as they are.
        // Passing empty strings for `from` and `to` copies all three unchanged, which artAs() and
        // the full-disk row use.
        if (name == tweaked) text = tweak(text, from, to);
        files.push_back({std::string("art/") + name, text});
    }
    return files;
}

std::vector<File> slotsWith(const std::string& slot, const std::string& from, const std::string& to) {
    std::vector<File> files;
    // issuegen is given a folder of slots, so a row that changes one slot needs copies of the
    // others beside it. The order in which the directory is read does not matter, as each file
    // keeps its name.
    for (const auto& e : fs::directory_iterator(kRoot + "/issue/slots")) {
        std::string text = slurp(e.path().string());
        // `slot` has to be the exact file name. If no file in the folder has that name, the set is
        // returned without a change, and the row would then fail on its expected status instead of
        // on a clear exception here.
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

// Returns a changed copy of the real credits for a row to write as its own c.txt. Using the real
// file means the rest of it is valid, so the one change is what the tool has to complain about. If
// the source is edited and `from` is gone, tweak() throws.
std::string credits(const std::string& from, const std::string& to) {
    return tweak(slurp(kRoot + "/assets/credits.txt"), from, to);
}
// The same for the tune table. Rows change values of tune01 and wrap that tune, so the changed
// line is one the tool has to read on the way to its result.
std::string tunes(const std::string& from, const std::string& to) {
    return tweak(slurp(kRoot + "/assets/tunes/tunes.txt"), from, to);
}

// Files, FIFOs, symlinks, full disks, header fields and messages: what a
// user or a script gives a tool besides broken sources.
std::vector<Row> moreRows() {
    const std::string script = "at 300\npress Escape\nat 1200\npress Escape\n";
    // A C64 program of one byte: load address 0x1000, low byte first, then 0x60. The explicit
    // length is needed because the first byte is a NUL, at which a plain literal would end.
    const std::string prg(std::string("\x00\x10\x60", 3));
    const std::string tiny = tinyXm(4);
    const std::string T = "assets/tunes/tunes.txt", F = "assets/art/font9x12.txt";
    // These are tails of messages. A row puts the file name in front, so "p.sid" + fifoIn looks
    // for the name and the reason side by side; a message with the right reason but another file's
    // name does not match.
    const std::string fifoIn = ": not a regular file (a FIFO)", fifoOut = ": cannot write (a FIFO that nothing reads)";
    const std::string full = ": cannot write (File too large)", over = ": not written: it is the input ";
    // A complete and valid issuegen call: the real sources as inputs and two outputs in the row's
    // folder. Rows use it when the trouble lies with an output, such as a FIFO in place of o.html
    // or a disk that fills up.
    const std::vector<std::string> issue = {"@slots", "@db", "@fixed", "@credits", "@font", "o.cpp", "o.html"};
    // Copies all the slots and swaps one entry for `file` in place. Replacing is necessary because
    // make() creates the entries one after another, and mkfifo fails on a name where a plain file
    // already exists.
    auto slotsAs = [](const std::string& slot, const File& file) {
        std::vector<File> files = slotsWith(slot, "", "");
        for (File& f : files)
            if (f.name == "slots/" + slot) f = file;
        return files;
    };
    auto artAs = [](const File& file) {
        std::vector<File> files = artWith("", "");
        // Removes the copy that `file` is to stand in for. The first comparison handles a folder:
        // "art/skins.txt/" has to push out the plain "art/skins.txt". For a name not in the set,
        // such as "out/fontSheet.bin", nothing is removed and the entry is simply added.
        std::erase_if(files, [&](const File& f) { return f.name + "/" == file.name || f.name == file.name; });
        files.push_back(file);
        return files;
    };
    // Makes a check that the named outputs are there as regular files. The names are captured by
    // value because the check runs long after this call has returned. Such rows expect status 0
    // and an empty message, which matches whatever stderr holds, so this check is what proves that
    // the work was done.
    auto exists = [](std::vector<std::string> names) {
        return [names](const fs::path& dir) {
            for (const std::string& name : names) EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
        };
    };
    // A song whose three kits of sixteen ten-second parts make a module past 64 MiB.
    std::string huge = "song song1\n";
    // Three kits of 16 parts, each of 10 seconds at 96000 frames a second, are 46,080,000 frames,
    // or about 92 million bytes at 16 bits; 64 MiB is 67,108,864. Two kits would come to about 61
    // million bytes and stay below the limit, so the count of three matters.
    for (int i = 1; i <= 3; ++i) {
        huge += "inst " + std::to_string(i) + " \"Kit\"\n";
        // Gives each part a key and an octave that no other part of the kit shares. The key moves
        // up after eight parts and the octave repeats: k = 3 gives C#3 with oct=3-3, and k = 10
        // gives C#4 with oct=2-2.
        for (int k = 0; k < 16; ++k)
            huge += "part key=C#" + std::to_string(k / 8 + 3) + " type=tone wave=sine loop=0 length=10 rate=96000 oct=" +
                    std::to_string(k % 8) + "-" + std::to_string(k % 8) + "\n";
        huge += "end\n";
    }
    // The smallest valid end of a song: one note, one row, one pattern. The song has no other
    // error, so a refusal can come only from the size of its samples.
    huge += "track t inst=1\nC-3\nend\npattern a rows=1 = t - - -\norder a\n";
    // Each entry reads: name, tool, arguments, files, exit status, text expected in stderr. The
    // name serves only the failure report and may repeat between tools. The capture rows mostly
    // end with 2, or with 124 where the run reaches its --max-frames after a picture could not be
    // written, so 124 here goes together with a message about that picture.
    std::vector<Row> r = {
        // FIFOs as inputs: refused at once, never read from
        {"a FIFO as the tune", "sid-render", {"p.sid", "10", "o.wav"}, {fifo("p.sid")}, 1, "p.sid" + fifoIn},
        {"a FIFO as the module", "xmrender", {"x.xm"}, {fifo("x.xm")}, 1, "x.xm" + fifoIn},
        {"a FIFO as the module", "qv-sonogram", {"x.xm", "5", "o.png"}, {fifo("x.xm")}, 1, "x.xm" + fifoIn},
        {"a FIFO as the song", "xmgen", {"s.txt", "@credits", "o.xm"}, {fifo("s.txt")}, 1, "s.txt" + fifoIn},
        {"a FIFO as the credits", "xmgen", {"s.txt", "c.txt", "o.xm"}, {{"s.txt", kSong}, fifo("c.txt")}, 1, "c.txt" + fifoIn},
        {"a FIFO as the program", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "@tunes", "01"}, {fifo("p.prg")}, 1,
         "p.prg" + fifoIn},
        {"a FIFO as the tune table", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, fifo("t.txt")}, 1, "t.txt" + fifoIn},
        {"a FIFO as the script", "capture", {"--script", "s.script"}, {fifo("s.script")}, 2, "s.script" + fifoIn},
        {"a FIFO as a slot file", "issuegen", {"slots", "@db", "@fixed", "@credits", "@font", "o.cpp", "o.html"},
         slotsAs("03-group-of-the-month.txt", fifo("slots/03-group-of-the-month.txt")), 1,
         "03-group-of-the-month.txt" + fifoIn},
        {"a FIFO as the database", "issuegen", {"@slots", "db.txt", "@fixed", "@credits", "@font", "o.cpp", "o.html"},
         {fifo("db.txt")}, 1, "db.txt" + fifoIn},
        {"a FIFO as the skins", "artgen", {"art", "out"}, artAs(fifo("art/skins.txt")), 1, "skins.txt" + fifoIn},
        // FIFOs as outputs: one that nothing reads is refused, not waited on
        {"a FIFO as the WAV", "sid-render", {"3", "10", "o.wav"}, {fifo("o.wav")}, 1, "o.wav" + fifoOut},
        {"a FIFO as the WAV", "xmrender", {"x.xm", "o.wav"}, {{"x.xm", tiny}, fifo("o.wav")}, 1, "o.wav" + fifoOut},
        {"a FIFO as the picture", "qv-sonogram", {"3", "5", "o.png"}, {fifo("o.png")}, 1, "o.png" + fifoOut},
        {"a FIFO as the module", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", kSong}, fifo("o.xm")}, 1,
         "o.xm" + fifoOut},
        {"a FIFO as the tune", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "@tunes", "01"},
         {{"p.prg", prg}, fifo("o.sid")}, 1, "o.sid" + fifoOut},
        {"a FIFO as the recording", "capture", {"--script", "s.script", "--audio", "a.wav"},
         {{"s.script", script}, fifo("a.wav")}, 2, "a.wav" + fifoOut},
        {"a FIFO as the HTML edition", "issuegen", issue, {fifo("o.html")}, 1, "o.html" + fifoOut},
        {"a FIFO as an issue folder's HTML edition", "issuegen", {"html", "@issue", "o.html"}, {fifo("o.html")}, 1,
         "o.html" + fifoOut},
        {"a FIFO as an issue folder's database", "issuegen", {"html", "i", "o.html"},
         {{"i/fixed.txt", slurp(kRoot + "/issue/fixed.txt")}, fifo("i/db/releases.txt")}, 1,
         "i/db/releases.txt" + fifoIn},
        {"a FIFO as a font sheet", "artgen", {"art", "out"}, artAs(fifo("out/fontSheet.bin")), 1, "fontSheet.bin" + fifoOut},
        // An output that is an input, directly or through a symlink
        {"the WAV over the tune", "sid-render", {"t.sid", "10", "t.sid"}, {{"t.sid", tuneSet({})}}, 1, "t.sid" + over + "t.sid"},
        {"the WAV over the tune by a symlink", "sid-render", {"t.sid", "10", "l.wav"}, {{"t.sid", tuneSet({})}, link("l.wav", "t.sid")},
         1, "l.wav" + over + "t.sid"},
        {"the module over the song", "xmgen", {"s.txt", "c.txt", "s.txt"},
         {{"s.txt", kSong}, {"c.txt", slurp(kRoot + "/assets/credits.txt")}}, 1, "s.txt" + over + "s.txt"},
        {"the module over the credits", "xmgen", {"s.txt", "c.txt", "c.txt"},
         {{"s.txt", kSong}, {"c.txt", slurp(kRoot + "/assets/credits.txt")}}, 1, "c.txt" + over + "c.txt"},
        {"the module over the song by a symlink", "xmgen", {"s.txt", "@credits", "l.xm"}, {{"s.txt", kSong}, link("l.xm", "s.txt")},
         1, "l.xm" + over + "s.txt"},
        {"the embedding over a module", "xmgen", {"--embed", "x.xm", "x.xm"}, {{"x.xm", tiny}}, 1, "x.xm" + over + "x.xm"},
        {"the WAV over the module", "xmrender", {"x.xm", "x.xm"}, {{"x.xm", tiny}}, 1, "x.xm" + over + "x.xm"},
        {"the picture over the module", "qv-sonogram", {"y.xm", "5", "y.xm"}, {{"y.xm", tiny}}, 1, "y.xm" + over + "y.xm"},
        {"the recording over the script", "capture", {"--script", "s.script", "--audio", "s.script"}, {{"s.script", script}}, 2,
         "s.script" + over + "s.script"},
        {"a frame over the script", "capture", {"--script", "s.script", "--max-frames", "3"},
         {{"s.script", "at 1\ncapture s.script\n"}}, 124, "s.script" + over + "s.script"},
        {"the issue over a slot file", "issuegen",
         {"slots", "@db", "@fixed", "@credits", "@font", "o.cpp", "slots/03-group-of-the-month.txt"},
         slotsWith("03-group-of-the-month.txt", "", ""), 1, "03-group-of-the-month.txt" + over},
        {"the tune over its program", "qv-psid", {"wrap", "p.prg", "p.prg", "@credits", "@tunes", "01"}, {{"p.prg", prg}}, 1,
         "p.prg" + over + "p.prg"},
        // A disk that fills up (`ulimit -f`): no output is left, part or whole (the
        // embedding sources are short, the assembler reads the bytes: a smaller disk)
        Row{"a full disk", "sid-render", {"3", "3000", "o.wav"}, {}, 1, "o.wav" + full}.diskOf(4096),
        Row{"a full disk", "xmrender", {"x.xm", "o.wav", "o.png"}, {{"x.xm", tiny}}, 1, "o.wav" + full}.diskOf(4096),
        Row{"a full disk", "qv-sonogram", {"3", "60", "o.png"}, {}, 1, "o.png" + full}.diskOf(4096),
        Row{"a full disk", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", kSong}}, 1, "o.xm" + full}.diskOf(4096),
        Row{"a full disk for the embedding", "xmgen", {"--embed", "o.cpp", "x.xm"}, {{"x.xm", tiny}}, 1, "o.cpp" + full}.diskOf(256),
        Row{"a full disk", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "@tunes", "01"},
            {{"p.prg", std::string("\x00\x10", 2) + std::string(8192, '\x60')}}, 1, "o.sid" + full}.diskOf(4096),
        Row{"a full disk for the embedding", "qv-psid", {"embed", "o.cpp", "t.sid"}, {{"t.sid", tuneWith(99, 0, 0x1000, 2000)}}, 1,
            "o.cpp" + full}.diskOf(256),
        Row{"a full disk", "artgen", {"art", "out"}, artWith("", ""), 1, full}.diskOf(4096),
        Row{"a full disk", "issuegen", issue, {}, 1, full}.diskOf(4096),
        Row{"a full disk for the recording", "capture", {"--script", "s.script", "--audio", "a.wav"}, {{"s.script", script}}, 2,
            "a.wav" + full}.diskOf(4096),
        Row{"a full disk for a frame", "capture", {"--script", "s.script", "--max-frames", "100"},
            {{"s.script", "at 100\ncapture c.png\n"}}, 124, "c.png" + full}.diskOf(4096),
        // Standard output that does not land
        Row{"the dump to a full disk", "issuegen", {"@slots", "@db", "@fixed", "@credits", "@font", "--dump", "4"}, {}, 1,
            "issuegen: standard output: cannot write (No space left on device)"}.stdoutTo("/dev/full"),
        Row{"the figures to a full disk", "xmrender", {"x.xm"}, {{"x.xm", tiny}}, 1,
            "xmrender: standard output: cannot write (No space left on device)"}.stdoutTo("/dev/full"),
        Row{"the help to a full disk", "quorveline", {"--help"}, {}, 1,
            "quorveline: standard output: cannot write (No space left on device)"}.stdoutTo("/dev/full"),
        Row{"the report to a full disk", "capture", {"--script", "s.script", "--report"}, {{"s.script", script}}, 1,
            "standard output: cannot write (No space left on device)"}.stdoutTo("/dev/full"),
        // PSID header fields read other than they say: a warning each
        {"speed bits 0xFFFFFFFF", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{18, 0xFF}, {19, 0xFF}, {20, 0xFF}, {21, 0xFF}})}},
         0, "h.sid: warning: speed bit of song 1 set (timer timing)"},
        {"start song 5 of 3", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{15, 3}, {17, 5}})}}, 0,
         "h.sid: warning: start song 5 of 3: song 1 is played"},
        {"no songs", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{15, 0}})}}, 0,
         "h.sid: warning: 0 songs (a PSID file has 1..256)"},
        {"256 songs", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{14, 1}, {15, 0}})}}, 0,
         "h.sid: warning: 256 songs: only song 1 is played"},
        {"an RSID tune", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{0, 'R'}})}}, 0,
         "h.sid: warning: an RSID tune (for a real machine) read as PSID"},
        {"version 1", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{5, 1}})}}, 0, "h.sid: warning: version 1 read as version 2"},
        {"version 3", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{5, 3}})}}, 0, "h.sid: warning: version 3 read as version 2"},
        {"version 4", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{5, 4}})}}, 0, "h.sid: warning: version 4 read as version 2"},
        {"version 99", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{5, 99}})}}, 0,
         "h.sid: warning: version 99 read as version 2 (PSID versions are 1..4)"},
        {"an NTSC tune", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{119, 0x18}})}}, 0, "h.sid: warning: flags: NTSC clock"},
        {"an 8580 tune", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{119, 0x24}})}}, 0, "h.sid: warning: flags: an 8580 SID"},
        {"init and play 0", "sid-render", {"h.sid", "1", "o.wav"}, {{"h.sid", tuneSet({{10, 0}, {11, 0}, {12, 0}, {13, 0}})}}, 0,
         "h.sid: warning: init address 0"},
        {"an RSID tune", "qv-sonogram", {"h.sid", "1", "o.png"}, {{"h.sid", tuneSet({{0, 'R'}})}}, 0,
         "qv-sonogram: h.sid: warning: an RSID tune"},
        Row{"a 64 KiB program at 0x0000", "sid-render", {"big.sid", "25", "o.wav"}, {{"big.sid", fullImage()}}, 0, ""}.then(
            [](const fs::path& dir) {
                // Twenty-five frames were asked for, so the file must have the 44 bytes of a WAV
                // header and 25 * 882 * 2 = 44100 bytes of samples, 44144 in all. The assertion
                // leaves just this check when it fails, because the search after it would say
                // nothing about a file of the wrong size.
                const std::string wav = slurp((dir / "o.wav").string());
                ASSERT_EQ(wav.size(), 44u + 25u * 882u * 2u);
                // Starts the search at 44 because the header is not zero. The tone comes from the
                // routine inside the 64 KiB program, so a sample that is not zero shows that the
                // program was loaded and run; a dropped program would still give a file of the
                // right length.
                EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos) << "the program was dropped: silence";
                // The row's message is empty and an empty string is found in every text, so the
                // general check cannot tell that stderr was silent. This comparison does.
                EXPECT_EQ(slurp((dir / "stderr.txt").string()), "");  // read as it is: nothing to warn about
            }),
        {"a 64 KiB program at 0x0000", "qv-sonogram", {"big.sid", "1", "o.png"}, {{"big.sid", fullImage()}}, 0, ""},
        // The art sources: every key read, numbers whole and in range
        {"a misspelt key", "artgen", {"art", "out"}, artWith("grunge.grain         14", "grunge.grain 14\ngrunge.grian 14"), 1,
         "skins.txt:" + std::to_string(std::stoi(lineOf("assets/art/skins.txt", "grunge.grain").substr(1)) + 1) +
             ": unknown parameter 'grunge.grian' (no skin reads it)"},
        {"a code past its range", "artgen", {"art", "out"}, artWith("code 33\n", "code 4294967329\n", "font9x12.txt"), 1,
         "font9x12.txt" + lineOf(F, "code 33\n") + " code '4294967329' is not one whole number 33..254"},
        {"a code with more after it", "artgen", {"art", "out"}, artWith("code 33\n", "code 33 and more\n", "font9x12.txt"), 1,
         "font9x12.txt" + lineOf(F, "code 33\n") + " code '33 and more' is not one whole number 33..254"},
        {"a folder as the skins", "artgen", {"art", "out"}, artAs({"art/skins.txt/", ""}), 1,
         "skins.txt: not a regular file (a folder)"},
        // Line ends and byte-order marks as editors save them
        Row{"the art sources with CRLF and a byte-order mark", "artgen", {"a", "out"},
            {{"out/", ""}, {"a/font9x12.txt", "\xEF\xBB\xBF" + crlf(slurp(kRoot + "/" + F))},
             {"a/bigfont.txt", crlf(slurp(kRoot + "/assets/art/bigfont.txt"))},
             {"a/skins.txt", crlf(slurp(kRoot + "/assets/art/skins.txt"), "\r")}},
            0, ""}.then(exists({"out/fontSheet.bin", "out/skinPictures.bin", "out/skin_layout.cpp"})),
        Row{"a song with a byte-order mark and CRLF", "xmgen", {"s.txt", "@credits", "o.xm"},
            {{"s.txt", "\xEF\xBB\xBF" + crlf(kSong)}}, 0, ""}.then(exists({"o.xm"})),
        {"a song with CR line ends", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", crlf(song("speed 6", "speed abc"), "\r")}},
         1, "s.txt:2: speed 'abc'"},
        Row{"credits with CRLF and a byte-order mark", "issuegen", {"@slots", "@db", "@fixed", "c.txt", "@font", "o.cpp", "o.html"},
            {{"c.txt", "\xEF\xBB\xBF" + crlf(slurp(kRoot + "/assets/credits.txt"))}}, 0, ""}.then(exists({"o.cpp", "o.html"})),
        {"a tune table with CR line ends", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, {"t.txt", crlf(tunes("tune01.speed = 0", "tune01.speed = abc"), "\r")}}, 1,
         "t.txt" + lineOf(T, "tune01.speed") + " tune01.speed: 'abc'"},
        // Messages: the place, the system's reason, the text quoted short and printable
        {"a title of 40 characters", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, {"t.txt", tunes("Charts Ignition", std::string(40, 'T'))}}, 1,
         "t.txt" + lineOf(T, "tune01.title") + " tune01.title: 40 characters, more than the 31"},
        {"init 0", "qv-psid", {"wrap", "p.prg", "o.sid", "@credits", "t.txt", "01"},
         {{"p.prg", prg}, {"t.txt", tunes("tune01.init = 0x0C00", "tune01.init = 0")}}, 1,
         "t.txt" + lineOf(T, "tune01.init") + " tune01.init: '0' is not an address 0x0001..0xFFFF"},
        Row{"a line of 10 MB", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", std::string(10000000, 'x') + "\n" + kSong}}, 1,
            "s.txt:1: unknown command '" + std::string(60, 'x') + "...'"}.then([](const fs::path& dir) {
            // The message quotes 60 characters of a line of ten million. The limit of 200 bytes
            // shows that the rest of the line was not printed after all, which a search for the
            // expected text alone would not reveal.
            EXPECT_LT(fs::file_size(dir / "stderr.txt"), 200u);
        }),
        {"a NUL byte", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", song("speed 6", std::string("speed \0\x01", 8))}}, 1,
         "s.txt:2: speed '\\x00\\x01'"},
        {"a folder as the database", "issuegen", {"@slots", ".", "@fixed", "@credits", "@font", "o.cpp", "o.html"}, {}, 1,
         ".: not a regular file (a folder)"},
        {"a symlink loop as the credits", "issuegen", {"@slots", "@db", "@fixed", "c.txt", "@font", "o.cpp", "o.html"},
         {link("c.txt", "c.txt")}, 1, "c.txt: cannot read (Too many levels of symbolic links)"},
        {"/dev/zero as the database", "issuegen", {"@slots", "/dev/zero", "@fixed", "@credits", "@font", "o.cpp", "o.html"}, {}, 1,
         "/dev/zero: not a regular file (a character device)"},
        {"an unwritable WAV", "xmrender", {"x.xm", "no/o.wav"}, {{"x.xm", tiny}}, 1, "no/o.wav: cannot write (No such file or directory)"},
        {"SECONDS 0", "qv-sonogram", {"3", "0", "o.png"}, {}, 2, "SECONDS '0' is not a whole number 1..3600"},
        {"SECONDS abc", "qv-sonogram", {"3", "abc", "o.png"}, {}, 2, "SECONDS 'abc' is not a whole number 1..3600"},
        {"SECONDS 3601", "qv-sonogram", {"3", "3601", "o.png"}, {}, 2, "SECONDS '3601' is not a whole number 1..3600"},
        // Budgets and limits instead of hangs and unreadable modules
        {"an instrument of ten thousand partials", "xmgen", {"s.txt", "@credits", "o.xm"},
         {{"s.txt", song("decay=0.2", "chord=-48 span=0 length=10 rate=96000 loop=0")}}, 1,
         "s.txt:5: Bass o2: its synthesis takes 1.01e+10 sample-oscillators, more than the 1e+09 an instrument may"},
        {"a module past 64 MiB", "xmgen", {"s.txt", "@credits", "o.xm"}, {{"s.txt", huge}}, 1,
         "s.txt: the module would take"},
        // xmrender: what the module says about itself
        Row{"a song shorter than a sonogram column", "xmrender", {"t.xm", "o.wav", "o.png"}, {{"t.xm", tinyXm(1, 1, 1000, 1, 255)}},
            0, ""}.then(exists({"o.wav", "o.png"})),
        {"a module cut short", "xmrender", {"c.xm"}, {{"c.xm", tinyXm(4, 2, 20000).substr(0, 60000)}}, 0,
         "c.xm: warning: the module ends early: its parts need"},
    };
    return r;
}

// The full table that the test walks through, with the rows of moreRows() at its end. The helpers
// throw while the table is being built if a text to tweak is no longer in the sources, so a
// changed source ends the test before the first tool is run.
std::vector<Row> rows() {
    const std::string script = "at 300\npress Escape\nat 1200\npress Escape\n";
    const std::string prg(std::string("\x00\x10\x60", 3));
    const std::string C = "assets/credits.txt", T = "assets/tunes/tunes.txt", A = "assets/art/skins.txt";
    // The line after: where a repeated line lands.
    auto next = [](const std::string& line) {
        // Takes ":7:" to ":8:": the first colon is cut off, stoi reads 7 and stops at the second
        // colon, and the sum gets its colons back. The rows with a key given twice need it, since
        // the tool is to name the repeated line and not the first one.
        return ":" + std::to_string(std::stoi(line.substr(1)) + 1) + ":";
    };
    // Most rows change one thing in an otherwise valid input, so that the expected message can
    // come from that change alone. Rows with status 0 are input that looks odd but works, and
    // their text is a warning. A row with no files runs in an empty folder and uses real sources,
    // built-in tunes or paths outside it.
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
         "s.txt:10: effect parameter in 'C-3xAZZ'"},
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
        {"rendering a corrupt module", "xmrender", {"c.xm"}, {{"c.xm", "Extended Module: nothing"}}, 1, "c.xm: not an XM module"},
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
        {"the HTML edition of no folder", "issuegen", {"html", "none", "o.html"}, {}, 1,
         "issuegen: none: cannot read the issue folder (No such file or directory)"},
        {"the HTML edition without its output", "issuegen", {"html", "@issue"}, {}, 2, "issuegen html ISSUE_DIR OUT_HTML"},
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
         {{"b.script", "at 1\ncapture /dev/full\n"}}, 124, "/dev/full: cannot write (No space left on device)"},
    };
    // 2,200 wheel commands of a million notches in one frame: the wheel
    // total stops at the end of its range.
    std::string wheels = "at 1\n";
    // The 2200 commands follow a single "at 1" and so fall into the same frame. Their sum is
    // 2,200,000,000, just above 2,147,483,647, the largest 32-bit signed value; 2147 commands
    // would still fit.
    for (int i = 0; i < 2200; ++i) wheels += "wheel +1000000\n";
    // Added after the table because its script comes from the loop above. The run is expected to
    // get through the frame and stop at its limit of 5 frames, which is status 124, without the
    // overflow report that a sanitizer build would print.
    r.push_back({"2,200 big wheel turns", "capture", {"--script", "w.script", "--max-frames", "5"}, {{"w.script", wheels}},
                 124, "stopped after 5 frames"});
    // Moves the rows out of the returned vector to avoid copying their large texts, one of which
    // is 10 MB. The loop keeps that temporary vector alive until it ends.
    for (Row& row : moreRows()) r.push_back(std::move(row));
    return r;
}

// What is left of a finished run. The status stays -1 when the tool ended on a signal, and since
// no row expects -1, such a run fails the status check as well as the signal check.
struct Outcome {
    int status = -1;  // exit status, or -1 after a signal
    int signal = 0;
    std::string err;
};

// Runs one tool in a child process with the row's folder as its working directory, waits for it,
// and returns how it ended and what it wrote to stderr. The arguments are taken by value because
// the names with '@' are replaced in place.
Outcome run(const std::string& tool, std::vector<std::string> args, const fs::path& dir,
            const std::string& stdoutPath = "/dev/null", long long fileLimit = 0) {
    static const std::map<std::string, std::string> sources = {
        {"@credits", kRoot + "/assets/credits.txt"}, {"@tunes", kRoot + "/assets/tunes/tunes.txt"},
        {"@slots", kRoot + "/issue/slots"},         {"@db", kRoot + "/issue/db/releases.txt"},
        {"@fixed", kRoot + "/issue/fixed.txt"},     {"@font", kRoot + "/assets/art/bigfont.txt"},
        {"@issue", kRoot + "/issue"},
    };
    // An argument is replaced when the whole of it is one of these names, so a name inside a
    // longer path is left alone. The absolute paths that result still work after the child has
    // changed its folder.
    for (std::string& a : args)
        if (sources.count(a)) a = sources.at(a);
    args.insert(args.begin(), kTools.at(tool));
    // The log lies in the row's own folder, which is why the tests have to leave stderr.txt out
    // when they look for files a tool left behind. The path must be absolute, because the child
    // opens it after chdir().
    const std::string log = (dir / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        // Relative names in the arguments are thus found in the row's folder, and messages repeat
        // them as short as they were typed. The codes 126 here and 127 after execv are statuses
        // that no row expects, so a failed start cannot pass for a tool's own exit. _exit keeps
        // the child from running the test program's exit handlers.
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard input is /dev/null, so a tool that reads it meets the end of input at once and
        // does not wait for the terminal or the test runner.
        const int none = open("/dev/null", O_RDWR);
        // Opened without O_CREAT: the path is a device that exists already, /dev/null or
        // /dev/full, and a run must not gain a file the row did not list.
        const int out = open(stdoutPath.c_str(), O_WRONLY);
        dup2(none, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (fileLimit > 0) {
            // Sets the soft and the hard limit alike, in the child alone, so the test program
            // keeps its own limits. Past the limit the system sends SIGXFSZ, and the write fails
            // with "File too large" when that signal is ignored or handled. The rows expect that
            // text and an ordinary exit, so a tool that leaves the signal at its default action
            // fails them.
            const rlimit limit{static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        alarm(kSecondsPerRow);  // kept across exec: a hang ends on SIGALRM
        // The pointers lead into the strings of args, which must not change from here until execv.
        // The list has to end with a null pointer, as execv finds its end that way.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Takes the path as it is, without a search through PATH, and returns only if the program
        // could not be started; the line after it is then reached.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    Outcome o;
    if (WIFEXITED(st)) o.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) o.signal = WTERMSIG(st);
    // Read after waitpid(), when the tool has ended and its messages are complete.
    o.err = slurp(log);
    return o;
}

// Every file and folder under dir, as "name" or "name/" (and a FIFO or a
// link as such), with the content of the plain files.
void tree(const fs::path& dir, const std::string& prefix, std::map<std::string, std::string>& out) {
    // Works through the folder recursively and adds to one map, with names relative to the
    // starting folder. Two such maps, taken before and after a run, are enough to find files that
    // were added, removed or changed.
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = prefix + e.path().filename().string();
        // Gives the type of the entry itself without following a link. A link that points at
        // itself can thus be recorded instead of raising an error, and a link to a folder is not
        // walked into.
        const fs::file_status st = e.symlink_status();
        if (fs::is_symlink(st)) {
            // Records where the link points instead of the content behind it, so a tool that
            // replaces a link by a plain file is noticed even if the content is the same.
            out[name] = "-> " + fs::read_symlink(e.path()).string();
        } else if (fs::is_directory(st)) {
            // The folder gets an entry of its own, so that one that was empty, or that a tool has
            // created or removed, shows in the comparison too.
            out[name + "/"] = "";
            tree(e.path(), name + "/", out);
        } else {
            // A FIFO is noted by its type and not read, since opening it would block until
            // something wrote to it. The word also shows that a tool has not replaced the FIFO
            // with a file.
            out[name] = fs::is_fifo(st) ? "FIFO" : slurp(e.path().string());
        }
    }
}
// The form that the tests call: it starts with an empty prefix, so names at the top have no folder
// in front.
std::map<std::string, std::string> tree(const fs::path& dir) {
    std::map<std::string, std::string> out;
    tree(dir, "", out);
    return out;
}

// Creates the entries in the order given. A failed mkfifo is reported as a failure of the test but
// leaves just this function, after which the row still runs; trouble with folders and links is
// thrown as an exception.
void make(const fs::path& dir, const std::vector<File>& files) {
    for (const File& f : files) {
        // The trailing slash decides before the kind is looked at, and the content is not used.
        // Creating a folder that exists already is no error here.
        if (!f.name.empty() && f.name.back() == '/') {
            fs::create_directories(dir / f.name);
            continue;
        }
        // Makes the folders that a name needs, so a row can list "i/db/releases.txt" or
        // "art/skins.txt" without an entry for the folder.
        fs::create_directories((dir / f.name).parent_path());
        if (f.kind == Kind::Fifo) ASSERT_EQ(mkfifo((dir / f.name).c_str(), 0600), 0);
        else if (f.kind == Kind::Link) fs::create_symlink(f.content, dir / f.name);
        else std::ofstream(dir / f.name, std::ios::binary) << f.content;
    }
}

// A folder of this run's own under the test's temporary folder, so that two
// builds' test runs on one machine never share one.
fs::path freshDir(const std::string& stem) {
    // mkdtemp replaces the six X in place and needs writable memory, hence a string of its own and
    // data(). After the call the string holds the real name, and that is what is returned.
    std::string pattern = (fs::path(::testing::TempDir()) / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp: " + pattern);
    return pattern;
}

// For each row: build the folder, take a snapshot, run the tool, check how it ended and compare
// the folder with the snapshot. The checks are expectations, not assertions, so a failing row does
// not keep the rows after it from running.
TEST(ToolsOnBadInput, SayWhereAndWhyAndExitNonZero) {
    const fs::path base = freshDir("qv_bad_input");
    int n = 0;
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.tool + ": " + row.name);
        // Folders are numbered because row names cannot serve: some contain slashes, as "/dev/zero
        // as the database" does, and some are used for several tools.
        const fs::path dir = base / std::to_string(++n);
        fs::remove_all(dir);
        fs::create_directories(dir);
        make(dir, row.files);
        // Taken after make() and before the run, so it holds exactly the row's own files. An
        // output that the row put there beforehand, such as a FIFO named o.wav, counts as present
        // before and must survive.
        const std::map<std::string, std::string> before = tree(dir);
        const Outcome o = run(row.tool, row.args, dir, row.out, row.fileLimit);
        EXPECT_EQ(o.signal, 0) << (o.signal == SIGALRM ? "no end within the time allowed" : "ended on a signal") << "\n"
                               << o.err;
        EXPECT_EQ(o.status, row.status) << o.err;
        // Searches for a part of the text, so a row may leave out the tool's name in front or
        // details at the end. An empty message matches everything.
        EXPECT_NE(o.err.find(row.message), std::string::npos) << "stderr:\n" << o.err;
        // The undefined-behaviour sanitizer prints its report and by default lets the program go
        // on, so the exit status can still be the expected one. The text in stderr is then the
        // only sign.
        EXPECT_EQ(o.err.find("runtime error"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
        // No input is ever changed; a run that failed leaves nothing behind
        // (no output that could pass for a good one, no temporary file); any
        // run leaves no temporary file.
        std::map<std::string, std::string> after = tree(dir);
        // The log was written by run() and not by the tool's own doing. Left in the map, it would
        // count as a file left behind in each failing row.
        after.erase("stderr.txt");
        // Applies to successful runs too: each entry that was there before must still be there
        // with the same content, the same link target or the same FIFO mark.
        for (const auto& [name, content] : before) {
            EXPECT_TRUE(after.count(name) && after.at(name) == content) << name << " changed";
        }
        // Runs with status 0 may add their outputs. Status 124 is a capture stopped at its frame
        // limit and not a refused input, so it is left out here as well, but the check for names
        // with a leading dot still covers it.
        if (row.status != 0 && row.status != 124) {
            for (const auto& [name, content] : after) EXPECT_TRUE(before.count(name)) << name << " left behind";
        }
        // The tools' temporary files are recognised by a leading dot; rfind('.', 0) can match at
        // position 0 alone. For a folder the name ends in a slash, so filename() is empty and the
        // entry passes.
        for (const auto& [name, content] : after)
            EXPECT_EQ(fs::path(name).filename().string().rfind('.', 0), std::string::npos) << name << " left behind";
        // Comes last, while the folder still exists. A row without a check has an empty function,
        // which tests as false.
        if (row.check) row.check(dir);
    }
    fs::remove_all(base);
}

// A render ended from outside while it writes leaves nothing: neither a WAV
// whose header claims the whole length nor its temporary file.
TEST(ToolsOnBadInput, ARenderEndedBySigtermLeavesNothing) {
    // The child is started here and not through run(), because run() waits for the end and the
    // signal has to arrive in the middle. Its stderr is not redirected either, so the folder holds
    // nothing but what the renderer creates and can be expected to be empty at the end.
    const fs::path dir = freshDir("qv_sigterm");
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        // Two million frames keep the render busy long enough to be caught while writing. At 882
        // samples of 2 bytes a frame the WAV would take about 3.5 billion bytes, still below the 4
        // GiB limit at which the tool refuses the call. The cast is needed because the list of a
        // variadic call must end with a real null pointer.
        execl(SID_RENDER_PATH, SID_RENDER_PATH, "3", "2000000", "o.wav", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the temporary file is there (or the render has ended after all).
    bool writing = false;
    // Looks about every half millisecond, up to 20000 times, which is at least ten seconds. A name
    // that begins with a dot is the temporary file; the iterator leaves out "." and "..", so those
    // cannot be mistaken for it.
    for (int i = 0; i < 20000 && !writing; ++i) {
        for (const auto& e : fs::directory_iterator(dir)) writing = writing || e.path().filename().string()[0] == '.';
        if (!writing) usleep(500);
    }
    EXPECT_TRUE(writing) << "no temporary file appeared";
    // Sent even if no temporary file was seen, so that the wait below ends and no renderer is left
    // running after a failed test.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The process must end by the signal itself and not by an ordinary exit, so that whoever
    // started it can see that it was terminated. The tool therefore has to clean up first and then
    // let SIGTERM take its usual effect.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    // The text after << is evaluated only when the folder is not empty, so the iterator has an
    // entry to point at, and the message names a file that was left.
    EXPECT_TRUE(fs::is_empty(dir)) << fs::directory_iterator(dir)->path();
    fs::remove_all(dir);
}

// A module the player library (libxmp 4.5.0) faults on while it plays (in
// its effect processing), found by fuzz_xm: the tools name the file and end
// with the status the README gives, leaving no output. Sanitizer builds
// leave the fault to the sanitizer.
const char kLibraryFaultXm[] =
    "457874656e646564204d6f64756c653a2073656564008003000060610000454432584d00001a46617374547261636b65"
    "722076322e303020202804011401000001000000050001000000010006007d0000cbffffff000000ff73c1d629c2fc90"
    "151c002dff0d009af622ffff6060000003c9fe0d011cffcb0072033c00d7ffa0ff4101ff3900f400e9feac008901b3fd"
    "c100a6ffffff1e0172ff8eff73c1d629c2fc90159a2862ffffff1e0172ff8eff73c1d629c2fc9015e9feac008901b3fd"
    "c100a6ffffff1e0172ff8eff73c1d629c2fc90154d6f64756c653a204e656f6e205472616d2052696465000000000000"
    "8eff73c1d629c2fc90159a2862bcff7a007c0020002f00fcff56fffdfeff50002dff0d009af622ffff6060000003c9fe"
    "0d011cffcb0072033c00d7ffa0ff4101ff3900f400e9feac008901b3fdc100a6ffffff1e0172ff8eff73c1d629c2fc90"
    "150000000000008effc100a6ffffff1e0172ff8eff73c1d615";

// Runs the same module through both tools that play modules, in one folder. An output left by the
// first tool would therefore also be counted after the second.
TEST(ToolsOnBadInput, AFaultInsideThePlayerLibraryNamesTheFile) {
    if (source::sanitizerBuild()) GTEST_SKIP() << "the sanitizer reports the fault in this build";
    const fs::path dir = freshDir("qv_library_fault");
    std::string bytes;
    // Two hex digits make one byte: "7d" becomes 0x7D. The loop stops at the end of the text, and
    // testing p[1] keeps it from stepping over the terminator if the number of digits were odd.
    for (const char* p = kLibraryFaultXm; p[0] && p[1]; p += 2) bytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a tool opens it.
    std::ofstream(dir / "fault.xm", std::ios::binary) << bytes;
    for (const auto& [tool, args] : {std::pair<std::string, std::vector<std::string>>{"xmrender", {"fault.xm", "o.wav", "o.png"}},
                                     {"qv-sonogram", {"fault.xm", "5", "o.png"}}}) {
        SCOPED_TRACE(tool);
        const Outcome o = run(tool, args, dir);
        // Whether the library fails here depends on the one installed. A clean exit means that
        // there is nothing to test, so the test is skipped instead of failing.
        if (o.status == 0) GTEST_SKIP() << "this libxmp plays the module without a fault";
        // Status 3 sets a failure inside the library apart from 1 for bad input and 2 for bad
        // usage. It is an ordinary exit: a tool that died on the signal would give -1 here.
        EXPECT_EQ(o.status, 3) << o.err;
        EXPECT_NE(o.err.find(tool + ": fault.xm: the player library failed on this module (invalid memory access)"),
                  std::string::npos)
            << o.err;
        std::map<std::string, std::string> left = tree(dir);
        // The count includes folders, links and hidden files, as tree() lists them all. The second
        // tool's run truncates the same stderr.txt and does not add another, so two is right both
        // times.
        EXPECT_EQ(left.size(), 2u) << "outputs or temporary files left";  // fault.xm and stderr.txt
    }
    fs::remove_all(dir);
}

}  // namespace
