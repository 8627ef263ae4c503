/*
 * Chooses the hand cursor rendition and its scaled hot spot for a display scale.
 */
#include "toolkit/platform/platform.h"

#include <algorithm>

namespace toolkit {

CursorPicture hand_cursor_for_scale(const PlatformPictures& pictures, int scale)
{
    // With two renditions, scale 3 takes the second one, and hot spot (4, 6) becomes (8, 12).
    int available = std::min(scale, static_cast<int>(pictures.hand_cursors.size()));
    if (available < 1)
        return {};
    return {pictures.hand_cursors[available - 1],
            {pictures.hand_hot_spot.x * available, pictures.hand_hot_spot.y * available}};
}

} // namespace toolkit
