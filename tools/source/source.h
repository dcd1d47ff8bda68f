// The one way in and out of the tools: numbers that are a whole token within
// a named range, inputs that are checked before they are read, "key = value"
// sources, outputs that are whole or absent, and faults of a library
// reported with the input's name. Every problem is a located message,
// "file:line: reason", added to the run's list of problems: a call that can
// fail returns false and adds what went wrong, a reader goes on to find
// every problem it can, and the tool prints the list and fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace source {

// A source file at most this long is read; anything longer is not a
// hand-written source.
constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;

// --- Where a problem is --------------------------------------------------
struct Where {
    std::string file;
    int line = 0;  // 1-based; 0 = the file as a whole
    std::string text() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
};

// One problem of an input: where it is and what is wrong with it.
struct Problem {
    std::string file;
    int line = 0;  // 1-based; 0 = the file as a whole
    std::string message;
    Where where() const { return {file, line}; }
    std::string text() const { return where().text() + ": " + message; }
};

// The problems of a run, in the order found.
class Problems : public std::vector<Problem> {
public:
    // Adds one; false, for `return problems.add(...)` in a call that fails.
    bool add(const Where& where, std::string message) {
        push_back({where.file, where.line, std::move(message)});
        return false;
    }
    // Every problem's text, one a line.
    std::string text() const {
        std::string out;
        for (const Problem& p : *this) out += (out.empty() ? "" : "\n") + p.text();
        return out;
    }
};

// Prints every problem on standard error as "tool: file:line: message",
// made printable.
void report(const std::string& tool, const Problems& problems);

// --- Numbers: the whole token or nothing ---------------------------------
// A decimal integer with an optional sign, within [min, max].
bool parseInt(std::string_view token, long long min, long long max, long long& value);
// An unsigned integer, decimal or 0x-prefixed hexadecimal, at most max.
bool parseUnsigned(std::string_view token, unsigned long long max, unsigned long long& value);
// An unsigned integer in a given base (2..36) with no prefix, at most max.
bool parseUnsignedBase(std::string_view token, int base, unsigned long long max, unsigned long long& value);
// A finite decimal number within [min, max].
bool parseReal(std::string_view token, double min, double max, double& value);

// The same, adding "FIELD: 'TOKEN' is not ... MIN..MAX" at where.
bool readInt(std::string_view token, long long min, long long max, const Where& where, std::string_view field,
             long long& value, Problems& problems);
bool readReal(std::string_view token, double min, double max, const Where& where, std::string_view field,
              double& value, Problems& problems);

// --- Inputs ----------------------------------------------------------------
// The whole of a regular file of at most maxBytes. The file is opened
// without waiting (a FIFO or a device is refused, never read from) and
// remembered as an input of this run, so that no output is written over it.
// False with "path: reason" for a missing or unreadable file (the system's
// reason), anything that is not a regular file, or one that is too long.
bool readFile(const std::string& path, std::size_t maxBytes, std::string& bytes, Problems& problems);
// A hand-written source as text: the file, with a UTF-8 byte-order mark
// dropped and CRLF and CR line ends turned into LF, as every editor's files
// are read the same way.
bool readText(const std::string& path, std::string& text, Problems& problems);
// The same for text already in memory.
std::string normaliseText(std::string_view text);

// --- Outputs ---------------------------------------------------------------
// An output written piece by piece that is whole or absent. A regular file
// (or a new one) is written to a unique temporary file in its folder (the
// folder of a symlink's target) and renamed into place by commit(); a run
// that fails, or ends on SIGINT, SIGTERM or SIGHUP, leaves nothing under the
// output's name. Anything else is written in place: a device, a FIFO that
// has a reader (one without is refused, not waited on), "-" for standard
// output. An output that is the same file as an input read through
// readFile, or as another output, is refused before anything is written.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();                                       // not committed: discarded
    bool open(const std::string& path, Problems& problems);
    bool write(const void* data, std::size_t count);    // false once anything failed
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Overwrites bytes already written (a header whose sizes are known at the
    // end); only where seekable().
    bool writeAt(std::uint64_t offset, const void* data, std::size_t count);
    bool seekable() const { return temporary_; }
    // Everything flushed and closed, checked, then renamed into place.
    bool commit(Problems& problems);
    // Flushed and closed, checked, but not yet renamed (see commitAll).
    bool finish(Problems& problems);
    // The temporary file removed; nothing lands.
    void discard();
    const std::string& path() const { return path_; }

private:
    bool flush();
    int fd_ = -1;
    std::string path_;      // as given
    std::string target_;    // where it lands: path_ with its symlinks followed
    std::string temp_;      // the temporary file, while there is one
    int slot_ = -1;         // its place in the list the signal handler removes
    bool temporary_ = false;
    bool finished_ = false;
    int errno_ = 0;
    std::string buffer_;
};

// Finishes every output, then renames them all into place; when any of them
// fails, none lands.
bool commitAll(const std::vector<OutputFile*>& outputs, Problems& problems);

// Writes bytes to path as one OutputFile; false with "path: cannot write
// (reason)" when it does not land.
bool writeFile(const std::string& path, std::string_view bytes, Problems& problems);

// From here on standard output is flushed and checked when the program
// exits: when it did not all land (a full disk, a closed pipe) the program
// ends with "tool: standard output: cannot write (reason)" and status 1.
void checkStandardOutputAtExit(const std::string& tool);
// The same check at once, for a program that ends with _exit: false (after
// the message) when standard output did not all land.
bool standardOutputWritten();

// --- Faults inside a library ---------------------------------------------------
// The exit status of a tool whose player library failed on an input.
constexpr int kLibraryFaultStatus = 3;
// From here on a fault the processor raises (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) while a LibraryCall is open ends the process with "tool: file:
// what (the fault)" and status kLibraryFaultStatus. Signals sent from
// outside, and faults elsewhere, keep their usual effect. Sanitizer builds
// leave the faults to the sanitizer, whose report says more.
void reportLibraryFaults(const std::string& tool, const std::string& file, const std::string& what);
// Open while the library runs: RAII around each call into it.
class LibraryCall {
public:
    LibraryCall();
    ~LibraryCall();
    LibraryCall(const LibraryCall&) = delete;
    LibraryCall& operator=(const LibraryCall&) = delete;
};
// Whether this build leaves faults to a sanitizer.
bool sanitizerBuild();

// --- key = value sources ---------------------------------------------------
// Lines of "key = value"; blank lines and lines whose first non-blank
// character is '#' are skipped; spaces and tabs around keys and values are
// dropped, and a value is otherwise taken as written. With blank separation
// a line is "key value..." and '#' starts a comment anywhere. Each key
// appears once.
struct Entry {
    std::string key, value;
    int line = 0;
};

class KeyValues {
public:
    std::string file;
    std::vector<Entry> entries;

    const Entry* find(std::string_view key) const;
    // The entry, or null with the problem "file: no KEY".
    const Entry* require(std::string_view key, Problems& problems) const;
    Where at(const Entry& e) const { return {file, e.line}; }
};

enum class Separator { Equals, Blank };

// Parses text; every malformed line and every repeated key is a problem.
// False when there is any.
bool parseKeyValues(const std::string& file, std::string_view text, Separator separator, KeyValues& out,
                    Problems& problems);
// Reads and parses a file.
bool readKeyValues(const std::string& path, Separator separator, KeyValues& out, Problems& problems);

// --- Text helpers ------------------------------------------------------------
std::string_view trim(std::string_view s);            // without spaces, tabs, CR around
// The bytes of a text, for reading them as numbers 0..255.
inline std::span<const unsigned char> bytes(std::string_view s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}
std::vector<std::string> words(std::string_view s);  // split at spaces and tabs
// Text from an input as a message quotes it: in single quotes, at most 60
// characters (then "..."), control bytes and broken UTF-8 escaped as \xNN.
std::string quote(std::string_view text);
// A message made fit to print: control bytes and broken UTF-8 escaped, and
// any run of more than 60 characters without a blank (other than a path)
// shortened.
std::string printable(std::string_view message);

}  // namespace source
