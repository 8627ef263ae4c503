/*
 * Follows a desktop scale request: the clamped scale rebuilds the shared picture set, the platform
 * is told, then each window's controls decode their picture bytes again before the window takes
 * the new scale.
 */
#include "toolkit/runtime/scale_change.h"

#include "toolkit/base/display_scale.h"
#include "toolkit/runtime/runtime.h"

#include <algorithm>

namespace toolkit {

void follow_desktop_scale(int asked)
{
    Runtime& rt = runtime();
    int scale = std::clamp(asked, 1, kMaxDisplayScale);
    // Nothing changes when the user fixed the scale, the scale is already current, or no platform
    // is open.
    if (rt.scale_fixed || scale == rt.scale || !rt.platform_open)
        return;
    rt.scale = scale;
    rt.pictures = DisplayPictures(rt.renditions, scale);
    rt.platform->set_display_scale(scale);
    for (auto& window : rt.windows) {
        for (Control& control : window->controls()) {
            if (control.picture_bytes.empty())
                continue;
            // The same picture, so the same frames: the animation goes on where it was.
            control.picture = rt.pictures.decode(control.picture_bytes.view());
            if (!control.picture || control.frame_index >= control.picture->frames.size())
                control.frame_index = 0;
            else
                control.picture->compose_frame(control.frame_index);
        }
        window->set_scale(scale);
    }
}

} // namespace toolkit
