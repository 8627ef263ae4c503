/*
 * Makes one shared-memory picture: a memfd sized to stride times height, mapped read-write for
 * drawing, and a wl_buffer over it from a pool that is destroyed again at once, since the protocol
 * keeps a pool's memory while its buffers live. Each failure stops with a line on standard error
 * and leaves no wl_buffer.
 */
#include "toolkit/platform/wayland/shm_buffer.h"

#include "toolkit/base/diagnostic.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace toolkit::wayland {

namespace {

std::string picture_size(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

} // namespace

ShmBuffer make_shm_buffer(wl_shm* shm, Size size)
{
    ShmBuffer made;
    made.size = size;
    // 4 bytes a pixel with no padding: 100x50 gives stride 400 and 20000 bytes.
    made.stride = size.width * 4;
    std::size_t bytes = static_cast<std::size_t>(made.stride) * static_cast<std::size_t>(size.height);
    OwnedFd memory(memfd_create("xinglan-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!memory || ftruncate(memory.get(), static_cast<off_t>(bytes)) != 0) {
        diagnose("no shared memory for a " + picture_size(size) + " picture: " + std::strerror(errno));
        return made;
    }
    made.pixels = Mapping(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory.get(), 0), bytes);
    if (!made.pixels) {
        diagnose("cannot map a " + picture_size(size) + " picture: " + std::strerror(errno));
        return made;
    }
    Owned<wl_shm_pool> pool(wl_shm_create_pool(shm, memory.get(), static_cast<std::int32_t>(bytes)));
    made.buffer.reset(
        wl_shm_pool_create_buffer(pool.get(), 0, size.width, size.height, made.stride, WL_SHM_FORMAT_ARGB8888));
    return made;
}

} // namespace toolkit::wayland
