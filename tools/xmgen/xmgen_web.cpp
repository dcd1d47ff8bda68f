// xmgen for the page: the songs made from their sources inside the browser
// (a Web Worker runs this), byte for byte the modules the native build
// embeds. display/web/songs-pre.js wraps these calls for the worker and for
// the Node test.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source/source.h"
#include "tools/xmgen/song.h"

namespace {

std::vector<std::uint8_t> made;
std::string message;  // the problems, or the warnings, one a line

}  // namespace

extern "C" {

// Makes the module of one song source; 1 on success (qv_songs_data and
// qv_songs_size then hold it), 0 with the problems ("file:line: reason") in
// qv_songs_message.
EMSCRIPTEN_KEEPALIVE int qv_songs_make(const char* songFile, const char* songText, int songLength,
                                       const char* creditsFile, const char* creditsText, int creditsLength) {
    made.clear();
    message.clear();
    song::Made m;
    source::Problems problems;
    const bool ok = song::make(songFile, std::string_view(songText, static_cast<std::size_t>(songLength)), creditsFile,
                               std::string_view(creditsText, static_cast<std::size_t>(creditsLength)), m, problems);
    for (const source::Problem& p : ok ? m.warnings : problems)
        message += (message.empty() ? "" : "\n") + source::printable(p.text());
    if (ok) made = std::move(m.bytes);
    return ok ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* qv_songs_data() { return made.data(); }
EMSCRIPTEN_KEEPALIVE int qv_songs_size() { return static_cast<int>(made.size()); }
EMSCRIPTEN_KEEPALIVE const char* qv_songs_message() { return message.c_str(); }

}
