/* Preloaded into the program by bench/desktop/watch_figures.sh: for every
 * frame it presents, one line "NANOSECONDS HASH" appended to the file named
 * by QV_PRESENT_LOG, where HASH is an FNV-1a hash of the frame's pixels in
 * the rectangle QV_HASH_RECT ("X Y W H" in frame pixels, as the texture
 * holds them), taken when the frame is written into the texture. A changed
 * hash marks the first frame on screen that shows a change there. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Texture SDL_Texture;
typedef struct SDL_Rect SDL_Rect;

static void* lockedPixels;
static int lockedPitch;
static uint64_t lastHash;
static int logFile = -2;
static int rx, ry, rw, rh;

static void openLog(void) {
    if (logFile != -2) return;
    const char* path = getenv("QV_PRESENT_LOG");
    const char* rect = getenv("QV_HASH_RECT");
    logFile = path != NULL ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    if (rect == NULL || sscanf(rect, "%d %d %d %d", &rx, &ry, &rw, &rh) != 4) rx = ry = 0, rw = 800, rh = 600;
}

int SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch) {
    static int (*real)(SDL_Texture*, const SDL_Rect*, void**, int*);
    if (real == NULL) real = (int (*)(SDL_Texture*, const SDL_Rect*, void**, int*))dlsym(RTLD_NEXT, "SDL_LockTexture");
    const int status = real(texture, rect, pixels, pitch);
    lockedPixels = status == 0 ? *pixels : NULL;
    lockedPitch = status == 0 ? *pitch : 0;
    return status;
}

void SDL_UnlockTexture(SDL_Texture* texture) {
    static void (*real)(SDL_Texture*);
    if (real == NULL) real = (void (*)(SDL_Texture*))dlsym(RTLD_NEXT, "SDL_UnlockTexture");
    openLog();
    if (lockedPixels != NULL) {
        uint64_t h = 1469598103934665603u;
        for (int y = ry; y < ry + rh; ++y) {
            const unsigned char* row = (const unsigned char*)lockedPixels + (size_t)y * (size_t)lockedPitch + (size_t)rx * 4;
            for (int i = 0; i < rw * 4; ++i) h = (h ^ row[i]) * 1099511628211u;
        }
        lastHash = h;
    }
    lockedPixels = NULL;
    real(texture);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (real == NULL) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    openLog();
    if (logFile >= 0) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        char line[64];
        const int n = snprintf(line, sizeof line, "%llu %016llx\n",
                               (unsigned long long)now.tv_sec * 1000000000ull + (unsigned long long)now.tv_nsec,
                               (unsigned long long)lastHash);
        if (write(logFile, line, (size_t)n) != n) logFile = -1;
    }
}
