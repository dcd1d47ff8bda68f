// The shared reader of the tools' sources: a number is the whole token and
// within its range or nothing; a key = value source names the line of each
// problem; files that are not regular or too long are refused; a write that
// does not land is reported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/reals_cases.h"
#include "tools/source/embed.h"
#include "tools/source/source.h"

namespace {

// Checks the tools' shared input and output library from the smallest piece up: number tokens, key
// and value texts, whole files, quoted messages, output files, signals and faults, and the
// generated table of embedded bytes. A refusal is checked twice where it matters, by the false
// return and by the text appended to a Problems list that the caller owns. The file tests run in
// folders under the test framework's temporary directory, cleared before use, and they depend on
// order, since a file once read counts as an input that later writes must refuse. Tests that end a
// process do so in a forked child, so that the test program goes on.
TEST(SourceNumbers, OnlyTheWholeTokenWithinItsRange) {
    struct Case {
        const char* token;
        bool ok;
        long long value;
    };
    // The range is -100 to 100, so "100" and "101" show that the upper bound belongs to it.
    // "4294967396" is 2^32 + 100: cut to 32 bits it would become 100 and slip into the range. The
    // last token is too large even for a long long.
    const Case ints[] = {
        {"0", true, 0},     {"42", true, 42},    {"-7", true, -7},   {"+7", true, 7},    {"100", true, 100},
        {"101", false, 0},  {"-101", false, 0},  {"", false, 0},     {"+", false, 0},    {"-", false, 0},
        {"++1", false, 0},  {"+-1", false, 0},   {" 1", false, 0},   {"1 ", false, 0},   {"1x", false, 0},
        {"0x10", false, 0}, {"1e2", false, 0},   {"1.0", false, 0},  {"4294967396", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : ints) {
        long long v = 0;
        EXPECT_EQ(source::parseInt(c.token, -100, 100, v), c.ok) << c.token;
        // The value is compared for accepted tokens alone; the 0 in a refused row is filler, and
        // nothing is asked of v after a refusal.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.token;
        }
    }
    // Unlike parseInt, this reader takes a 0x prefix and refuses any sign, even "+1". The maximum
    // is 65535, so "65536" and "0x10000" are both one too many, and "0x" without a digit is no
    // number.
    const Case unsignedCases[] = {
        {"0x0C00", true, 0x0C00}, {"4096", true, 4096}, {"0xFFFF", true, 0xFFFF}, {"0x10000", false, 0},
        {"0x1G00", false, 0},     {"0x", false, 0},     {"-1", false, 0},         {"+1", false, 0},
        {"0x-1", false, 0},       {"65536", false, 0},
    };
    for (const Case& c : unsignedCases) {
        unsigned long long v = 0;
        EXPECT_EQ(source::parseUnsigned(c.token, 0xFFFF, v), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(v, static_cast<unsigned long long>(c.value)) << c.token;
        }
    }
    struct Real {
        const char* token;
        bool ok;
        double value;
    };
    // "2" and "1e9" are well formed but outside -1 to 1. A nan compares false with both bounds, so
    // a plain test for too small or too large would let it through.
    const Real reals[] = {
        {"0.6", true, 0.6}, {"1", true, 1.0},    {"1e-3", true, 0.001}, {"-0.5", true, -0.5}, {".5", true, 0.5},
        {"nan", false, 0},  {"inf", false, 0},   {"-inf", false, 0},    {"1e9", false, 0},    {"2", false, 0},
        {"0.6x", false, 0}, {"", false, 0},      {"0,5", false, 0},
    };
    for (const Real& c : reals) {
        double v = 0;
        EXPECT_EQ(source::parseReal(c.token, -1.0, 1.0, v), c.ok) << c.token;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.token;
        }
    }
}

// The song sources are read natively and in the page's WebAssembly, whose
// C libraries differ: the same values on both, correctly rounded (the same
// table is checked under Node by tests/web/reals_test.cpp).
TEST(SourceNumbers, RealsAreReadTheSameOnEveryBuild) {
    for (const reals::Case& c : reals::kCases) {
        double v = 12345;
        // The bounds are the lowest and highest finite doubles, so the range itself turns away no
        // finite value.
        EXPECT_EQ(source::parseReal(c.token, -1.7976931348623157e308, 1.7976931348623157e308, v), c.ok) << c.token;
        if (c.ok) {
            // The bytes are compared because EXPECT_DOUBLE_EQ allows a few units in the last place
            // and == takes -0.0 for 0.0; either would hide a difference between builds.
            EXPECT_EQ(std::memcmp(&v, &c.value, sizeof v), 0) << c.token << " read as " << v;
        }
    }
    // The generated tokens against the C++ library's own correctly rounded
    // reader, then their digest, which the WebAssembly build must match.
    std::uint64_t state = 20100501;
    int differ = 0;
    for (int i = 0; i < reals::kGenerated; ++i) {
        const std::string t = reals::generatedToken(state);
        double ours = 0, reference = 0;
        const bool ok = source::parseReal(t, -1.7976931348623157e308, 1.7976931348623157e308, ours);
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), reference);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end must be checked too. It also reads "inf" and "nan", which parseReal refuses, hence
        // the test for a finite value.
        const bool referenceOk = ec == std::errc{} && end == t.data() + t.size() && std::isfinite(reference);
        if (ok != referenceOk || (ok && std::memcmp(&ours, &reference, sizeof ours) != 0)) {
            // The first five mismatches are printed, while the count goes on so that the check
            // after the loop shows the full number.
            if (++differ <= 5) ADD_FAILURE() << t << ": " << ours << " (" << ok << "), from_chars " << reference;
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(reals::generatedHash(), reals::kGeneratedHash) << std::hex << reals::generatedHash();
}

TEST(SourceNumbers, ErrorsNameThePlaceTheFieldAndTheRange) {
    source::Problems problems;
    long long n = 0;
    EXPECT_FALSE(source::readInt("300", 0, 255, {"skins.txt", 7}, "grunge.plate", n, problems)) << "accepted 300";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text(), "skins.txt:7: grunge.plate: '300' is not a whole number 0..255");
    double v = 0;
    // A second refusal is added behind the first: the list grows to two, so one run can report
    // several bad fields.
    EXPECT_FALSE(source::readReal("nan", 0, 1, {"skins.txt", 11}, "grunge.rustAmount", v, problems));
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_TRUE(source::readReal("0.25", 0, 1, {"f", 1}, "x", v, problems));
    EXPECT_DOUBLE_EQ(v, 0.25);
}

TEST(SourceKeyValues, EachProblemWithItsLine) {
    const std::string text =
        "# comment\n"
        "  \n"
        "a = 1\n"
        "b=two words \r\n"
        "no equals sign\n"
        " = value without key\n"
        "a = again\n"
        "c = x = y\n"
        "d =\n";
    source::Problems problems;
    source::KeyValues kv;
    // The result is false because of the three bad lines, yet the good entries are kept and looked
    // up below.
    EXPECT_FALSE(source::parseKeyValues("k.txt", text, source::Separator::Equals, kv, problems));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].file, "k.txt");
    EXPECT_EQ(problems[0].line, 5);
    EXPECT_EQ(problems[1].line, 6);
    EXPECT_EQ(problems[2].line, 7);
    EXPECT_NE(problems[2].message.find("'a' is given twice"), std::string::npos);
    ASSERT_NE(kv.find("b"), nullptr);
    // The blank and the carriage return at the end of the line are not part of the value.
    EXPECT_EQ(kv.find("b")->value, "two words");
    EXPECT_EQ(kv.find("b")->line, 4);
    // The first value stays when a key is given twice; "again" is reported and dropped.
    EXPECT_EQ(kv.find("a")->value, "1");
    // The split is at the first equals sign, so a value may hold further ones.
    EXPECT_EQ(kv.find("c")->value, "x = y");
    // A key with nothing after the sign is present with an empty value, which differs from a
    // missing key, where find gives null.
    EXPECT_EQ(kv.find("d")->value, "");
    EXPECT_EQ(kv.find("missing"), nullptr);
    problems.clear();
    // find is silent about a missing key, while require also adds a problem. That problem has no
    // line to point at, so its text goes from the file name straight to the message.
    EXPECT_EQ(kv.require("missing", problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text(), "k.txt: no missing");

    // Blank separation: "key values...", '#' starts a comment anywhere.
    problems.clear();
    source::KeyValues p;
    // The run of blanks after the key separates it from the value, the blanks between the three
    // numbers stay, and those before the '#' go with the comment.
    EXPECT_TRUE(source::parseKeyValues("p.txt", "grunge.plate   54 56 60   # metal\ncarbon.title THE CHARTS\nbare\n",
                                       source::Separator::Blank, p, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(p.find("grunge.plate")->value, "54 56 60");
    EXPECT_EQ(p.find("carbon.title")->value, "THE CHARTS");
    EXPECT_EQ(p.find("bare")->value, "");
}

TEST(SourceFiles, OnlyRegularFilesOfTheirSizeAreRead) {
    const std::string dir = ::testing::TempDir() + "qv_source_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/ten.txt";
    // The stream is a temporary, destroyed at the end of this statement, so the ten bytes are
    // flushed and the file closed before it is read.
    std::ofstream(file) << "0123456789";
    std::string bytes;
    source::Problems problems;
    EXPECT_TRUE(source::readFile(file, 10, bytes, problems)) << problems.text();
    EXPECT_EQ(bytes, "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9.
    EXPECT_FALSE(source::readFile(file, 9, bytes, problems));
    EXPECT_NE(problems.back().text().find(file + ": 10 bytes"), std::string::npos) << problems.text();
    // What is not a regular file is refused with what it is, and never
    // waited on: a FIFO without a writer does not block.
    const std::string fifo = dir + "/fifo", loop = dir + "/loop";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The link names itself, relative to its own folder, so following it can never reach a file.
    std::filesystem::create_symlink("loop", loop);
    struct Case {
        std::string path, message;
    };
    for (const Case& c : {Case{dir, dir + ": not a regular file (a folder)"},
                          Case{fifo, fifo + ": not a regular file (a FIFO)"},
                          Case{"/dev/zero", "/dev/zero: not a regular file (a character device)"},
                          Case{loop, loop + ": cannot read (Too many levels of symbolic links)"},
                          Case{dir + "/missing", dir + "/missing: cannot read (No such file or directory)"}}) {
        EXPECT_FALSE(source::readFile(c.path, 100, bytes, problems)) << c.path;
        EXPECT_EQ(problems.back().text(), c.message);
    }
    std::filesystem::remove_all(dir);
}

TEST(SourceFiles, TextIsReadTheSameWithAnyLineEndsAndAByteOrderMark) {
    EXPECT_EQ(source::normaliseText("a\nb\n"), "a\nb\n");
    // The literal is split because a hex escape takes every hex digit that follows, and the "a"
    // would be read as part of \xBF.
    EXPECT_EQ(source::normaliseText("\xEF\xBB\xBF" "a\r\nb\r\n"), "a\nb\n");
    // A lone carriage return ends a line by itself, so two in a row leave an empty line. In the
    // next case each CR LF pair counts once, giving two line ends, not four.
    EXPECT_EQ(source::normaliseText("a\rb\r\rc"), "a\nb\n\nc");
    EXPECT_EQ(source::normaliseText("a\r\n\r\nb"), "a\n\nb");
    EXPECT_EQ(source::normaliseText("x\xEF\xBB\xBF"), "x\xEF\xBB\xBF");  // only at the start
}

TEST(SourceMessages, QuotedTextIsShortAndPrintable) {
    EXPECT_EQ(source::quote("abc"), "'abc'");
    EXPECT_EQ(source::quote(std::string(100, 'x')), "'" + std::string(60, 'x') + "...'");
    // The length 6 is given because the text holds a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(source::quote(std::string("a\0b\tc\x7F", 6)), "'a\\x00b\\x09c\\x7F'");
    EXPECT_EQ(source::quote("Gr\xC3\xBC\xC3\x9F" "e"), "'Gr\xC3\xBC\xC3\x9F" "e'");  // UTF-8 kept
    // C0 AF is an overlong form of '/', which UTF-8 forbids, and FF occurs in no UTF-8 text, so
    // each byte is escaped by itself.
    EXPECT_EQ(source::quote("\xC0\xAF\xFF"), "'\\xC0\\xAF\\xFF'");                // broken UTF-8 escaped
    // A message: every long run that is not a path is cut, control bytes escaped.
    const std::string path = "/a/very/long/folder/name/that/goes/on/and/on/for/more/than/sixty/characters.txt";
    // The path is longer than 60 characters and still kept whole, while the run of 1000 is cut to
    // 60. The control byte belongs to that same run, so it goes with the cut part.
    EXPECT_EQ(source::printable(path + ":3: unknown command " + std::string(1000, 'z') + "\x01"),
              path + ":3: unknown command " + std::string(60, 'z') + "...");
    EXPECT_EQ(source::printable("bad\nline\x1B"), "bad\\nline\\x1B");
}

namespace fs = std::filesystem;

// A folder of its own for each test of the outputs.
std::string outputFolder(const char* name) {
    const std::string dir = ::testing::TempDir() + "qv_source_" + name;
    // Files left by an earlier run would upset the tests that count the folder's entries.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Gives an empty string for a file that cannot be opened, so a missing output shows up as a failed
// comparison.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts hidden names as well, so a temporary file is noticed whatever it is called; subfolders
// count as one entry and are not entered.
int entries(const std::string& dir) {
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(SourceOutputs, AFileLandsWholeUnderItsNameOrNotAtAll) {
    const std::string dir = outputFolder("whole");
    const std::string path = dir + "/out.txt";
    source::Problems problems;
    {
        // The inner scope is the point: the destructor of an output that was not committed has to
        // remove the temporary file.
        source::OutputFile out;
        ASSERT_TRUE(out.open(path, problems)) << problems.text();
        out.write("half");
        EXPECT_FALSE(fs::exists(path));  // nothing under the name while it is written
        EXPECT_EQ(entries(dir), 1);      // the temporary file beside it
    }                                    // never committed: discarded
    EXPECT_EQ(entries(dir), 0);
    std::ofstream(path) << "old";
    // The mode is set on the old file so that the check after the commit can show that the
    // replacement takes it over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    source::OutputFile out;
    ASSERT_TRUE(out.open(path, problems)) << problems.text();
    out.write("header....body");
    // Overwrites six bytes at offset 0 and leaves the rest, as for a header whose contents are
    // known after the body is written.
    ASSERT_TRUE(out.writeAt(0, "HEADER", 6));
    EXPECT_EQ(contents(path), "old");
    ASSERT_TRUE(out.commit(problems)) << problems.text();
    EXPECT_EQ(contents(path), "HEADER....body");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir), 1);
    fs::remove_all(dir);
}

TEST(SourceOutputs, ThroughASymlinkTheTargetIsReplacedAndTheLinkKept) {
    const std::string dir = outputFolder("link");
    fs::create_directories(dir + "/real");
    std::ofstream(dir + "/real/target.txt") << "old";
    // The target is relative to the link's folder, not to the working directory. Replacing the
    // name link.txt itself would turn the link into a plain file and leave the target old.
    fs::create_symlink("real/target.txt", dir + "/link.txt");
    source::Problems problems;
    ASSERT_TRUE(source::writeFile(dir + "/link.txt", "new", problems)) << problems.text();
    EXPECT_TRUE(fs::is_symlink(dir + "/link.txt"));
    EXPECT_EQ(contents(dir + "/real/target.txt"), "new");
    fs::remove_all(dir);
}

TEST(SourceOutputs, AnInputOrAnotherOutputIsNeverWrittenOver) {
    const std::string dir = outputFolder("same");
    std::ofstream(dir + "/in.txt") << "input";
    fs::create_symlink("in.txt", dir + "/alias.txt");
    // A hard link is an equal name for the same file, with nothing to resolve, so comparing
    // resolved paths would not recognise it as the input.
    fs::create_hard_link(dir + "/in.txt", dir + "/hard.txt");
    std::string bytes;
    source::Problems problems;
    // This read is what makes in.txt an input; without it the writes below would have no reason to
    // be refused.
    ASSERT_TRUE(source::readFile(dir + "/in.txt", 100, bytes, problems)) << problems.text();
    for (const char* name : {"/in.txt", "/alias.txt", "/hard.txt"}) {
        EXPECT_FALSE(source::writeFile(dir + name, "output", problems)) << name;
        EXPECT_EQ(problems.back().text(), dir + name + ": not written: it is the input " + dir + "/in.txt");
    }
    EXPECT_EQ(contents(dir + "/in.txt"), "input");
    source::OutputFile a, b;
    ASSERT_TRUE(a.open(dir + "/out.txt", problems)) << problems.text();
    // Refused although out.txt does not exist yet: the claim dates from when a was opened, not
    // from its commit.
    EXPECT_FALSE(b.open(dir + "/out.txt", problems));
    EXPECT_EQ(problems.back().text(), dir + "/out.txt: not written: it is the output " + dir + "/out.txt as well");
    ASSERT_TRUE(a.commit(problems)) << problems.text();
    EXPECT_TRUE(b.open(dir + "/out.txt", problems)) << problems.text();  // a finished output may be written again
    fs::remove_all(dir);
}

TEST(SourceOutputs, DevicesAndFifosAreWrittenInPlaceAndNeverWaitedOn) {
    const std::string dir = outputFolder("special");
    source::Problems problems;
    // Opening /dev/full works and writing to it fails, so this covers an error that appears after
    // a successful open.
    EXPECT_FALSE(source::writeFile("/dev/full", "x", problems));
    EXPECT_EQ(problems.back().text(), "/dev/full: cannot write (No space left on device)");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));  // a device is never replaced
    EXPECT_TRUE(source::writeFile("/dev/null", "x", problems)) << problems.text();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(source::writeFile(fifo, "x", problems));  // nothing reads it: refused at once
    EXPECT_EQ(problems.back().text(), fifo + ": cannot write (a FIFO that nothing reads)");
    // Without O_NONBLOCK this open would wait for a writer, and the writer is this same thread
    // further down.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The seven bytes wait in the pipe's buffer until the read below, so no second process is
    // needed.
    EXPECT_TRUE(source::writeFile(fifo, "through", problems)) << problems.text();
    // Zeroed and larger than the text, so what is read ends in a zero byte and can be compared as
    // a string.
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "through");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(source::writeFile(dir, "x", problems));
    EXPECT_EQ(problems.back().text(), dir + ": cannot write (Is a directory)");
    EXPECT_FALSE(source::writeFile(dir + "/no/such/folder.txt", "x", problems));
    EXPECT_EQ(problems.back().text(), dir + "/no/such/folder.txt: cannot write (No such file or directory)");
    fs::remove_all(dir);
}

// The outcome of a child process that runs body.
template <class Body>
int inChild(Body body, int& signal) {
    // The body runs in the child, where a deadly signal does no harm to the test program. A child
    // that exits gives its status with signal 0; one ended by SIGTERM gives -1 with signal 15.
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        // Standard error is silenced, as these children are expected to fail.
        dup2(null, 2);
        body();
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
        // could otherwise print test output twice.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SourceOutputs, AnEndingSignalLeavesNothingBehind) {
    const std::string dir = outputFolder("signal");
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        int got = 0;
        inChild(
            [&] {
                source::OutputFile out;
                source::Problems problems;
                // Status 9 means the file could not be opened and 8 that the signal did not end
                // the process. Both leave got at 0, so the comparison with sig fails.
                if (!out.open(dir + "/out.wav", problems)) _exit(9);
                out.write("RIFF");
                raise(sig);
                _exit(8);
            },
            got);
        // The child must die of the signal itself, not exit with a status, so that whoever started
        // it can tell. No destructor runs on that path, so the temporary file has to be removed by
        // the signal's handling.
        EXPECT_EQ(got, sig);
        EXPECT_EQ(entries(dir), 0) << "after signal " << sig;
    }
    fs::remove_all(dir);
}

TEST(SourceFaults, OnlyAFaultInsideTheLibraryIsClaimed) {
    if (source::sanitizerBuild()) GTEST_SKIP() << "the sanitizer reports faults in this build";
    auto fault = [] {
        // volatile keeps the compiler from dropping the write, which has no other effect.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    };
    int signal = 0;
    // Inside a library call: the message and the named status.
    EXPECT_EQ(inChild(
                  [&] {
                      source::reportLibraryFaults("tool", "x.xm", "the library failed");
                      // The mark lasts as long as this object lives; the fault below happens
                      // within its scope and is therefore claimed.
                      source::LibraryCall inside;
                      fault();
                  },
                  signal),
              source::kLibraryFaultStatus);
    EXPECT_EQ(signal, 0);
    // Outside one, or sent from outside: the signal's own effect.
    inChild(
        [&] {
            source::reportLibraryFaults("tool", "x.xm", "the library failed");
            // The handler is installed but no LibraryCall exists, so the process must die of
            // SIGSEGV as if nothing had been set up.
            fault();
        },
        signal);
    EXPECT_EQ(signal, SIGSEGV);
    inChild(
        [&] {
            source::reportLibraryFaults("tool", "x.xm", "the library failed");
            source::LibraryCall inside;
            // A LibraryCall is alive here, but the signal comes from kill and not from a failing
            // instruction, so it must not be blamed on the library.
            kill(getpid(), SIGFPE);
        },
        signal);
    EXPECT_EQ(signal, SIGFPE);
}

}  // namespace

// The embedding source, compiled and run: each table entry holds its file's
// bytes and size, whatever characters the files' paths hold.
TEST(SourceEmbedding, TheTableHoldsEachFilesBytes) {
    const std::string dir = outputFolder("embed") + "/odd \"name\" \\ here";
    fs::create_directories(dir);
    // The first blob has its length given because it starts with a zero byte; the second is 5003
    // bytes long.
    const std::vector<std::string> blobs = {std::string("\x00\x01\xFF", 3), std::string(5000, 'q') + "end"};
    std::vector<std::string> files;
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        files.push_back(dir + "/blob" + std::to_string(i) + ".bin");
        std::ofstream(files.back(), std::ios::binary) << blobs[i];
        sizes.push_back(blobs[i].size());
    }
    // Five entries are asked for and two files given. They land in entries 1 and 2, while 0, 3 and
    // 4 stay empty, as the expected output below spells out.
    std::ofstream(dir + "/table.cpp")
        << source::embeddedTableSource("// a test table", "moduleImages", 5, "testImage", files, sizes);
    // Prints each entry as its size, a colon and its bytes in hex: the first blob becomes
    // "3:0001ff".
    std::ofstream(dir + "/main.cpp") << "#include <cstdio>\n#include \"assets/assets.h\"\n"
                                        "int main() {\n"
                                        "    for (const EmbeddedBlob& b : moduleImages) {\n"
                                        "        std::printf(\"%zu:\", b.size);\n"
                                        "        for (std::size_t i = 0; i < b.size; ++i) std::printf(\"%02x\", b.data[i]);\n"
                                        "        std::printf(\"\\n\");\n"
                                        "    }\n"
                                        "}\n";
    // Inside single quotes the shell takes the double quotes and the backslash of the folder's
    // name literally.
    const std::string quoted = "'" + dir + "'";
    const std::string build = std::string(QV_CXX) + " -std=c++20 -I" + QV_SOURCE_DIR + " " + quoted + "/table.cpp " +
                              quoted + "/main.cpp -o " + quoted + "/table && " + quoted + "/table > " + quoted + "/out.txt";
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    std::string expected = "0:\n";
    for (const std::string& c : blobs) {
        expected += std::to_string(c.size()) + ":";
        // The bytes must be unsigned: a negative char passed to %02x would be widened and print
        // more than two digits.
        for (unsigned char b : source::bytes(c)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", b);
            expected += hex;
        }
        expected += "\n";
    }
    expected += "0:\n0:\n";
    EXPECT_EQ(contents(dir + "/out.txt"), expected);
    // dir is the oddly named subfolder, so the parent is obtained by calling outputFolder again,
    // which empties and remakes it before it is removed.
    fs::remove_all(outputFolder("embed"));
}
