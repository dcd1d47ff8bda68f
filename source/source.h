// The one way into the hand-written sources, for the generators, the tools
// and the program's issue loader alike: numbers that are a whole token
// within a named range, inputs that are checked before they are read,
// "key = value" sources and the text helpers their messages use. Every
// problem is a located message, "file:line: reason", added to the run's
// list of problems: a call that can fail returns false and adds what went
// wrong, a reader goes on to find every problem it can, and the caller
// prints the list and fails.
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

// A file readFile has read in this run: its identity, for the writers that
// refuse to write over an input (tools/source/source.h).
struct InputFile {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string path;
    bool operator==(const InputFile&) const = default;
};
const std::vector<InputFile>& inputsRead();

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
