/*
 * Turns files and tokens into checked values and collects what is wrong with them as a list of
 * problems. File input runs in one chain: readKeyValues calls readText, which calls readFile and
 * then normaliseText, and the resulting text goes to parseKeyValues. The parse functions only
 * answer true or false, while readInt and readReal wrap them and add a located message. The one
 * state kept between calls is the list of inputs that readFile extends and inputsRead shows. Text
 * from outside passes through the same escaping routine twice, first when quote puts it in a
 * message and again when report prints that message.
 */
#include "source/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace source {

namespace {

// The inputs this run has read.
std::vector<InputFile>& inputList() {
    // Built on first use and shared by readFile and inputsRead. Callers hold a reference to the
    // live list, so a later readFile can move its elements.
    static std::vector<InputFile> list;
    return list;
}

// Called once S_ISREG has failed, so the last return covers only types not named above it.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}
}  // namespace

void report(const std::string& tool, const Problems& problems) {
    for (const Problem& p : problems) std::fprintf(stderr, "%s: %s\n", tool.c_str(), printable(p.text()).c_str());
}

bool parseInt(std::string_view token, long long min, long long max, long long& value) {
    // An optional sign, then digits: a '+' is dropped, a second sign refused.
    if (!token.empty() && token[0] == '+') {
        // from_chars takes a '-' but no '+', so the plus has to go first. Without the check that
        // follows, "+-5" would then be read as -5.
        token.remove_prefix(1);
        if (!token.empty() && (token[0] == '+' || token[0] == '-')) return false;
    }
    if (token.empty()) return false;
    long long v = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v, 10);
    // The end test refuses trailing characters such as "12x", and ec reports overflow of long long
    // before the range is looked at. On failure value keeps what it had.
    if (ec != std::errc{} || end != token.data() + token.size() || v < min || v > max) return false;
    value = v;
    return true;
}

bool parseUnsignedBase(std::string_view token, int base, unsigned long long max, unsigned long long& value) {
    if (token.empty() || token[0] == '-' || token[0] == '+') return false;
    unsigned long long v = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v, base);
    if (ec != std::errc{} || end != token.data() + token.size() || v > max) return false;
    value = v;
    return true;
}

bool parseUnsigned(std::string_view token, unsigned long long max, unsigned long long& value) {
    // "0x1F" passes "1F" on as base 16 and gives 31. A bare "0x" is too short for this branch and
    // fails as decimal at the 'x'. A leading zero alone does not mean octal: "010" is ten.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
        return parseUnsignedBase(token.substr(2), 16, max, value);
    return parseUnsignedBase(token, 10, max, value);
}

bool parseReal(std::string_view token, double min, double max, double& value) {
    // An optional sign, then digits: a '+' is dropped, a second sign refused.
    if (!token.empty() && token[0] == '+') {
        token.remove_prefix(1);
        if (!token.empty() && (token[0] == '+' || token[0] == '-')) return false;
    }
    // Decimal digits with an optional point and exponent, nothing else (no
    // spaces, hexadecimal, inf or nan), read by the C library's strtod: the
    // native tools and their WebAssembly builds must read the same value
    // from every token, and both libraries round a decimal correctly (the
    // WebAssembly build's C++ library has no from_chars for reals).
    const std::size_t mantissaEnd = std::min(token.find_first_of("eE"), token.size());
    // strtod by itself would skip leading blanks and accept "inf", "nan" and hexadecimal, so the
    // characters are checked first. The test of the first one also refuses "e5".
    if (token.empty() || token.find_first_not_of("0123456789+-.eE") != std::string_view::npos ||
        !(std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' || token[0] == '.'))
        return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string text(token);
    char* stop = nullptr;
    const double v = std::strtod(text.c_str(), &stop);
    // The stop test catches what the character check lets through, such as "1.2.3" or "-".
    // Overflow comes back as infinity and fails isfinite.
    if (stop != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    // A number too small for a double is refused, not read as 0 (the two
    // libraries disagree on errno there; the rule is the same for both).
    if (v == 0 && token.substr(0, mantissaEnd).find_first_of("123456789") != std::string_view::npos) return false;
    // "0e5" gets here as zero because its mantissa has no nonzero digit; "1e-999" does not,
    // because its mantissa has a 1.
    value = v;
    return true;
}

bool readInt(std::string_view token, long long min, long long max, const Where& where, std::string_view field,
             long long& value, Problems& problems) {
    if (parseInt(token, min, max, value)) return true;
    return problems.add(where, std::string(field) + ": " + quote(token) + " is not a whole number " +
                                   std::to_string(min) + ".." + std::to_string(max));
}

bool readReal(std::string_view token, double min, double max, const Where& where, std::string_view field,
              double& value, Problems& problems) {
    if (parseReal(token, min, max, value)) return true;
    // %g keeps six significant digits, so a limit of 1234567 is shown as 1.23457e+06; the
    // comparison in parseReal uses the exact value.
    char range[64];
    std::snprintf(range, sizeof range, "%g..%g", min, max);
    return problems.add(where, std::string(field) + ": " + quote(token) + " is not a number " + range);
}

const std::vector<InputFile>& inputsRead() { return inputList(); }

bool readFile(const std::string& path, std::size_t maxBytes, std::string& bytes, Problems& problems) {
    // Without waiting: a FIFO opens at once and is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return problems.add({path}, std::string("cannot read (") + std::strerror(errno) + ")");
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (fstat(fd, &st) != 0) {
        // Saved first, since close may change errno.
        const int err = errno;
        ::close(fd);
        return problems.add({path}, std::string("cannot read (") + std::strerror(err) + ")");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return problems.add({path}, "not a regular file (" + kindOf(st.st_mode) + ")");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return problems.add({path}, std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                                        " this input may have");
    }
    // Remembered before any byte is read, so a file whose read fails below is still listed. The
    // path is part of the comparison: one file reached by two paths gives two entries.
    const InputFile input{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), path};
    // A file read again (an issue reloaded) is remembered once.
    if (std::find(inputList().begin(), inputList().end(), input) == inputList().end()) inputList().push_back(input);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    int err = 0;
    // read may return fewer bytes than asked, so it is repeated until the buffer is full. An
    // interrupted call is retried; a return of 0 means the file shrank, which leaves err at 0 and
    // got short.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // One byte more than stat said means the file grew while being read.
    char extra = 0;
    const bool more = got == bytes.size() && err == 0 && ::read(fd, &extra, 1) > 0;
    ::close(fd);
    // On this failure bytes may hold part of the file, so callers must go by the result.
    if (err != 0 || got != bytes.size() || more)
        return problems.add({path}, std::string("cannot read (") +
                                        (err != 0 ? std::strerror(err) : "the file changed while being read") + ")");
    return true;
}

std::string normaliseText(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string out;
    out.reserve(text.size());
    // "a\r\nb\rc" becomes "a\nb\nc". The LF after a CR is skipped, or each CRLF would count as two
    // lines and shift the line numbers in messages.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

bool readText(const std::string& path, std::string& text, Problems& problems) {
    std::string bytes;
    if (!readFile(path, kMaxSourceBytes, bytes, problems)) return false;
    text = normaliseText(bytes);
    return true;
}


// The pointer is into entries and holds only while that vector is unchanged.
const Entry* KeyValues::find(std::string_view key) const {
    for (const Entry& e : entries)
        if (e.key == key) return &e;
    return nullptr;
}

const Entry* KeyValues::require(std::string_view key, Problems& problems) const {
    const Entry* e = find(key);
    if (e == nullptr) problems.add({file, 0}, "no " + std::string(key));
    return e;
}

// The result is a view into the caller's text, which must outlive it. A newline does not count as
// blank.
std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

namespace {
// The length of the UTF-8 sequence at text[i], or 0 when it is broken.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned c = byte(i);
    std::size_t n = 0;
    unsigned min = 0;
    // min is the smallest code point that needs this many bytes. Lead bytes 0xC0, 0xC1 and those
    // above 0xF4 cannot begin a valid sequence.
    if (c >= 0xC2 && c <= 0xDF) n = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, min = 0x10000;
    else return 0;
    if (i + n > text.size()) return 0;
    // The shift leaves the payload bits of the lead byte: 5, 4 or 3 for lengths 2, 3 and 4. E2 82
    // AC starts with 2, then becomes 0x82, then 0x20AC.
    unsigned code = c & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), values past the Unicode range
    // and surrogates.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

// Appends at most limit characters of text (all when limit is 0), escaped;
// true when it had to stop early.
bool appendEscaped(std::string& out, std::string_view text, std::size_t limit) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Tested only while text remains, so a text of exactly limit characters is not reported as
        // cut. A whole UTF-8 sequence or one \xNN escape counts as one character.
        if (limit != 0 && chars == limit) return true;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        ++chars;
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0;
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
        // Only the bad byte is passed over, so a valid character right after it is still
        // recognised.
        ++i;
    }
    return false;
}
}  // namespace

std::string quote(std::string_view text) {
    std::string out = "'";
    if (appendEscaped(out, text, 60)) out += "...";
    return out + "'";
}

std::string printable(std::string_view message) {
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        // Blanks are handled one at a time and runs between them whole. A tab or newline becomes a
        // visible two-character escape, which keeps a message on one line.
        const std::size_t end = std::min(message.find_first_of(" \t\n", i), message.size());
        if (end == i) {
            out += message[i] == '\t' ? "\\t" : message[i] == '\n' ? "\\n" : " ";
            ++i;
            continue;
        }
        // A path may be long; any other run that long is quoted input.
        const std::string_view run = message.substr(i, end - i);
        // quote() gives at most 60 characters, its quotes and "..." more.
        const std::size_t limit = run.find('/') != std::string_view::npos ? 4096 : run[0] == '\'' ? 65 : 60;
        // A backslash is plain ASCII here, so the escapes quote() wrote are not escaped again, but
        // each now counts as four characters toward the limit.
        if (appendEscaped(out, run, limit)) out += "...";
        i = end;
    }
    return out;
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        // Trailing blanks leave an empty run, which is not a word.
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

bool parseKeyValues(const std::string& file, std::string_view text, Separator separator, KeyValues& out,
                    Problems& problems) {
    // The list may already hold problems from earlier calls; comparing sizes at the end makes the
    // result depend on this text alone.
    const std::size_t before = problems.size();
    out = KeyValues{};
    out.file = file;
    std::set<std::string, std::less<>> seen;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        // A last line without a newline ends at the end of the text, and pos then moves past it
        // and stops the loop.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // With Equals a later '#' stays in the value: "a = b # c" gives "b # c".
        if (separator == Separator::Blank) line = line.substr(0, line.find('#'));
        line = trim(line);
        // Counted before blank and comment lines are skipped, so the number matches the file.
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::string_view key, value;
        if (separator == Separator::Equals) {
            // Splits at the first '=', so "a = b=c" gives the value "b=c".
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos) {
                problems.add({file, lineNo}, "expected key = value");
                continue;
            }
            key = trim(line.substr(0, eq));
            value = trim(line.substr(eq + 1));
        } else {
            std::size_t end = 0;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            key = line.substr(0, end);
            value = trim(line.substr(end));
        }
        // Reached by a line such as "= 5". With Blank the trimmed line starts with its key, so the
        // key is not empty there.
        if (key.empty()) {
            problems.add({file, lineNo}, "a line needs a key before its value");
            continue;
        }
        // The first entry stands and the repeat is not stored, so find has one match per key.
        if (!seen.insert(std::string(key)).second) {
            problems.add({file, lineNo}, "'" + std::string(key) + "' is given twice");
            continue;
        }
        out.entries.push_back({std::string(key), std::string(value), lineNo});
    }
    return problems.size() == before;
}

bool readKeyValues(const std::string& path, Separator separator, KeyValues& out, Problems& problems) {
    std::string text;
    // When reading fails, parsing is skipped and out is left as it was.
    return readText(path, text, problems) && parseKeyValues(path, text, separator, out, problems);
}

}  // namespace source
