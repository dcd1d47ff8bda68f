/* Preloaded into the program by the real-window tests: the display reports
 * the refresh rate QV_REFRESH_RATE (in Hz) through SDL's display-mode calls,
 * as a 120 or 144 Hz monitor does. Xvfb reports none and has no retrace, so
 * the program's own pacing is all that holds the frames back. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>

typedef struct SDL_DisplayMode {
    unsigned int format;
    int w, h;
    int refresh_rate;
    void* driverdata;
} SDL_DisplayMode;
typedef struct SDL_Window SDL_Window;

static void report(int status, SDL_DisplayMode* mode) {
    const char* hz = getenv("QV_REFRESH_RATE");
    if (status == 0 && mode != NULL && hz != NULL) mode->refresh_rate = atoi(hz);
}

int SDL_GetDesktopDisplayMode(int display, SDL_DisplayMode* mode) {
    static int (*real)(int, SDL_DisplayMode*);
    if (real == NULL) real = (int (*)(int, SDL_DisplayMode*))dlsym(RTLD_NEXT, "SDL_GetDesktopDisplayMode");
    int status = real(display, mode);
    report(status, mode);
    return status;
}

int SDL_GetCurrentDisplayMode(int display, SDL_DisplayMode* mode) {
    static int (*real)(int, SDL_DisplayMode*);
    if (real == NULL) real = (int (*)(int, SDL_DisplayMode*))dlsym(RTLD_NEXT, "SDL_GetCurrentDisplayMode");
    int status = real(display, mode);
    report(status, mode);
    return status;
}

int SDL_GetWindowDisplayMode(SDL_Window* window, SDL_DisplayMode* mode) {
    static int (*real)(SDL_Window*, SDL_DisplayMode*);
    if (real == NULL) real = (int (*)(SDL_Window*, SDL_DisplayMode*))dlsym(RTLD_NEXT, "SDL_GetWindowDisplayMode");
    int status = real(window, mode);
    report(status, mode);
    return status;
}
