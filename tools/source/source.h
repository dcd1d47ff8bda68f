// The tools' way out: outputs that are whole or absent, standard output
// checked at exit, and faults of a library reported with the input's name.
// The way in (sources, numbers, problems) is source/source.h, which this
// header brings along.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "source/source.h"

namespace source {

// --- Outputs ---------------------------------------------------------------
// An output written piece by piece that is whole or absent. A regular file
// (or a new one) is written to a unique temporary file in its folder (the
// folder of a symlink's target) and renamed into place by commit(); a run
// that fails, or ends on SIGINT, SIGTERM or SIGHUP, leaves nothing under the
// output's name. Anything else is written in place: a device, a FIFO that
// has a reader (one without is refused, not waited on), "-" for standard
// output. An output that is the same file as an input read through
// readFile, or as another output, is refused before anything is written.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();                                       // not committed: discarded
    bool open(const std::string& path, Problems& problems);
    bool write(const void* data, std::size_t count);    // false once anything failed
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Overwrites bytes already written (a header whose sizes are known at the
    // end); only where seekable().
    bool writeAt(std::uint64_t offset, const void* data, std::size_t count);
    bool seekable() const { return temporary_; }
    // Everything flushed and closed, checked, then renamed into place.
    bool commit(Problems& problems);
    // Flushed and closed, checked, but not yet renamed (see commitAll).
    bool finish(Problems& problems);
    // The temporary file removed; nothing lands.
    void discard();
    const std::string& path() const { return path_; }

private:
    bool flush();
    int fd_ = -1;
    std::string path_;      // as given
    std::string target_;    // where it lands: path_ with its symlinks followed
    std::string temp_;      // the temporary file, while there is one
    int slot_ = -1;         // its place in the list the signal handler removes
    bool temporary_ = false;
    bool finished_ = false;
    int errno_ = 0;
    std::string buffer_;
};

// Finishes every output, then renames them all into place; when any of them
// fails, none lands.
bool commitAll(const std::vector<OutputFile*>& outputs, Problems& problems);

// Writes every (path, bytes) as one OutputFile each and commits them with
// commitAll: all of them land or none does, with every problem.
bool writeFiles(const std::vector<std::pair<std::string, std::string>>& files, Problems& problems);

// Writes bytes to path as one OutputFile; false with "path: cannot write
// (reason)" when it does not land.
bool writeFile(const std::string& path, std::string_view bytes, Problems& problems);

// From here on standard output is flushed and checked when the program
// exits: when it did not all land (a full disk, a closed pipe) the program
// ends with "tool: standard output: cannot write (reason)" and status 1.
void checkStandardOutputAtExit(const std::string& tool);
// The same check at once, for a program that ends with _exit: false (after
// the message) when standard output did not all land.
bool standardOutputWritten();

// --- Faults inside a library ---------------------------------------------------
// The exit status of a tool whose player library failed on an input.
constexpr int kLibraryFaultStatus = 3;
// From here on a fault the processor raises (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) while a LibraryCall is open ends the process with "tool: file:
// what (the fault)" and status kLibraryFaultStatus. Signals sent from
// outside, and faults elsewhere, keep their usual effect. Sanitizer builds
// leave the faults to the sanitizer, whose report says more.
void reportLibraryFaults(const std::string& tool, const std::string& file, const std::string& what);
// Open while the library runs: RAII around each call into it.
class LibraryCall {
public:
    LibraryCall();
    ~LibraryCall();
    LibraryCall(const LibraryCall&) = delete;
    LibraryCall& operator=(const LibraryCall&) = delete;
};
// Whether this build leaves faults to a sanitizer.
bool sanitizerBuild();

}  // namespace source
