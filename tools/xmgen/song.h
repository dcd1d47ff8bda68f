// The song source reader of xmgen: a song text becomes an XM module model
// with its instruments synthesized. The format is docs/songs/format.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source/source.h"
#include "tools/xmgen/xm_writer.h"

namespace song {

struct Parsed {
    std::string key;                    // the credits key of "song KEY"
    xm::Module module;                  // without name and tracker
    source::Problems warnings;          // "file:line: warning: ..."
};

// The most synthesis work, in sample-oscillators (samples times the
// oscillators summed into each), one instrument and one song may take: a
// budget instead of a run of hours on values that are each in range. The
// largest instrument of the four songs takes 3.3e7 of it, the largest song
// 1.5e8; a billion is about two seconds of synthesis.
constexpr std::uint64_t kMaxInstrumentWork = 1'000'000'000;
constexpr std::uint64_t kMaxSongWork = 4'000'000'000;
struct Budget {
    std::uint64_t instrument = kMaxInstrumentWork;
    std::uint64_t song = kMaxSongWork;
};

// Reads a song source; false at the first problem, which is added to
// problems. With synthesize false every sample is one silent frame (for
// checking a source quickly).
bool parse(const std::string& file, std::string_view text, Parsed& out, source::Problems& problems,
           bool synthesize = true, const Budget& budget = {});

// The whole of xmgen's work on one song, from texts in memory: the source
// read and synthesized, the title and composer from the credits, the
// format's limits checked, the XM file's bytes. The native generator and
// the page's song maker both run this, and their modules are identical.
// False with the problem added.
struct Made {
    std::vector<std::uint8_t> bytes;
    source::Problems warnings;
};
bool make(const std::string& songFile, std::string_view songText, const std::string& creditsFile,
          std::string_view creditsText, Made& made, source::Problems& problems);

}  // namespace song
