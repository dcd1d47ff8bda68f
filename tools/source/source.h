// Reading the human-edited sources of the tools: numbers that are a whole
// token within a named range, files that are checked before they are read,
// "key = value" sources, and output that is reported written only once it
// is on disk. Every problem is a located message: "file:line: reason".
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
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

// A problem in an input: what() is "file:line: message".
class Error : public std::runtime_error {
public:
    Error(const Where& where, const std::string& message) : std::runtime_error(where.text() + ": " + message) {}
};
[[noreturn]] inline void fail(const Where& where, const std::string& message) { throw Error(where, message); }

// --- Numbers: the whole token or nothing ---------------------------------
// A decimal integer with an optional sign, within [min, max].
bool parseInt(std::string_view token, long long min, long long max, long long& value);
// An unsigned integer, decimal or 0x-prefixed hexadecimal, at most max.
bool parseUnsigned(std::string_view token, unsigned long long max, unsigned long long& value);
// An unsigned integer in a given base (2..36) with no prefix, at most max.
bool parseUnsignedBase(std::string_view token, int base, unsigned long long max, unsigned long long& value);
// A finite decimal number within [min, max].
bool parseReal(std::string_view token, double min, double max, double& value);

// The same, failing with "FIELD: 'TOKEN' is not ... MIN..MAX" at where.
long long readInt(std::string_view token, long long min, long long max, const Where& where, std::string_view field);
double readReal(std::string_view token, double min, double max, const Where& where, std::string_view field);

// --- Files -----------------------------------------------------------------
// The whole of a regular file of at most maxBytes; false with a message
// (naming the path) for a missing file, a directory, a device, or one that
// is too long.
bool readFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);
// The same, throwing Error.
std::string readFile(const std::string& path, std::size_t maxBytes = kMaxSourceBytes);

// Writes bytes to path, checking every write, the flush and the close;
// false with a message naming the path when any of them fails.
bool writeFile(const std::string& path, std::string_view bytes, std::string& error);
// The same, throwing Error.
void writeFile(const std::string& path, std::string_view bytes);

// An output file written piece by piece; close() tells whether all of it
// landed. A regular file that did not all land (or was never closed) is
// removed, so that no half-written output is taken for a whole one.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();
    bool open(const std::string& path, std::string& error);
    bool write(const void* data, std::size_t count);   // false once anything failed
    bool close(std::string& error);                    // flush and close, checked
private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int errno_ = 0;
    bool regular_ = false;
};

// --- Binary files compiled in -------------------------------------------------
// The text of a C++ source that places each file, as it is, in read-only
// data under its symbol (to be declared `extern const std::uint8_t
// symbol[size]` in a header, which the source includes): the assembler reads
// the files, so the compile stays instant whatever their size. ELF targets
// take one read-only section; WebAssembly wants a data section per symbol.
struct EmbeddedFile {
    std::string symbol;
    std::string file;  // the path the assembler reads
    std::size_t size;
};
std::string embeddingSource(const std::string& generatedBy, const std::string& header,
                            const std::vector<EmbeddedFile>& files);

// --- Faults in a library ------------------------------------------------------
// From here on an arithmetic fault (SIGFPE), as a library can raise on a
// crafted input, ends the process with "tool: file: what failed on it" and
// status 1 instead of a bare signal.
void reportArithmeticFaults(const std::string& tool, const std::string& file, const std::string& what);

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
    // The entry, or an Error "file: no KEY".
    const Entry& require(std::string_view key) const;
    Where at(const Entry& e) const { return {file, e.line}; }
};

enum class Separator { Equals, Blank };

struct LineProblem {
    int line;
    std::string message;
};
// Parses text; every malformed line and every repeated key is a problem.
KeyValues parseKeyValues(const std::string& file, std::string_view text, Separator separator,
                         std::vector<LineProblem>& problems);
// Reads and parses a file, throwing Error at the first problem.
KeyValues readKeyValues(const std::string& path, Separator separator = Separator::Equals);

// --- Text helpers ------------------------------------------------------------
std::string_view trim(std::string_view s);            // without spaces, tabs, CR around
std::vector<std::string> words(std::string_view s);  // split at spaces and tabs

}  // namespace source
