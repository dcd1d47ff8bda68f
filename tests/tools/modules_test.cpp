// Every module xmgen writes loads in the player library: the four songs and
// sources at the ends of each limit the generator allows. A limit set wider
// than the library's shows up here as a module that does not load, or loads
// with a field taken some other way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <xmp.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/xmgen/xm_writer.h"

namespace {

// Each source text is passed to the generator as a separate process, and the module it writes is
// read back and given to libxmp from memory. edgeSources pairs texts with the header values they
// must produce, generate turns a text into module bytes, and loads turns those bytes into an
// Expect and plays a little of the result. An empty string from generate means failure, so both
// tests check for it before they call loads. The steps share only temporary files, named after the
// name passed to generate.
const std::string kRoot = QV_SOURCE_DIR;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Filled by position, both in edgeSources and from the library's fields in loads, so the order of
// the members must stay as it is. restart counts from zero: the last of three orders is 2.
struct Expect {
    int speed, bpm, orders, restart, patterns, instruments;
};

struct Source {
    std::string name;
    std::string text;
    Expect expect;
};

// One instrument line block; small samples keep the module small.
std::string inst(int n, const std::string& extra = "") {
    return "inst " + std::to_string(n) + " \"I" + std::to_string(n) + "\" wave=sine oct=4-4 rate=4000 " + extra + "\nend\n";
}

std::string N(int n) { return std::to_string(n); }

// The sources take the generator's own limits, so a limit wider than the
// library's makes a module here that does not load.
std::vector<Source> edgeSources() {
    const std::string head = "song song1\n";
    // The fragment already ends with an order line of one entry. The restart case adds "order a a"
    // after it, and the lines add up to the three entries it expects.
    const std::string body = "track t inst=1\nC-4 . . .\nend\npattern a rows=4 = t - - -\norder a\n";
    // Sources without speed and bpm lines expect 6 and 125, the values the generator falls back
    // on.
    std::vector<Source> s = {
        {"slowest header tempo", head + "speed " + N(xm::kMaxSpeed) + "\nbpm " + N(xm::kMinBpm) + "\n" + inst(1) + body,
         {xm::kMaxSpeed, xm::kMinBpm, 1, 0, 1, 1}},
        {"fastest header tempo", head + "speed " + N(xm::kMinSpeed) + "\nbpm " + N(xm::kMaxBpm) + "\n" + inst(1) + body,
         {xm::kMinSpeed, xm::kMaxBpm, 1, 0, 1, 1}},
        {"patterns of 1 and 256 rows",
         head + inst(1) + "track t inst=1\nC-4\nend\npattern a rows=1 = t t t t\npattern b rows=" + N(xm::kMaxRows) + " = t - - t\norder a b\n",
         {6, 125, 2, 0, 2, 1}},
        {"restart at the last order", head + "restart 2\n" + inst(1) + body + "order a a\n", {6, 125, 3, 2, 1, 1}},
        {"256 order entries", head + inst(1) + "track t inst=1\nC-4\nend\npattern a rows=1 = t - - -\norder a*" + N(xm::kMaxOrders) + "\n",
         {6, 125, xm::kMaxOrders, 0, 1, 1}},
        {"the highest note, effect Fxx, volume 64",
         head + inst(1) + "track t inst=1\nB-7v64xFFF ^ . .\nend\npattern a rows=4 = t t t t\norder a\n",
         {6, 125, 1, 0, 1, 1}},
        {"a kit of 16 parts, 12-point envelopes, fadeout and vibrato at their ends", [&] {
             std::string t = head + "inst 1 \"Kit\"\n";
             // Sixteen neighbouring semitones, one key for each part. The track below plays the
             // two outer ones, C-2 and D#3.
             static const char* keys[16] = {"C-2", "C#2", "D-2", "D#2", "E-2", "F-2", "F#2", "G-2",
                                            "G#2", "A-2", "A#2", "B-2", "C-3", "C#3", "D-3", "D#3"};
             for (const char* k : keys) t += "part key=" + std::string(k) + " type=hat decay=0.01 rate=8000\n";
             // Twelve points numbered from 0, so sus=11 and the loop end 11 both name the last
             // one, which sits at 65535.
             t += "venv 0:64 1:60 2:56 3:52 4:48 5:44 6:40 7:36 8:32 9:28 10:24 65535:0 sus=11 loop=0-11\n";
             t += "penv 0:0 10:64 sus=0\nfade 4095\nautovib 3 255 15 63\nend\n";
             return t + "track t inst=1\nC-2 D#3 . .\nend\npattern a rows=4 = t - - -\norder a\n";
         }(),
         {6, 125, 1, 0, 1, 1}},
        {"128 instruments", [&] {
             std::string t = head;
             // Instruments are numbered from 1, so the loop includes the limit, and the track
             // refers to the highest number.
             for (int n = 1; n <= xm::kMaxInstruments; ++n) t += inst(n);
             return t + "track t inst=" + N(xm::kMaxInstruments) + "\nC-4@1 C-4 . .\nend\npattern a rows=4 = t - - -\norder a\n";
         }(),
         {6, 125, 1, 0, 1, xm::kMaxInstruments}},
        {"256 patterns", [&] {
             std::string t = head + inst(1) + "track t inst=1\nC-4\nend\n";
             for (int n = 0; n < xm::kMaxPatterns; ++n) t += "pattern p" + std::to_string(n) + " rows=1 = t - - -\n";
             // Only the first and the last pattern are played, hence two orders. The patterns
             // between them must still be counted in the module although no order uses them.
             return t + "order p0 p" + N(xm::kMaxPatterns - 1) + "\n";
         }(),
         {6, 125, 2, 0, xm::kMaxPatterns, 1}},
        {"a chord progression of long chords",
         head + inst(1) + "prog p : C:256 Am:1\ngen g prog=p low=C-3 inst=1 len=256 : 1 3 5 8\npattern a rows=256 = g - - -\norder a\n",
         {6, 125, 1, 0, 1, 1}},
    };
    return s;
}

// Runs xmgen on text; the module's bytes, or empty when it fails.
std::string generate(const std::string& name, const std::string& text) {
    const std::string dir = ::testing::TempDir();
    const std::string src = dir + "qv_module_" + name + ".txt", out = dir + "qv_module_" + name + ".xm";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the generator opens it.
    std::ofstream(src, std::ios::binary) << text;
    // A module left by an earlier run must not pass for the output of this one.
    std::remove(out.c_str());
    // Single quotes keep the shell from splitting paths at spaces, so neither the paths nor name
    // may contain a single quote.
    const std::string command =
        std::string(XMGEN_PATH) + " '" + src + "' '" + kRoot + "/assets/credits.txt' '" + out + "'";
    const int status = std::system(command.c_str());
    std::remove(src.c_str());
    // std::system returns a wait status, not an exit code. A generator ended by a signal counts as
    // failed, just like one that exits with a nonzero code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::string bytes = slurp(out);
    std::remove(out.c_str());
    return bytes;
}

// Loads and plays a few frames; the module's info in got.
bool loads(const std::string& bytes, Expect& got, std::string& why) {
    xmp_context c = xmp_create_context();
    const int r = xmp_load_module_from_memory(c, bytes.data(), static_cast<long>(bytes.size()));
    if (r != 0) {
        why = "does not load (" + std::to_string(r) + ")";
        xmp_free_context(c);
        return false;
    }
    xmp_module_info mi{};
    xmp_get_module_info(c, &mi);
    // mi.mod points to data owned by the context, so the numbers are copied out before the module
    // is released below.
    got = {mi.mod->spd, mi.mod->bpm, mi.mod->len, mi.mod->rst, mi.mod->pat, mi.mod->ins};
    bool ok = xmp_start_player(c, 44100, 0) == 0;
    // Loading alone would not show that the player accepts the patterns and instruments. The loop
    // stops at the first frame that returns an error.
    for (int i = 0; ok && i < 20; ++i) ok = xmp_play_frame(c) == 0;
    if (!ok) why = "does not play";
    xmp_end_player(c);
    xmp_release_module(c);
    xmp_free_context(c);
    return ok;
}

TEST(XmgenModules, TheSongsLoad) {
    for (int n = 1; n <= 4; ++n) {
        const std::string path = kRoot + "/assets/songs/song" + std::to_string(n) + ".txt";
        SCOPED_TRACE(path);
        const std::string bytes = generate("song" + std::to_string(n), slurp(path));
        ASSERT_FALSE(bytes.empty()) << "xmgen failed";
        Expect got{};
        std::string why;
        EXPECT_TRUE(loads(bytes, got, why)) << why;
        EXPECT_GE(got.orders, 1);
        // The restart position counts from zero, so it has to be below the number of orders to
        // point into the list.
        EXPECT_LT(got.restart, got.orders);
    }
}

TEST(XmgenModules, SourcesAtTheLimitsLoadAsWritten) {
    int k = 0;
    for (const Source& s : edgeSources()) {
        SCOPED_TRACE(s.name);
        // The files are called edge1, edge2 and so on, because the descriptive names contain
        // spaces and commas. The trace above still shows which source is meant.
        const std::string bytes = generate("edge" + std::to_string(++k), s.text);
        ASSERT_FALSE(bytes.empty()) << "xmgen refused it";
        Expect got{};
        std::string why;
        ASSERT_TRUE(loads(bytes, got, why)) << why;
        EXPECT_EQ(got.speed, s.expect.speed);
        EXPECT_EQ(got.bpm, s.expect.bpm);
        EXPECT_EQ(got.orders, s.expect.orders);
        EXPECT_EQ(got.restart, s.expect.restart);
        EXPECT_EQ(got.patterns, s.expect.patterns + 1);  // the library keeps one empty pattern more
        EXPECT_EQ(got.instruments, s.expect.instruments);
    }
}

}  // namespace
