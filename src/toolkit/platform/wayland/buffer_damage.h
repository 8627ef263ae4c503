#pragma once

// What each of a window's buffers has missed. The compositor holds a buffer
// from the moment it is attached until it releases it, and the frames
// presented meanwhile go into other buffers; a buffer that comes back is
// brought up to date by copying into it only the rectangles changed since it
// was last attached. A new buffer has missed everything.

#include "toolkit/base/geometry.h"

#include <span>
#include <vector>

namespace toolkit::wayland {

class BufferDamage {
public:
    explicit BufferDamage(Size frame) : m_frame(frame) {}

    // A new buffer, which has missed the whole frame; returns its index.
    int add_buffer();
    // These rectangles of the frame changed: every buffer has missed them.
    void changed(std::span<const Rect> rects);
    // What buffer `index` has missed, clipped to the frame; from now on it has missed nothing.
    std::vector<Rect> take(int index);

    int buffer_count() const { return static_cast<int>(m_missed.size()); }

private:
    // Beyond this many rectangles, a buffer's list becomes their bounding box.
    static constexpr std::size_t kMostRects = 16;

    Size m_frame;
    std::vector<std::vector<Rect>> m_missed;
};

} // namespace toolkit::wayland
