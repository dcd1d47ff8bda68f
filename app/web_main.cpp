// The magazine in a web page: the same run as on the desktop, on the
// browser platform. The page starts it with its arguments ("--no-intro"
// or none), hands over the songs as the page's song maker makes them, and
// learns the end of the run and its status. The editor's build
// (QUORVELINE_WEB_EDITOR) also takes "--issue DIR" and "--watch": the issue
// the page wrote into its file system, read before the run as on the
// desktop; watched, it is read again when the page writes it anew (an
// issue dropped again), and its problems show in the reader's box.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/magazine.h"
#include "display/platform.h"
#include "display/web_platform.h"
#include "intro/intro.h"
#include "issue/viewer.h"
#include "music/music.h"
#include "reader/reader.h"

extern "C" {
void qv_page_finished(int status);

// The page's song maker has made song k (1..4): its bytes, which the page
// has put into this program's memory, for the whole run.
EMSCRIPTEN_KEEPALIVE void qv_web_song(int k, const std::uint8_t* data, int length) {
    if (length > 0) music::offerSong(k, data, static_cast<std::size_t>(length));
}

// Whether a finger that touches frame pixel (x, y) of the reader lands on
// the scrollbar's track: it then drags as the mouse does, instead of
// swiping the text.
EMSCRIPTEN_KEEPALIVE int qv_web_on_scrollbar(int x, int y) { return reader::onScrollbarTrack(x, y) ? 1 : 0; }

// What the page's tests look at: 0 the first line shown, 1 the lines of
// the article shown, 2 the skin, 3 the intro's tune, 4 the rows of the box
// that lists an issue's problems (0: no box).
EMSCRIPTEN_KEEPALIVE int qv_web_probe(int what) {
    switch (what) {
    case 0: return issue::viewer.topLine;
    case 1: return issue::viewer.lineCount;
    case 2: return static_cast<int>(reader::state.currentSkin) + 1;  // skin 1 or 2
    case 3: return intro::state.currentTune;
    case 4: return reader::problemsShown() ? reader::problemRows() : 0;
    default: return -1;
    }
}
}

#ifdef QUORVELINE_WEB_EDITOR
namespace {
// The editor's build: the issue folder of "--issue DIR", watched with
// "--watch". 0 to run, or the status of an issue that does not pass
// (unwatched: its problems printed on the error stream).
int openArgumentsIssue(int argc, char** argv) {
    const char* issueDir = nullptr;
    bool watch = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--issue") == 0 && i + 1 < argc) issueDir = argv[++i];
        else if (std::strcmp(argv[i], "--watch") == 0) watch = true;
    }
    return issueDir == nullptr ? 0 : app::openIssueFolder("quorveline", issueDir, watch);
}
}  // namespace
#endif

int main(int argc, char** argv) {
    display::setPlatform(&display::webPlatform());
    app::RunOptions options;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--no-intro") == 0) options.intro = false;
#ifdef QUORVELINE_WEB_EDITOR
    if (const int status = openArgumentsIssue(argc, argv); status != 0) {
        qv_page_finished(status);
        return status;
    }
#endif
    const int status = app::runMagazine(options);
    const int exitStatus = status == -1 ? 255 : status;
    qv_page_finished(exitStatus);
    return exitStatus;
}
