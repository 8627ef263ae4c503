#pragma once

// The pointer's picture over our windows: the arrow of the desktop's cursor
// theme (XCURSOR_THEME, XCURSOR_SIZE), or our own hand, both at the display
// scale: the theme is loaded at its size times the scale, and the cursor
// surface says its buffer is that many times finer, so the compositor shows
// it at the theme's size, crisp.

#include "toolkit/base/design.h"
#include "toolkit/platform/platform.h"
#include "toolkit/platform/wayland/shm_buffer.h"

#include <cstdint>

namespace toolkit::wayland {

class PointerCursor {
public:
    PointerCursor(wl_compositor* compositor, wl_shm* shm, const PlatformPictures& pictures);

    // False when our hand does not decode at that scale (the arrow shows instead).
    bool set_scale(int scale);
    // Shows `cursor` for a pointer that entered one of our windows with `serial`.
    void show(wl_pointer* pointer, std::uint32_t serial, Cursor cursor);

private:
    wl_shm* m_shm;
    PlatformPictures m_pictures;
    int m_scale = 0;
    Owned<wl_surface> m_surface;
    Owned<wl_cursor_theme> m_theme;
    wl_cursor_image* m_arrow = nullptr; // the theme's
    ShmBuffer m_hand;
    Point m_hand_hot_spot; // in the hand's pixels
};

} // namespace toolkit::wayland
