// Watching a folder for the editors' preview, over Linux's inotify: the
// folder, each folder in it, and the folder itself being deleted, moved
// away or made again. Editors save in many ways (writing in place, writing
// a new file and renaming it over the old, deleting and creating), each a
// burst of events; the burst is reported once, when it has settled.
//
// Nothing here blocks or waits: the owner asks changed() with its own clock
// (the desktop's, or the headless platform's virtual one), so a headless run
// sees a change at the frame boundary after the write, deterministically.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace display {

class FolderWatch {
public:
    // A burst is over once no event has come for kSettleSeconds; one that
    // goes on (a file written slowly, saves one after the other) is reported
    // every kLongestBurstSeconds all the same. A folder that is missing is
    // looked for again every kRetrySeconds.
    static constexpr double kSettleSeconds = 0.05;
    static constexpr double kLongestBurstSeconds = 0.25;
    static constexpr double kRetrySeconds = 0.1;

    FolderWatch() = default;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch();

    // Watches path and the folders in it for files whose names end in
    // suffix (written, renamed in or out, created, deleted) and for the
    // folders themselves. A missing folder is no error: it is watched once
    // it is there. False, with the system's reason in error, only when
    // inotify itself cannot be had.
    bool start(const char* path, const char* suffix, char* errorText, std::size_t errorCapacity);
    void stop();
    bool watching() const { return fd_ >= 0; }

    // Takes in what has come; true once for each settled burst.
    bool changed(double now);
    // Whether changed(now) would say true, without taking it.
    bool settled(double now);
    // A change the owner notes itself (the headless script's "reload").
    void markChanged(double now) { note(now); }

private:
    void drain(double now);
    void note(double now);
    void watchRoot(double now);
    void watchSubfolder(const std::string& name);
    void forgetSubfolder(const std::string& name);
    void dropWatches();
    bool relevant(const char* name) const;

    int fd_ = -1;
    int rootWatch_ = -1;
    std::vector<std::pair<int, std::string>> subfolders_;  // watch descriptor, name
    std::string path_, suffix_;
    bool pending_ = false;
    double firstEvent_ = 0, lastEvent_ = 0;
    double lastLook_ = -1e30;  // when the missing folder was last looked for
};

}  // namespace display
