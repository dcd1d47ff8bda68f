// The song source reader of xmgen: a song text becomes an XM module model
// with its instruments synthesized. The format is docs/songs/format.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/xmgen/xm_writer.h"

namespace song {

struct Parsed {
    std::string key;                    // the credits key of "song KEY"
    xm::Module module;                  // without name and tracker
    std::vector<std::string> warnings;  // "file:line: warning: ..."
};

// Reads a song source; a problem throws std::runtime_error with
// "file:line: reason". With synthesize false every sample is one silent
// frame (for checking a source quickly).
Parsed parse(const std::string& file, std::string_view text, bool synthesize = true);

}  // namespace song
