/* Preloaded into the program by the real-window tests: counts the frames it
 * presents in a shared 16-byte file named by QV_PRESENT_COUNT, so that the
 * test can read the frame rate from outside, at any moment, without slowing
 * the frames. The first 8 bytes are the count; the next 8 the wall-clock
 * time of the first presentation, in nanoseconds since the epoch (for the
 * time from launch to the first frame). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

static volatile uint64_t* counter;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (real == NULL) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (counter == NULL) {
        const char* path = getenv("QV_PRESENT_COUNT");
        int fd = path != NULL ? open(path, O_RDWR | O_CREAT, 0644) : -1;
        if (fd >= 0 && ftruncate(fd, 16) == 0) {
            void* p = mmap(NULL, 16, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) counter = (volatile uint64_t*)p;
        }
        if (fd >= 0) close(fd);
    }
    if (counter != NULL) {
        if (counter[1] == 0) {
            struct timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            counter[1] = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
        }
        __atomic_add_fetch(&counter[0], 1, __ATOMIC_RELAXED);
    }
    real(renderer);
}
