#pragma once

// A picture in shared memory that the compositor reads: 32-bit ARGB8888
// words, which are cairo's ARGB32 on a little-endian machine (premultiplied,
// as Wayland wants them).

#include "toolkit/base/geometry.h"
#include "toolkit/platform/wayland/wayland_handles.h"

namespace toolkit::wayland {

struct ShmBuffer {
    Owned<wl_buffer> buffer;
    Mapping pixels;
    Size size;
    int stride = 0;
};

// A buffer without wl_buffer when no shared memory can be had; it says why on standard error.
ShmBuffer make_shm_buffer(wl_shm* shm, Size size);

} // namespace toolkit::wayland
