// Binary files compiled into the program. The assembler places each file's
// bytes under a symbol of its own with .incbin, straight from the file: the
// compile takes no time whatever the file's size, on every build (GCC,
// clang, the sanitizers and Emscripten's WebAssembly, which wants a data
// section of its own for each symbol). The build must list the files as
// dependencies of the generated source's object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace source {

struct Blob {
    std::string symbol;  // a C++ name at global scope
    std::string file;    // the bytes (a relative path is taken from the current folder)
    std::size_t size;    // their count
};

// Assembler statements, as a C++ source fragment, that define every blob's
// symbol as a 16-byte-aligned array of its file's bytes.
std::string incbinSource(const std::vector<Blob>& blobs);

// For a table of embedded files (assets/assets.h's EmbeddedBlob): entries
// 1..files.size() are the files, under the symbols prefix1, prefix2, ...;
// entry 0 and those past the files are empty. A C++ source that includes
// assets/assets.h and defines `const EmbeddedBlob table[entries]`.
std::string embeddedTableSource(const std::string& comment, const std::string& table, int entries,
                                const std::string& prefix, const std::vector<std::string>& files,
                                const std::vector<std::size_t>& sizes);

}  // namespace source
