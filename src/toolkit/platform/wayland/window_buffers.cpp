/*
 * Copies the changed parts of a cairo frame into shared-memory buffers for the compositor. prepare
 * records each change twice: in m_damage, which tracks what every buffer has missed, and in
 * m_unshown, the damage of the next attachment. It then picks a buffer the compositor does not
 * hold, making one while fewer than kMostBuffers exist, copies into it what it lacks and marks it
 * held. on_release, registered as each wl_buffer's listener, clears that mark.
 */
#include "toolkit/platform/wayland/window_buffers.h"

#include <cstring>
#include <numeric>
#include <utility>

namespace toolkit::wayland {

namespace {

// Copies rows rect.y up to rect.bottom(), 4 bytes per pixel, at the same place in both images,
// whose strides may differ: rect {2, 3, 10, 5} copies 40 bytes from byte 8 of each row.
void copy_rect(cairo_surface_t* frame, const ShmBuffer& target, const Rect& rect)
{
    const unsigned char* source = cairo_image_surface_get_data(frame);
    int source_stride = cairo_image_surface_get_stride(frame);
    for (int y = rect.y; y < rect.bottom(); ++y)
        std::memcpy(target.pixels.bytes() + y * target.stride + rect.x * 4, source + y * source_stride + rect.x * 4,
                    static_cast<std::size_t>(rect.width) * 4);
}

} // namespace

// m_unshown starts as the whole frame, so the first attachment damages all of it.
WindowBuffers::WindowBuffers(wl_shm* shm, Size frame)
    : m_shm(shm), m_frame(frame), m_damage(frame), m_unshown{{0, 0, frame.width, frame.height}}
{
}

// data is the Buffer given at registration; m_buffers holds unique_ptrs so that address stays put
// as the vector grows.
void WindowBuffers::on_release(void* data, wl_buffer*) { static_cast<Buffer*>(data)->held = false; }

bool WindowBuffers::any_released() const
{
    for (const auto& buffer : m_buffers) {
        if (!buffer->held)
            return true;
    }
    return false;
}

std::optional<WindowBuffers::Attachment> WindowBuffers::prepare(cairo_surface_t* frame, std::span<const Rect> changed)
{
    Rect whole{0, 0, m_frame.width, m_frame.height};
    m_damage.changed(changed);
    for (const Rect& rect : changed) {
        if (Rect clipped = intersect(rect, whole); !clipped.empty())
            m_unshown.push_back(clipped);
    }
    // More than 16 rectangles become one: unite folded over them all, starting from an empty Rect.
    if (m_unshown.size() > kMostRects)
        m_unshown = {std::accumulate(m_unshown.begin(), m_unshown.end(), Rect{}, unite)};
    if (m_unshown.empty())
        return std::nullopt;

    int free = -1;
    for (std::size_t i = 0; i < m_buffers.size() && free < 0; ++i) {
        if (!m_buffers[i]->held)
            free = static_cast<int>(i);
    }
    // The index m_damage gives the new buffer picks it from m_buffers, so both must count buffers
    // in the same order.
    if (free < 0 && m_damage.buffer_count() < kMostBuffers) {
        auto buffer = std::make_unique<Buffer>();
        buffer->shm = make_shm_buffer(m_shm, m_frame);
        // On this and the later empty answers m_unshown keeps its rectangles, so the next prepare
        // still reports them.
        if (!buffer->shm.buffer)
            return std::nullopt;
        static const wl_buffer_listener listener{.release = on_release};
        wl_buffer_add_listener(buffer->shm.buffer.get(), &listener, buffer.get());
        m_buffers.push_back(std::move(buffer));
        free = m_damage.add_buffer();
    }
    if (free < 0)
        return std::nullopt;

    Buffer& buffer = *m_buffers[static_cast<std::size_t>(free)];
    // Lets cairo finish its pending drawing into the image data before rows are read from it.
    cairo_surface_flush(frame);
    for (const Rect& rect : m_damage.take(free))
        copy_rect(frame, buffer.shm, rect);
    buffer.held = true;
    // Emptying m_unshown starts the next attachment's damage afresh.
    return Attachment{buffer.shm.buffer.get(), std::exchange(m_unshown, {})};
}

} // namespace toolkit::wayland
