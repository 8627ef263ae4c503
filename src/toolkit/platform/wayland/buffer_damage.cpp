/*
 * Keeps a list of changed frame rectangles for each buffer index. changed appends to every list
 * and take empties one, so each buffer accumulates only what happened since it was last taken, and
 * a buffer added late starts with the whole frame.
 */
#include "toolkit/platform/wayland/buffer_damage.h"

#include "toolkit/base/invariant.h"

#include <numeric>
#include <utility>

namespace toolkit::wayland {

int BufferDamage::add_buffer()
{
    m_missed.push_back({Rect{0, 0, m_frame.width, m_frame.height}});
    return buffer_count() - 1;
}

void BufferDamage::changed(std::span<const Rect> rects)
{
    Rect whole{0, 0, m_frame.width, m_frame.height};
    for (std::vector<Rect>& missed : m_missed) {
        for (const Rect& rect : rects) {
            Rect clipped = intersect(rect, whole);
            if (!clipped.empty())
                missed.push_back(clipped);
        }
        // Past 16 rectangles the list collapses into one bounding box, trading extra copying for a
        // list of bounded length.
        if (missed.size() > kMostRects)
            missed = {std::accumulate(missed.begin(), missed.end(), Rect{}, unite)};
    }
}

std::vector<Rect> BufferDamage::take(int index)
{
    VERIFY(index >= 0 && index < buffer_count(), "no buffer has this index");
    return std::exchange(m_missed[static_cast<std::size_t>(index)], {});
}

} // namespace toolkit::wayland
