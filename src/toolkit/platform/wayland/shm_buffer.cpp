#include "toolkit/platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace toolkit::wayland {

ShmBuffer make_shm_buffer(wl_shm* shm, Size size)
{
    ShmBuffer made;
    made.size = size;
    made.stride = size.width * 4;
    std::size_t bytes = static_cast<std::size_t>(made.stride) * static_cast<std::size_t>(size.height);
    OwnedFd memory(memfd_create("xinglan-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!memory || ftruncate(memory.get(), static_cast<off_t>(bytes)) != 0) {
        std::fprintf(stderr, "%s: no shared memory for a %dx%d picture: %s\n", program_invocation_short_name,
                     size.width, size.height, std::strerror(errno));
        return made;
    }
    made.pixels = Mapping(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory.get(), 0), bytes);
    if (!made.pixels) {
        std::fprintf(stderr, "%s: cannot map a %dx%d picture: %s\n", program_invocation_short_name, size.width,
                     size.height, std::strerror(errno));
        return made;
    }
    Owned<wl_shm_pool> pool(wl_shm_create_pool(shm, memory.get(), static_cast<std::int32_t>(bytes)));
    made.buffer.reset(
        wl_shm_pool_create_buffer(pool.get(), 0, size.width, size.height, made.stride, WL_SHM_FORMAT_ARGB8888));
    return made;
}

} // namespace toolkit::wayland
