// The magazine on the desktop.
#include "app/magazine.h"
#include "display/platform.h"
#include "display/sdl_platform.h"

int main() {
    SdlPlatform sdl;
    setPlatform(&sdl);
    const int status = app::runMagazine();
    sdl.shutdown();
    return status == -1 ? 255 : status;
}
