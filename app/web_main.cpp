// The magazine in a web page: the same run as on the desktop, on the
// browser platform. The page learns the end of the run and its status.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>

#include "app/magazine.h"
#include "display/platform.h"
#include "display/web_platform.h"
#include "music/music.h"

extern "C" {
void qv_page_finished(int status);

// The page's song maker has made song k (1..4): its bytes, which the page
// has put into this program's memory, for the whole run.
EMSCRIPTEN_KEEPALIVE void qv_web_song(int k, const std::uint8_t* data, int length) {
    if (length > 0) music::offerSong(k, data, static_cast<std::size_t>(length));
}
}

int main() {
    display::setPlatform(&display::webPlatform());
    const int status = app::runMagazine();
    const int exitStatus = status == -1 ? 255 : status;
    qv_page_finished(exitStatus);
    return exitStatus;
}
