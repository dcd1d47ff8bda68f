#include "tools/source/source.h"

#include <cctype>
#include <cstdlib>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

namespace source {

namespace {
std::string quoted(std::string_view token) { return "'" + std::string(token) + "'"; }
std::string systemError(int err) { return err != 0 ? std::strerror(err) : "write failed"; }
}  // namespace

bool parseInt(std::string_view token, long long min, long long max, long long& value) {
    // An optional sign, then digits: a '+' is dropped, a second sign refused.
    if (!token.empty() && token[0] == '+') {
        token.remove_prefix(1);
        if (!token.empty() && (token[0] == '+' || token[0] == '-')) return false;
    }
    if (token.empty()) return false;
    long long v = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v, 10);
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
    if (token.empty()) return false;
    double v = 0;
#if defined(__EMSCRIPTEN__)
    // Emscripten's C++ library has no from_chars for reals: strtod on the
    // characters from_chars would take (no spaces, hex, inf or nan).
    if (token.size() > 64 || token.find_first_not_of("0123456789+-.eE") != std::string_view::npos ||
        !(std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' || token[0] == '.'))
        return false;
    char text[65];
    token.copy(text, token.size());
    text[token.size()] = '\0';
    char* stop = nullptr;
    v = std::strtod(text, &stop);
    if (stop != text + token.size() || !std::isfinite(v) || v < min || v > max) return false;
#else
    const auto [end, ec] =
        std::from_chars(token.data(), token.data() + token.size(), v, std::chars_format::fixed | std::chars_format::scientific);
    if (ec != std::errc{} || end != token.data() + token.size() || !std::isfinite(v) || v < min || v > max) return false;
#endif
    value = v;
    return true;
}

long long readInt(std::string_view token, long long min, long long max, const Where& where, std::string_view field) {
    long long v = 0;
    if (!parseInt(token, min, max, v))
        fail(where, std::string(field) + ": " + quoted(token) + " is not a whole number " + std::to_string(min) +
                        ".." + std::to_string(max));
    return v;
}

double readReal(std::string_view token, double min, double max, const Where& where, std::string_view field) {
    double v = 0;
    if (!parseReal(token, min, max, v)) {
        char range[64];
        std::snprintf(range, sizeof range, "%g..%g", min, max);
        fail(where, std::string(field) + ": " + quoted(token) + " is not a number " + range);
    }
    return v;
}

bool readFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error = path + ": cannot read (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        error = path + ": not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        std::fclose(f);
        error = path + ": " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                " this input may have";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    // One byte more than stat said means the file grew while being read.
    const bool more = std::fgetc(f) != EOF;
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad || got != bytes.size() || more) {
        error = path + ": cannot read (" + (bad ? "read error" : "the file changed while being read") + ")";
        return false;
    }
    return true;
}

std::string readFile(const std::string& path, std::size_t maxBytes) {
    std::string bytes, error;
    if (!readFile(path, maxBytes, bytes, error)) throw std::runtime_error(error);
    return bytes;
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
        if (regular_) std::remove(path_.c_str());
    }
}

bool OutputFile::open(const std::string& path, std::string& error) {
    path_ = path;
    errno_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error = path + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    // Only a file of our own is removed when it did not all land; a device
    // or a pipe is left alone.
    struct stat st {};
    regular_ = fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
    return true;
}

bool OutputFile::write(const void* data, std::size_t count) {
    if (file_ == nullptr || errno_ != 0) return false;
    if (count > 0 && std::fwrite(data, 1, count, file_) != count) {
        errno_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool OutputFile::close(std::string& error) {
    if (file_ == nullptr) {
        error = path_ + ": cannot write (not open)";
        return false;
    }
    errno = 0;
    if (errno_ == 0 && std::fflush(file_) != 0) errno_ = errno != 0 ? errno : EIO;
    if (errno_ == 0 && std::ferror(file_) != 0) errno_ = EIO;
    errno = 0;
    if (std::fclose(file_) != 0 && errno_ == 0) errno_ = errno != 0 ? errno : EIO;
    file_ = nullptr;
    if (errno_ != 0) {
        error = path_ + ": cannot write (" + systemError(errno_) + ")";
        if (regular_) std::remove(path_.c_str());
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile out;
    if (!out.open(path, error)) return false;
    out.write(bytes.data(), bytes.size());
    return out.close(error);
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::string error;
    if (!writeFile(path, bytes, error)) throw std::runtime_error(error);
}

namespace {
char faultMessage[1024];
std::size_t faultMessageLength = 0;

extern "C" void onArithmeticFault(int) {
    // Only what is safe in a signal handler: one write, then out.
    if (::write(2, faultMessage, faultMessageLength) < 0) {
    }
    _exit(1);
}
}  // namespace

void reportArithmeticFaults(const std::string& tool, const std::string& file, const std::string& what) {
    const std::string text = tool + ": " + file + ": " + what + " (arithmetic fault)\n";
    faultMessageLength = std::min(text.size(), sizeof faultMessage);
    std::memcpy(faultMessage, text.data(), faultMessageLength);
    struct sigaction action {};
    action.sa_handler = onArithmeticFault;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
}

const Entry* KeyValues::find(std::string_view key) const {
    for (const Entry& e : entries)
        if (e.key == key) return &e;
    return nullptr;
}

const Entry& KeyValues::require(std::string_view key) const {
    const Entry* e = find(key);
    if (e == nullptr) fail({file, 0}, "no " + std::string(key));
    return *e;
}

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

KeyValues parseKeyValues(const std::string& file, std::string_view text, Separator separator,
                         std::vector<LineProblem>& problems) {
    KeyValues out;
    out.file = file;
    std::set<std::string, std::less<>> seen;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (separator == Separator::Blank) line = line.substr(0, line.find('#'));
        line = trim(line);
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::string_view key, value;
        if (separator == Separator::Equals) {
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos) {
                problems.push_back({lineNo, "expected key = value"});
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
        if (key.empty()) {
            problems.push_back({lineNo, "a line needs a key before its value"});
            continue;
        }
        if (!seen.insert(std::string(key)).second) {
            problems.push_back({lineNo, "'" + std::string(key) + "' is given twice"});
            continue;
        }
        out.entries.push_back({std::string(key), std::string(value), lineNo});
    }
    return out;
}

KeyValues readKeyValues(const std::string& path, Separator separator) {
    std::string text, error;
    if (!readFile(path, kMaxSourceBytes, text, error)) throw std::runtime_error(error);
    std::vector<LineProblem> problems;
    KeyValues kv = parseKeyValues(path, text, separator, problems);
    if (!problems.empty()) fail({path, problems[0].line}, problems[0].message);
    return kv;
}

std::string embeddingSource(const std::string& generatedBy, const std::string& header,
                            const std::vector<EmbeddedFile>& files) {
    std::string out = "// Generated by " + generatedBy + ". Do not edit.\n#include \"" + header + "\"\n\n";
    out += "#if defined(__wasm__)\n__asm__(\n";
    for (const EmbeddedFile& f : files) {
        const std::string& s = f.symbol;
        out += "    \".section .rodata." + s + ",\\\"\\\",@\\n\"\n    \".globl " + s + "\\n\"\n    \".type " + s +
               ",@object\\n\"\n    \".p2align 4\\n\"\n    \"" + s + ":\\n\"\n    \".incbin \\\"" + f.file +
               "\\\"\\n\"\n    \".size " + s + ", " + std::to_string(f.size) + "\\n\"\n";
    }
    out += "    );\n#else\n__asm__(\n    \".section .rodata\\n\"\n";
    for (const EmbeddedFile& f : files) {
        const std::string& s = f.symbol;
        out += "    \".balign 16\\n\"\n    \".globl " + s + "\\n\"\n    \".type " + s + ", @object\\n\"\n    \".size " + s +
               ", " + std::to_string(f.size) + "\\n\"\n    \"" + s + ":\\n\"\n    \".incbin \\\"" + f.file + "\\\"\\n\"\n";
    }
    out += "    \".previous\\n\");\n#endif\n";
    return out;
}

}  // namespace source
