#include "display/folder_watch.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__

// A web page has no folders to watch (a dropped folder is a copy).
namespace display {
FolderWatch::~FolderWatch() = default;
bool FolderWatch::start(const char*, const char*, char* errorText, std::size_t errorCapacity) {
    if (errorText != nullptr && errorCapacity > 0) std::snprintf(errorText, errorCapacity, "%s", "cannot watch folders here");
    return false;
}
void FolderWatch::stop() {}
void FolderWatch::drain(double) {}
}  // namespace display

#else

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace display {

namespace {

// What a file or folder in a watched folder may do that an editor's save
// does; the folder itself may also go.
constexpr std::uint32_t kContentEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB;
constexpr std::uint32_t kRootEvents = kContentEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kSubfolderEvents = kContentEvents | IN_ONLYDIR;

// A watched folder holds this many folders at most (more are not watched).
constexpr std::size_t kMaxSubfolders = 64;
// Reads of the event queue a call takes in at most, so that a flood of
// events (a huge file being written) cannot hold a frame up.
constexpr int kMaxReadsPerCall = 64;

bool hidden(const char* name) { return name[0] == '.'; }

}  // namespace

FolderWatch::~FolderWatch() { stop(); }

bool FolderWatch::start(const char* path, const char* suffix, char* errorText, std::size_t errorCapacity) {
    stop();
    if (errorText != nullptr && errorCapacity > 0) errorText[0] = '\0';
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        if (errorText != nullptr && errorCapacity > 0)
            std::snprintf(errorText, errorCapacity, "cannot watch for changes (%s)", std::strerror(errno));
        return false;
    }
    path_ = path != nullptr ? path : "";
    suffix_ = suffix != nullptr ? suffix : "";
    pending_ = false;
    lastLook_ = -1e30;
    watchRoot(0.0);
    pending_ = false;  // what is there at the start is no change
    return true;
}

void FolderWatch::stop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    rootWatch_ = -1;
    subfolders_.clear();
    pending_ = false;
}

bool FolderWatch::relevant(const char* name) const {
    const std::size_t n = std::strlen(name);
    return !hidden(name) && n >= suffix_.size() && std::memcmp(name + n - suffix_.size(), suffix_.data(), suffix_.size()) == 0;
}

// The folder and the folders in it; a change when it was missing before.
void FolderWatch::watchRoot(double now) {
    lastLook_ = now;
    const int wd = inotify_add_watch(fd_, path_.c_str(), kRootEvents);
    if (wd < 0) return;  // not there (yet), or not a folder: looked for again later
    rootWatch_ = wd;
    if (DIR* dir = opendir(path_.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (hidden(entry->d_name)) continue;
            bool folder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st{};
                folder = stat((path_ + "/" + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (folder) watchSubfolder(entry->d_name);
        }
        closedir(dir);
    }
    note(now);
}

void FolderWatch::watchSubfolder(const std::string& name) {
    if (subfolders_.size() >= kMaxSubfolders) return;
    forgetSubfolder(name);
    const int wd = inotify_add_watch(fd_, (path_ + "/" + name).c_str(), kSubfolderEvents);
    if (wd >= 0) subfolders_.emplace_back(wd, name);
}

void FolderWatch::forgetSubfolder(const std::string& name) {
    for (auto it = subfolders_.begin(); it != subfolders_.end(); ++it)
        if (it->second == name) {
            inotify_rm_watch(fd_, it->first);  // fails harmlessly where the folder is gone
            subfolders_.erase(it);
            return;
        }
}

void FolderWatch::dropWatches() {
    for (const auto& s : subfolders_) inotify_rm_watch(fd_, s.first);
    subfolders_.clear();
    if (rootWatch_ >= 0) inotify_rm_watch(fd_, rootWatch_);
    rootWatch_ = -1;
}

void FolderWatch::drain(double now) {
    if (fd_ < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (int reads = 0; reads < kMaxReadsPerCall; ++reads) {
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got <= 0) break;  // EAGAIN: nothing more for now
        bool lost = false;    // the root went, or events were dropped
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            const char* name = e->len > 0 ? e->name : "";
            if ((e->mask & IN_Q_OVERFLOW) != 0) {
                lost = true;
            } else if (e->wd == rootWatch_) {
                if ((e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
                    lost = true;
                } else if ((e->mask & IN_ISDIR) != 0) {
                    if (hidden(name)) continue;
                    if ((e->mask & (IN_CREATE | IN_MOVED_TO)) != 0) watchSubfolder(name);
                    if ((e->mask & (IN_DELETE | IN_MOVED_FROM)) != 0) forgetSubfolder(name);
                    note(now);
                } else if (relevant(name)) {
                    note(now);
                }
            } else if ((e->mask & IN_ISDIR) == 0 && (e->mask & kContentEvents) != 0 && relevant(name)) {
                note(now);
            }
        }
        if (lost) {
            // Start again from what is there now; a missing folder is looked
            // for again below.
            dropWatches();
            note(now);
            watchRoot(now);
        }
    }
    if (rootWatch_ < 0 && now - lastLook_ >= kRetrySeconds) watchRoot(now);
}

}  // namespace display

#endif

namespace display {

void FolderWatch::note(double now) {
    if (!pending_) firstEvent_ = now;
    pending_ = true;
    lastEvent_ = now;
}

bool FolderWatch::settled(double now) {
    drain(now);
    return pending_ && (now - lastEvent_ >= kSettleSeconds || now - firstEvent_ >= kLongestBurstSeconds);
}

bool FolderWatch::changed(double now) {
    if (!settled(now)) return false;
    pending_ = false;
    return true;
}

}  // namespace display
