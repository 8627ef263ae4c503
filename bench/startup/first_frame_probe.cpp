// Preloaded into the program and the reference by the start-up comparison:
// when a process first puts a frame on the screen (its first
// SDL_UpdateWindowSurfaceRects returns), the CPU time it has used so far, all
// threads together, is written in microseconds to the file named by
// XINGLAN_FIRST_FRAME_CPU_FILE. Either process may load SDL into a scope of
// its own (the program loads its X11 platform as a module), so SDL's function
// is looked up in the SDL library itself.

#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;
struct SDL_Rect;

namespace {

using UpdateRects = int (*)(SDL_Window*, const SDL_Rect*, int);

UpdateRects sdl_update_rects()
{
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return sdl ? reinterpret_cast<UpdateRects>(dlsym(sdl, "SDL_UpdateWindowSurfaceRects")) : nullptr;
}

void note_cpu_time()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    const char* path = std::getenv("XINGLAN_FIRST_FRAME_CPU_FILE");
    if (!path)
        return;
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%lld\n", static_cast<long long>(used.tv_sec) * 1000000 + used.tv_nsec / 1000);
        std::fclose(file);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int SDL_UpdateWindowSurfaceRects(SDL_Window* window,
                                                                                   const SDL_Rect* rects, int count)
{
    static const UpdateRects update = sdl_update_rects();
    static bool noted = false;
    int result = update ? update(window, rects, count) : -1;
    if (!noted) {
        noted = true;
        note_cpu_time();
    }
    return result;
}
