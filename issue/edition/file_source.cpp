/*
 * Gives the generator its source files by relative path, either from a real folder or from a map
 * of paths to bytes. Both sources build the names used in messages by joining root and path, so a
 * problem reads the same way from either. The in-memory one stores no folders: it infers them from
 * path prefixes, which works because the map is sorted and keys sharing a prefix lie together.
 */
#include "issue/edition/file_source.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <set>

namespace issue {

namespace {

// "issue" and "issue/" both turn "slots" into "issue/slots".
std::string joined(const std::string& root, const std::string& path) {
    if (root.empty()) return path;
    return root.back() == '/' ? root + path : root + "/" + path;
}

}  // namespace

bool FolderSource::checkRoot(source::Problems& problems) const {
    // With no root, each path stands on its own, so there is no single folder to test.
    if (root_.empty()) return true;
    struct stat st {};
    if (::stat(root_.c_str(), &st) != 0)
        return problems.add({root_}, std::string("cannot read the issue folder (") + std::strerror(errno) + ")");
    if (!S_ISDIR(st.st_mode)) return problems.add({root_}, "not a folder (an issue is a folder of sources)");
    // stat succeeds even on a folder whose entries may not be read, so opening it is the real
    // test.
    DIR* dir = ::opendir(root_.c_str());
    if (dir == nullptr)
        return problems.add({root_}, std::string("cannot read the issue folder (") + std::strerror(errno) + ")");
    ::closedir(dir);
    return true;
}

std::string FolderSource::name(const std::string& path) const { return joined(root_, path); }

bool FolderSource::exists(const std::string& path) const {
    struct stat st {};
    // lstat does not follow links, so a dangling link still counts as present and its read reports
    // the failure.
    return ::lstat(name(path).c_str(), &st) == 0;
}

bool FolderSource::readText(const std::string& path, std::string& text, source::Problems& problems) const {
    return source::readText(name(path), text, problems);
}

bool FolderSource::list(const std::string& folder, std::vector<std::string>& names, source::Problems& problems) const {
    names.clear();
    const std::string dir = name(folder);
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
    if (ec) return problems.add({dir}, "cannot list the folder (" + ec.message() + ")");
    // Directory order is unspecified; sorting keeps results and messages the same on every system.
    std::sort(names.begin(), names.end());
    return true;
}

std::string MemorySource::name(const std::string& path) const { return joined(root_, path); }

bool MemorySource::exists(const std::string& path) const {
    if (files_.count(path) != 0) return true;
    // The slash keeps "slots2/x" from passing as something inside "slots". lower_bound lands on
    // the first key not below the prefix, so checking that one key is enough.
    const std::string prefix = path + "/";
    const auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

bool MemorySource::readText(const std::string& path, std::string& text, source::Problems& problems) const {
    const auto it = files_.find(path);
    if (it == files_.end())
        return problems.add({name(path)}, exists(path) ? "not a regular file (a folder)"
                                                       : "cannot read (No such file or directory)");
    if (it->second.size() > source::kMaxSourceBytes)
        return problems.add({name(path)}, std::to_string(it->second.size()) + " bytes, more than the " +
                                              std::to_string(source::kMaxSourceBytes) + " this input may have");
    text = source::normaliseText(it->second);
    return true;
}

bool MemorySource::list(const std::string& folder, std::vector<std::string>& names, source::Problems& problems) const {
    names.clear();
    const std::string prefix = folder + "/";
    // "a/x" and "a/y" both yield the entry "a"; the set keeps one of them and sorts the names.
    std::set<std::string> found;
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
        const std::string rest = it->first.substr(prefix.size());
        found.insert(rest.substr(0, rest.find('/')));
    }
    if (files_.count(folder) != 0) return problems.add({name(folder)}, "cannot list the folder (Not a directory)");
    if (found.empty()) return problems.add({name(folder)}, "cannot list the folder (No such file or directory)");
    names.assign(found.begin(), found.end());
    return true;
}

}  // namespace issue
