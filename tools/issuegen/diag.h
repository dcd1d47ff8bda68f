// Diagnostics of the issue generator: every rejection names the source file
// and line so that the writer can go straight to it.
#pragma once

#include <string>
#include <vector>

namespace issuegen {

struct Diagnostic {
    std::string file;
    int line = 0;  // 1-based; 0 when the problem concerns the whole file
    std::string message;

    std::string text() const {
        return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
    }
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace issuegen
