/*
 * Writes a tool's outputs so that a regular file is replaced only once its new contents are
 * complete, and turns failed output and faults inside a library into a message and an exit status.
 * OutputFile::open finds where the path lands, compares it with the inputs and the other outputs,
 * and starts a temporary file; finish flushes and closes it, commit renames it, discard drops it.
 * The table of temporary paths is shared with the signal handlers, which remove those files when a
 * run is cut short.
 */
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
#include <memory>
#include <set>

namespace source {

namespace {
std::string systemError(int err) { return err != 0 ? std::strerror(err) : "write failed"; }
}  // namespace

namespace {

// --- What this run reads and writes ---------------------------------------
struct FileId {
    dev_t device;
    ino_t inode;
    std::string path;
    std::string target;            // outputs: where it lands
    const void* owner = nullptr;   // outputs: the OutputFile writing it
};
// The outputs being written (until committed or discarded).
std::vector<FileId>& outputs() {
    static std::vector<FileId> list;
    return list;
}
void forgetOutput(const void* owner) {
    // An owner with no entry is no error, so discard and commit may call this at any stage.
    std::erase_if(outputs(), [&](const FileId& f) { return f.owner == owner; });
}

// write may take only part of the data, so the loop goes on with the rest. A call broken off by a
// signal is repeated, and a result of 0 becomes EIO, which keeps the loop from spinning. err is
// set only on failure.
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
// Fixed arrays, because the signal handlers read them and must not allocate or meet a string that
// is just being changed.
char tempPaths[kTempSlots][4096];
volatile sig_atomic_t tempUsed[kTempSlots];

#if !defined(__EMSCRIPTEN__)
struct sigaction previousAction[3];
constexpr int kEndSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// Removes the temporary files, puts back the earlier action and raises the signal again. It is
// blocked while this handler runs, so it is delivered on return and the process ends, or the
// earlier handler runs, as if this one had not been there.
extern "C" void onEndSignal(int sig) {
    for (int i = 0; i < kTempSlots; ++i)
        if (tempUsed[i]) unlink(tempPaths[i]);
    for (int k = 0; k < 3; ++k)
        if (kEndSignals[k] == sig) sigaction(sig, &previousAction[k], nullptr);
    raise(sig);
}

void installEndHandlers() {
    static bool installed = false;
    // A second pass would save onEndSignal as its own previous action, and the handler would then
    // bring itself back for ever.
    if (installed) return;
    installed = true;
    for (int k = 0; k < 3; ++k) {
        sigaction(kEndSignals[k], nullptr, &previousAction[k]);
        // A signal the caller ignores (nohup) stays ignored.
        if (previousAction[k].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        // Each handler holds off all three signals, so one cannot interrupt another halfway
        // through the table.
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
    // Puts back the old mask instead of unblocking, so a signal the caller had blocked stays
    // blocked.
    ~HoldEndSignals() { sigprocmask(SIG_SETMASK, &old, nullptr); }
};
#else
void installEndHandlers() {}
struct HoldEndSignals {
    HoldEndSignals() {}  // no signals to hold off
};
#endif

// Returns the slot, or -1 when the path is too long or all 32 slots are taken. The output still
// works then; only the signal handlers do not know its temporary file.
int rememberTemp(const std::string& path) {
    if (path.size() >= sizeof tempPaths[0]) return -1;
    installEndHandlers();
    HoldEndSignals hold;
    for (int i = 0; i < kTempSlots; ++i)
        if (!tempUsed[i]) {
            std::memcpy(tempPaths[i], path.c_str(), path.size() + 1);
            // Set after the path is complete, since the flag is what tells a handler to use it.
            tempUsed[i] = 1;
            return i;
        }
    return -1;
}

void forgetTemp(int slot) {
    // discard passes -1 when no slot is held.
    if (slot < 0) return;
    HoldEndSignals hold;
    tempUsed[slot] = 0;
}

// path with the symlinks of its last part followed: where a write lands.
bool followLinks(const std::string& path, std::string& target, Problems& problems) {
    // A rename over a symlink would replace the link and not the file it leads to, so the end of
    // the chain is looked up first. For out/a.png linking to b.png the target is out/b.png. More
    // than 40 links count as a loop.
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A name that does not exist ends the search as well: it is a new file.
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char link[4096];
        const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) return problems.add({path}, std::string("cannot write (") + std::strerror(errno) + ")");
        // readlink writes no closing null; the call above keeps a byte free for it.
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

// Gives "." for "a", "/" for "/a" and "d" for "d/a".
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
    for (const InputFile& in : inputsRead()) {
        const FileId f{static_cast<dev_t>(in.device), static_cast<ino_t>(in.inode), in.path, {}, nullptr};
        if (f.device == st.st_dev && f.inode == st.st_ino && stillThere(f))
            return !problems.add({path}, "not written: it is the input " + f.path);
    }
    // Files that did not exist at open are listed with device and inode 0; open finds those by
    // comparing targets.
    for (const FileId& f : outputs())
        if (f.device == st.st_dev && f.inode == st.st_ino)
            return !problems.add({path}, "not written: it is the output " + f.path + " as well");
    return false;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, Problems& problems) {
    // An object can be opened again; whatever it had not committed is dropped first.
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
        // A duplicate, so that finish can close fd_ and leave the standard output open. temporary_
        // stays false, which makes writeAt refuse and commit skip the rename.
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
        // Not blocking was wanted for the open alone. Left on, a full pipe would fail a write with
        // EAGAIN instead of making it wait.
        const int flags = fcntl(fd_, F_GETFL);
        if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
        outputs().push_back({st.st_dev, st.st_ino, path, target_, this});
        return true;
    }
    // A regular file: a temporary one beside it, renamed over it at the end
    // (not over a file we could not have written).
    if (exists && ::access(target_.c_str(), W_OK) != 0) return cannot(errno);
    // Two outputs bound for the same new file have no inode to compare yet, so their landing paths
    // are compared.
    for (const FileId& f : outputs())
        if (f.target == target_) return problems.add({path}, "not written: it is the output " + f.path + " as well");
    const std::size_t slash = target_.rfind('/');
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // In the target's own folder, because rename cannot cross file systems. For d/a.png the
    // pattern is d/.a.png.XXXXXX.
    std::string temp = folderOf(target_) + "/." + name + ".XXXXXX";
    fd_ = ::mkstemp(temp.data());
    if (fd_ < 0) return cannot(errno);
    // Copied only now, since mkstemp puts the real name in place of the X's.
    temp_ = temp;
    slot_ = rememberTemp(temp_);
    temporary_ = true;
    // The mode the file has, or the one a new file gets.
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so the next line puts it back. A mask of 022
        // gives mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // mkstemp creates the file for its owner alone, and the rename would carry that mode over to
    // the target.
    fchmod(fd_, mode);
    if (exists) outputs().push_back({st.st_dev, st.st_ino, path, target_, this});
    else outputs().push_back({0, 0, path, target_, this});
    return true;
}

bool OutputFile::flush() {
    // The first error stays in errno_ and stops all later writes. The buffer is emptied either
    // way, so bytes that failed are not tried again.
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
    // The buffer is empty here, either flushed above or unused, so writing a large block directly
    // keeps the bytes in order.
    if (count >= kBuffer) return writeAll(fd_, static_cast<const char*>(data), count, errno_);
    buffer_.append(static_cast<const char*>(data), count);
    return true;
}

bool OutputFile::writeAt(std::uint64_t offset, const void* data, std::size_t count) {
    if (fd_ < 0 || errno_ != 0 || !temporary_) return false;
    // Buffered bytes go out first, or a later flush could overwrite what is placed here. pwrite
    // does not move the file position, so write carries on where it was.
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
    // commitAll finishes every output and commit then calls this again, so a second call has to
    // succeed quietly.
    if (finished_) return true;
    if (fd_ < 0) return problems.add({path_}, std::string("cannot write (") + (path_.empty() ? "no output opened" : "not open") + ")");
    flush();
    // close can be the first to report a failed write; an earlier error is kept in preference.
    if (::close(fd_) != 0 && errno_ == 0) errno_ = errno;
    fd_ = -1;
    if (errno_ != 0) {
        // discard leaves errno_ and path_ alone, and the message below needs both.
        discard();
        return problems.add({path_}, "cannot write (" + systemError(errno_) + ")");
    }
    finished_ = true;
    return true;
}

bool OutputFile::commit(Problems& problems) {
    if (!finish(problems)) return false;
    // Standard output, pipes and devices were written directly, so there is nothing to rename.
    if (!temporary_ || temp_.empty()) {
        forgetOutput(this);
        return true;
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        // Saved before discard, whose own calls may change errno.
        const int err = errno;
        discard();
        return problems.add({path_}, std::string("cannot write (") + std::strerror(err) + ")");
    }
    // Only after the rename: a signal in between finds a name that is already gone, whereas the
    // other order could leave the temporary file behind.
    forgetTemp(slot_);
    slot_ = -1;
    temp_.clear();
    forgetOutput(this);
    return true;
}

// Works in any state, also before open and after commit, when no descriptor, path or slot is left
// to release.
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
    // All outputs are flushed and closed before the first rename, so a full disk shows up while
    // every regular target still has its old contents. Should a rename fail, those made before it
    // stand.
    for (OutputFile* o : outputs) ok = ok && o->finish(problems);
    if (ok)
        for (OutputFile* o : outputs) ok = ok && o->commit(problems);
    if (!ok)
        for (OutputFile* o : outputs) o->discard();
    return ok;
}

bool writeFiles(const std::vector<std::pair<std::string, std::string>>& files, Problems& problems) {
    std::vector<std::unique_ptr<OutputFile>> outputs;
    std::vector<OutputFile*> all;
    for (const auto& [path, bytes] : files) {
        // Held by pointer, because the list of outputs keeps each object's address as its owner
        // and a growing vector would move the objects.
        outputs.push_back(std::make_unique<OutputFile>());
        if (!outputs.back()->open(path, problems)) return false;  // the ones opened are dropped unwritten
        outputs.back()->write(bytes.data(), bytes.size());
        all.push_back(outputs.back().get());
    }
    return commitAll(all, problems);  // a failed write is reported here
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
    // exit must not be called again from an exit handler, so _exit sets the status.
    if (!standardOutputWritten()) _exit(1);
}
}  // namespace

bool standardOutputWritten() {
    errno = 0;
    const bool ok = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (ok) return true;
    // ferror can tell of an earlier failure that leaves errno at 0 here; EIO stands in for it.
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
    // Registered once, though a later call still changes the tool's name in the message.
    if (!registered) std::atexit(checkStdoutAtExit);
    registered = true;
}

// --- Faults inside a library ------------------------------------------------
namespace {
// Filled in ahead of time, since a fault handler cannot build strings.
char faultMessage[1024];
std::size_t faultMessageLength = 0;
char faultTail[1024];
std::size_t faultTailLength = 0;
// A count and not a flag, so that the end of an inner LibraryCall does not end the outer one.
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
        // A sent signal would not come again by itself, so it is raised for the default action to
        // take.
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
    // Skips exit handlers and destructors, which might run on damaged memory; that is why the
    // temporary files are removed just above.
    _exit(kLibraryFaultStatus);
}
#endif
}  // namespace

bool sanitizerBuild() { return kSanitized; }

LibraryCall::LibraryCall() { libraryDepth = libraryDepth + 1; }
LibraryCall::~LibraryCall() { libraryDepth = libraryDepth - 1; }

// Prepares a line such as "tool: file: what (bus error)", cut to the buffer's size if too long,
// and installs onFault. The handler claims a fault only while a LibraryCall is alive.
void reportLibraryFaults(const std::string& tool, const std::string& file, const std::string& what) {
    const std::string text = tool + ": " + file + ": " + what + " (";
    faultMessageLength = std::min(text.size(), sizeof faultMessage);
    std::memcpy(faultMessage, text.data(), faultMessageLength);
    const std::string tail = ")\n";
    faultTailLength = std::min(tail.size(), sizeof faultTail);
    std::memcpy(faultTail, tail.data(), faultTailLength);
#if !defined(__EMSCRIPTEN__)
    // The sanitizers report such faults themselves, and onFault would take them away.
    if (kSanitized) return;
    // Its own stack, so that a stack overflow in the library is reported too.
    static char alternate[1 << 16];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFault;
    // SA_SIGINFO delivers the si_code that onFault examines; SA_ONSTACK moves it to the alternate
    // stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kFaultSignals) sigaction(sig, &action, nullptr);
#endif
}
}  // namespace source
