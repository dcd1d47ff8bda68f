// The magazine in a web page: the same run as on the desktop, on the
// browser platform. The page learns the end of the run and its status.
#include <emscripten.h>

#include "app/magazine.h"
#include "display/platform.h"
#include "display/web_platform.h"

extern "C" void qv_page_finished(int status);

int main() {
    display::setPlatform(&display::webPlatform());
    const int status = app::runMagazine();
    const int exitStatus = status == -1 ? 255 : status;
    qv_page_finished(exitStatus);
    return exitStatus;
}
