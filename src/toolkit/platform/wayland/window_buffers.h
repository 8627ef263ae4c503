#pragma once

// The buffers a window's frames go to the compositor in. A frame is copied
// only where it changed: into a buffer the compositor does not hold, which
// first gets what it missed while it was held (buffer_damage.h). When the
// compositor holds them all, another is made, up to a few; beyond that the
// frame waits for a release rather than the program waiting for it.

#include "toolkit/platform/wayland/buffer_damage.h"
#include "toolkit/platform/wayland/shm_buffer.h"

#include <cairo.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace toolkit::wayland {

class WindowBuffers {
public:
    WindowBuffers(wl_shm* shm, Size frame);

    Size frame_size() const { return m_frame; }

    struct Attachment {
        wl_buffer* buffer = nullptr;
        std::vector<Rect> damage; // changed since the last attachment
    };
    // A buffer with `frame` in it, `changed` counted in; nothing while the
    // compositor holds every buffer (prepare again, with no rectangles, once
    // one is released).
    std::optional<Attachment> prepare(cairo_surface_t* frame, std::span<const Rect> changed);
    bool any_released() const;

private:
    static constexpr int kMostBuffers = 4;
    static constexpr std::size_t kMostRects = 16;

    struct Buffer {
        ShmBuffer shm;
        bool held = false;
    };
    static void on_release(void* data, wl_buffer* buffer);

    wl_shm* m_shm;
    Size m_frame;
    BufferDamage m_damage;
    std::vector<std::unique_ptr<Buffer>> m_buffers;
    std::vector<Rect> m_unshown;
};

} // namespace toolkit::wayland
