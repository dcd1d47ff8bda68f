// Where an issue's sources are read from: a folder (on the desktop,
// headless, and in the browser's in-memory file system) or files held in
// memory (tests and fuzzing). Paths are relative to the source's root, with
// '/' between their parts: "slots/11-editorial.txt", "db/releases.txt".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "source/source.h"

namespace issue {

class FileSource {
public:
    virtual ~FileSource() = default;
    // Whether the root is there to be read: false with the problem (no such
    // folder, not a folder, not readable).
    virtual bool checkRoot(source::Problems& problems) const = 0;
    // The name messages give the file: the root joined with path.
    virtual std::string name(const std::string& path) const = 0;
    // Whether anything (a file, a folder, a FIFO, ...) is there.
    virtual bool exists(const std::string& path) const = 0;
    // The whole file as text (a UTF-8 byte-order mark dropped, CRLF and CR
    // turned into LF); false with the problem at name(path): missing,
    // unreadable, not a regular file, longer than a source may be.
    virtual bool readText(const std::string& path, std::string& text, source::Problems& problems) const = 0;
    // The names (no paths) of the entries of a folder, sorted; false with
    // the problem when the folder cannot be listed.
    virtual bool list(const std::string& folder, std::vector<std::string>& names,
                      source::Problems& problems) const = 0;
};

// A folder on disk. An empty root takes every path as it is given.
class FolderSource final : public FileSource {
public:
    explicit FolderSource(std::string root) : root_(std::move(root)) {}
    bool checkRoot(source::Problems& problems) const override;
    std::string name(const std::string& path) const override;
    bool exists(const std::string& path) const override;
    bool readText(const std::string& path, std::string& text, source::Problems& problems) const override;
    bool list(const std::string& folder, std::vector<std::string>& names, source::Problems& problems) const override;

private:
    std::string root_;
};

// Files held in memory, by path; a folder is every path below it.
class MemorySource final : public FileSource {
public:
    explicit MemorySource(std::string root = "issue") : root_(std::move(root)) {}
    void add(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
    void remove(const std::string& path) { files_.erase(path); }
    bool checkRoot(source::Problems&) const override { return true; }
    std::string name(const std::string& path) const override;
    bool exists(const std::string& path) const override;
    bool readText(const std::string& path, std::string& text, source::Problems& problems) const override;
    bool list(const std::string& folder, std::vector<std::string>& names, source::Problems& problems) const override;

private:
    std::string root_;
    std::map<std::string, std::string> files_;
};

}  // namespace issue
