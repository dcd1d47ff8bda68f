#include "tools/source/source.h"

#include <cctype>
#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstring>
#include <set>

namespace source {

namespace {
std::string quoted(std::string_view token) { return quote(token); }
std::string systemError(int err) { return err != 0 ? std::strerror(err) : "write failed"; }
}  // namespace

void report(const std::string& tool, const Problems& problems) {
    for (const Problem& p : problems) std::fprintf(stderr, "%s: %s\n", tool.c_str(), printable(p.text()).c_str());
}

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
    // Decimal digits with an optional point and exponent, nothing else (no
    // spaces, hexadecimal, inf or nan), read by the C library's strtod: the
    // native tools and their WebAssembly builds must read the same value
    // from every token, and both libraries round a decimal correctly (the
    // WebAssembly build's C++ library has no from_chars for reals).
    const std::size_t mantissaEnd = std::min(token.find_first_of("eE"), token.size());
    if (token.empty() || token.find_first_not_of("0123456789+-.eE") != std::string_view::npos ||
        !(std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' || token[0] == '.'))
        return false;
    const std::string text(token);
    char* stop = nullptr;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    // A number too small for a double is refused, not read as 0 (the two
    // libraries disagree on errno there; the rule is the same for both).
    if (v == 0 && token.substr(0, mantissaEnd).find_first_of("123456789") != std::string_view::npos) return false;
    value = v;
    return true;
}

bool readInt(std::string_view token, long long min, long long max, const Where& where, std::string_view field,
             long long& value, Problems& problems) {
    if (parseInt(token, min, max, value)) return true;
    return problems.add(where, std::string(field) + ": " + quoted(token) + " is not a whole number " +
                                   std::to_string(min) + ".." + std::to_string(max));
}

bool readReal(std::string_view token, double min, double max, const Where& where, std::string_view field,
              double& value, Problems& problems) {
    if (parseReal(token, min, max, value)) return true;
    char range[64];
    std::snprintf(range, sizeof range, "%g..%g", min, max);
    return problems.add(where, std::string(field) + ": " + quoted(token) + " is not a number " + range);
}

namespace {

// --- What this run reads and writes ---------------------------------------
struct FileId {
    dev_t device;
    ino_t inode;
    std::string path;
    std::string target;            // outputs: where it lands
    const void* owner = nullptr;   // outputs: the OutputFile writing it
};
std::vector<FileId>& inputs() {
    static std::vector<FileId> list;
    return list;
}
// The outputs being written (until committed or discarded).
std::vector<FileId>& outputs() {
    static std::vector<FileId> list;
    return list;
}
void forgetOutput(const void* owner) {
    std::erase_if(outputs(), [&](const FileId& f) { return f.owner == owner; });
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

bool writeAll(int fd, const char* data, std::size_t count, int& err) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        data += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// --- Temporary files the signal handler removes ----------------------------
constexpr int kTempSlots = 32;
char tempPaths[kTempSlots][4096];
volatile sig_atomic_t tempUsed[kTempSlots];

#if !defined(__EMSCRIPTEN__)
struct sigaction previousAction[3];
constexpr int kEndSignals[3] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onEndSignal(int sig) {
    for (int i = 0; i < kTempSlots; ++i)
        if (tempUsed[i]) unlink(tempPaths[i]);
    for (int k = 0; k < 3; ++k)
        if (kEndSignals[k] == sig) sigaction(sig, &previousAction[k], nullptr);
    raise(sig);
}

void installEndHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int k = 0; k < 3; ++k) {
        sigaction(kEndSignals[k], nullptr, &previousAction[k]);
        // A signal the caller ignores (nohup) stays ignored.
        if (previousAction[k].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        for (int sig : kEndSignals) sigaddset(&action.sa_mask, sig);
        sigaction(kEndSignals[k], &action, nullptr);
    }
}

// Signals held off while the list changes.
struct HoldEndSignals {
    sigset_t old;
    HoldEndSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kEndSignals) sigaddset(&set, sig);
        sigprocmask(SIG_BLOCK, &set, &old);
    }
    ~HoldEndSignals() { sigprocmask(SIG_SETMASK, &old, nullptr); }
};
#else
void installEndHandlers() {}
struct HoldEndSignals {
    HoldEndSignals() {}  // no signals to hold off
};
#endif

int rememberTemp(const std::string& path) {
    if (path.size() >= sizeof tempPaths[0]) return -1;
    installEndHandlers();
    HoldEndSignals hold;
    for (int i = 0; i < kTempSlots; ++i)
        if (!tempUsed[i]) {
            std::memcpy(tempPaths[i], path.c_str(), path.size() + 1);
            tempUsed[i] = 1;
            return i;
        }
    return -1;
}

void forgetTemp(int slot) {
    if (slot < 0) return;
    HoldEndSignals hold;
    tempUsed[slot] = 0;
}

// path with the symlinks of its last part followed: where a write lands.
bool followLinks(const std::string& path, std::string& target, Problems& problems) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char link[4096];
        const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) return problems.add({path}, std::string("cannot write (") + std::strerror(errno) + ")");
        link[n] = '\0';
        if (link[0] == '/') {
            target = link;
        } else {
            const std::size_t slash = target.rfind('/');
            target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
    }
    return problems.add({path}, std::string("cannot write (") + std::strerror(ELOOP) + ")");
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// True, with the problem "path: not written: it is the input NAME", when the
// file is one this run reads or already writes.
bool sameAsAnother(const std::string& path, const struct stat& st, Problems& problems) {
    // An input is still that file (its inode is not one reused since).
    auto stillThere = [](const FileId& f) {
        struct stat now {};
        return ::stat(f.path.c_str(), &now) == 0 && now.st_dev == f.device && now.st_ino == f.inode;
    };
    for (const FileId& f : inputs())
        if (f.device == st.st_dev && f.inode == st.st_ino && stillThere(f))
            return !problems.add({path}, "not written: it is the input " + f.path);
    for (const FileId& f : outputs())
        if (f.device == st.st_dev && f.inode == st.st_ino)
            return !problems.add({path}, "not written: it is the output " + f.path + " as well");
    return false;
}

}  // namespace

bool readFile(const std::string& path, std::size_t maxBytes, std::string& bytes, Problems& problems) {
    // Without waiting: a FIFO opens at once and is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return problems.add({path}, std::string("cannot read (") + std::strerror(errno) + ")");
    struct stat st {};
    if (fstat(fd, &st) != 0) {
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
    inputs().push_back({st.st_dev, st.st_ino, path, {}, nullptr});
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    int err = 0;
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
    if (err != 0 || got != bytes.size() || more)
        return problems.add({path}, std::string("cannot read (") +
                                        (err != 0 ? std::strerror(err) : "the file changed while being read") + ")");
    return true;
}

std::string normaliseText(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string out;
    out.reserve(text.size());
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

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, Problems& problems) {
    discard();
    path_ = path;
    errno_ = 0;
    finished_ = false;
    temporary_ = false;
    buffer_.clear();
    auto cannot = [&](int err) { return problems.add({path}, std::string("cannot write (") + std::strerror(err) + ")"); };
#if !defined(__EMSCRIPTEN__)
    // A closed pipe or a file past `ulimit -f` is a failed write, reported,
    // rather than a signal that ends the run without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (path == "-") {
        fd_ = ::dup(1);
        if (fd_ < 0) return cannot(errno);
        return true;
    }
    if (!followLinks(path, target_, problems)) return false;
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && sameAsAnother(path, st, problems)) return false;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return cannot(EISDIR);
        // A FIFO without a reader would block the open: refused instead.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            if (errno == ENXIO && S_ISFIFO(st.st_mode))
                return problems.add({path}, "cannot write (a FIFO that nothing reads)");
            return cannot(errno);
        }
        const int flags = fcntl(fd_, F_GETFL);
        if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
        outputs().push_back({st.st_dev, st.st_ino, path, target_, this});
        return true;
    }
    // A regular file: a temporary one beside it, renamed over it at the end
    // (not over a file we could not have written).
    if (exists && ::access(target_.c_str(), W_OK) != 0) return cannot(errno);
    for (const FileId& f : outputs())
        if (f.target == target_) return problems.add({path}, "not written: it is the output " + f.path + " as well");
    const std::size_t slash = target_.rfind('/');
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string temp = folderOf(target_) + "/." + name + ".XXXXXX";
    fd_ = ::mkstemp(temp.data());
    if (fd_ < 0) return cannot(errno);
    temp_ = temp;
    slot_ = rememberTemp(temp_);
    temporary_ = true;
    // The mode the file has, or the one a new file gets.
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd_, mode);
    if (exists) outputs().push_back({st.st_dev, st.st_ino, path, target_, this});
    else outputs().push_back({0, 0, path, target_, this});
    return true;
}

bool OutputFile::flush() {
    if (errno_ == 0 && !buffer_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size(), errno_)) {
        buffer_.clear();
        return false;
    }
    buffer_.clear();
    return errno_ == 0;
}

bool OutputFile::write(const void* data, std::size_t count) {
    if (fd_ < 0 || errno_ != 0) return false;
    constexpr std::size_t kBuffer = 1 << 16;
    if (buffer_.size() + count > kBuffer && !flush()) return false;
    if (count >= kBuffer) return writeAll(fd_, static_cast<const char*>(data), count, errno_);
    buffer_.append(static_cast<const char*>(data), count);
    return true;
}

bool OutputFile::writeAt(std::uint64_t offset, const void* data, std::size_t count) {
    if (fd_ < 0 || errno_ != 0 || !temporary_) return false;
    if (!flush()) return false;
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::pwrite(fd_, p, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            errno_ = n < 0 ? errno : EIO;
            return false;
        }
        p += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool OutputFile::finish(Problems& problems) {
    if (finished_) return true;
    if (fd_ < 0) return problems.add({path_}, std::string("cannot write (") + (path_.empty() ? "no output opened" : "not open") + ")");
    flush();
    if (::close(fd_) != 0 && errno_ == 0) errno_ = errno;
    fd_ = -1;
    if (errno_ != 0) {
        discard();
        return problems.add({path_}, "cannot write (" + systemError(errno_) + ")");
    }
    finished_ = true;
    return true;
}

bool OutputFile::commit(Problems& problems) {
    if (!finish(problems)) return false;
    if (!temporary_ || temp_.empty()) {
        forgetOutput(this);
        return true;
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        discard();
        return problems.add({path_}, std::string("cannot write (") + std::strerror(err) + ")");
    }
    forgetTemp(slot_);
    slot_ = -1;
    temp_.clear();
    forgetOutput(this);
    return true;
}

void OutputFile::discard() {
    forgetOutput(this);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    forgetTemp(slot_);
    slot_ = -1;
    temp_.clear();
    finished_ = false;
}

bool commitAll(const std::vector<OutputFile*>& outputs, Problems& problems) {
    bool ok = true;
    for (OutputFile* o : outputs) ok = ok && o->finish(problems);
    if (ok)
        for (OutputFile* o : outputs) ok = ok && o->commit(problems);
    if (!ok)
        for (OutputFile* o : outputs) o->discard();
    return ok;
}

bool writeFile(const std::string& path, std::string_view bytes, Problems& problems) {
    OutputFile out;
    if (!out.open(path, problems)) return false;
    out.write(bytes.data(), bytes.size());
    return out.commit(problems);
}

namespace {
std::string stdoutTool;

extern "C" void checkStdoutAtExit() {
    if (!standardOutputWritten()) _exit(1);
}
}  // namespace

bool standardOutputWritten() {
    errno = 0;
    const bool ok = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (ok) return true;
    const int err = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%s%sstandard output: cannot write (%s)\n", stdoutTool.c_str(), stdoutTool.empty() ? "" : ": ",
                 std::strerror(err));
    return false;
}

void checkStandardOutputAtExit(const std::string& tool) {
    static bool registered = false;
    stdoutTool = tool;
#if !defined(__EMSCRIPTEN__)
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (!registered) std::atexit(checkStdoutAtExit);
    registered = true;
}

// --- Faults inside a library ------------------------------------------------
namespace {
char faultMessage[1024];
std::size_t faultMessageLength = 0;
char faultTail[1024];
std::size_t faultTailLength = 0;
volatile sig_atomic_t libraryDepth = 0;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

#if !defined(__EMSCRIPTEN__)
constexpr int kFaultSignals[4] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void put(const char* text, std::size_t count) {
    if (::write(2, text, count) < 0) {
    }
}

extern "C" void onFault(int sig, siginfo_t* info, void*) {
    // Only a fault the processor raised inside the library is claimed; a
    // signal sent with kill() (si_code <= 0) or a fault of our own keeps its
    // usual effect.
    if (info == nullptr || info->si_code <= 0 || libraryDepth == 0) {
        signal(sig, SIG_DFL);
        if (info == nullptr || info->si_code <= 0) raise(sig);
        return;  // a fault of ours happens again, now with the default action
    }
    put(faultMessage, faultMessageLength);
    const char* name = sig == SIGSEGV ? "invalid memory access" : sig == SIGBUS ? "bus error"
                     : sig == SIGFPE  ? "arithmetic fault"       : "illegal instruction";
    put(name, std::strlen(name));
    put(faultTail, faultTailLength);
    for (int i = 0; i < kTempSlots; ++i)
        if (tempUsed[i]) unlink(tempPaths[i]);
    _exit(kLibraryFaultStatus);
}
#endif
}  // namespace

bool sanitizerBuild() { return kSanitized; }

LibraryCall::LibraryCall() { libraryDepth = libraryDepth + 1; }
LibraryCall::~LibraryCall() { libraryDepth = libraryDepth - 1; }

void reportLibraryFaults(const std::string& tool, const std::string& file, const std::string& what) {
    const std::string text = tool + ": " + file + ": " + what + " (";
    faultMessageLength = std::min(text.size(), sizeof faultMessage);
    std::memcpy(faultMessage, text.data(), faultMessageLength);
    const std::string tail = ")\n";
    faultTailLength = std::min(tail.size(), sizeof faultTail);
    std::memcpy(faultTail, tail.data(), faultTailLength);
#if !defined(__EMSCRIPTEN__)
    if (kSanitized) return;
    // Its own stack, so that a stack overflow in the library is reported too.
    static char alternate[1 << 16];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kFaultSignals) sigaction(sig, &action, nullptr);
#endif
}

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
    if (c >= 0xC2 && c <= 0xDF) n = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, min = 0x10000;
    else return 0;
    if (i + n > text.size()) return 0;
    unsigned code = c & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

// Appends at most limit characters of text (all when limit is 0), escaped;
// true when it had to stop early.
bool appendEscaped(std::string& out, std::string_view text, std::size_t limit) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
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
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

bool parseKeyValues(const std::string& file, std::string_view text, Separator separator, KeyValues& out,
                    Problems& problems) {
    const std::size_t before = problems.size();
    out = KeyValues{};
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
        if (key.empty()) {
            problems.add({file, lineNo}, "a line needs a key before its value");
            continue;
        }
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
    return readText(path, text, problems) && parseKeyValues(path, text, separator, out, problems);
}

}  // namespace source
