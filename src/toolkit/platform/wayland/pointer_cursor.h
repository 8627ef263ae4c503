#pragma once

// The pointer's picture over our windows: the arrow of the desktop's cursor
// theme (XCURSOR_THEME, XCURSOR_SIZE), or our own hand, both at the display
// scale: the arrow is taken at the theme's size times the scale, and the
// cursor surface says its buffer is that many times finer, so the compositor
// shows it at the theme's size, crisp. The arrow comes from the theme's file
// (theme_cursor.h); where no theme has one, from wayland-cursor's own.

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
    void load_arrow(int scale);

    wl_shm* m_shm;
    PlatformPictures m_pictures;
    int m_scale = 0;
    Owned<wl_surface> m_surface;
    ShmBuffer m_arrow;
    Point m_arrow_hot_spot;
    Owned<wl_cursor_theme> m_fallback_theme;
    wl_cursor_image* m_fallback_arrow = nullptr; // the fallback theme's
    ShmBuffer m_hand;
    Point m_hand_hot_spot; // in the hand's pixels
};

} // namespace toolkit::wayland
