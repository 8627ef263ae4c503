#include "toolkit/platform/wayland/pointer_cursor.h"

#include "toolkit/platform/png_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace toolkit::wayland {

namespace {

constexpr int kDefaultThemeSize = 24;

int theme_size()
{
    const char* size = std::getenv("XCURSOR_SIZE");
    int parsed = size ? std::atoi(size) : 0;
    return parsed > 0 && parsed <= 256 ? parsed : kDefaultThemeSize;
}

} // namespace

PointerCursor::PointerCursor(wl_compositor* compositor, wl_shm* shm, const PlatformPictures& pictures)
    : m_shm(shm), m_pictures(pictures), m_surface(wl_compositor_create_surface(compositor))
{
}

bool PointerCursor::set_scale(int scale)
{
    if (scale == m_scale)
        return true;
    m_scale = scale;
    m_arrow = nullptr;
    m_theme.reset(wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), theme_size() * scale, m_shm));
    if (m_theme) {
        wl_cursor* arrow = wl_cursor_theme_get_cursor(m_theme.get(), "left_ptr");
        if (!arrow)
            arrow = wl_cursor_theme_get_cursor(m_theme.get(), "default");
        if (arrow && arrow->image_count > 0)
            m_arrow = arrow->images[0];
    }

    m_hand = {};
    CursorPicture picture = hand_cursor_for_scale(m_pictures, scale);
    CairoSurface hand = decode_png(picture.picture);
    if (!hand)
        return false;
    Size size{cairo_image_surface_get_width(hand.get()), cairo_image_surface_get_height(hand.get())};
    m_hand = make_shm_buffer(m_shm, size);
    if (!m_hand.buffer)
        return false;
    cairo_surface_flush(hand.get());
    const unsigned char* source = cairo_image_surface_get_data(hand.get());
    int source_stride = cairo_image_surface_get_stride(hand.get());
    for (int y = 0; y < size.height; ++y)
        std::memcpy(m_hand.pixels.bytes() + y * m_hand.stride, source + y * source_stride,
                    static_cast<std::size_t>(size.width) * 4);
    m_hand_hot_spot = picture.hot_spot;
    return true;
}

void PointerCursor::show(wl_pointer* pointer, std::uint32_t serial, Cursor cursor)
{
    wl_buffer* buffer = nullptr;
    Size size;
    Point hot_spot;
    if (cursor == Cursor::hand && m_hand.buffer) {
        buffer = m_hand.buffer.get();
        size = m_hand.size;
        hot_spot = m_hand_hot_spot;
    } else if (m_arrow) {
        buffer = wl_cursor_image_get_buffer(m_arrow);
        size = {static_cast<int>(m_arrow->width), static_cast<int>(m_arrow->height)};
        hot_spot = {static_cast<int>(m_arrow->hotspot_x), static_cast<int>(m_arrow->hotspot_y)};
    }
    if (!buffer || !pointer)
        return;
    // A theme without a picture at this scale gives a smaller one, which
    // shows at its own size rather than as a protocol error.
    int scale = std::max(m_scale, 1);
    int buffer_scale = size.width % scale == 0 && size.height % scale == 0 ? scale : 1;
    wl_surface_set_buffer_scale(m_surface.get(), buffer_scale);
    wl_surface_attach(m_surface.get(), buffer, 0, 0);
    wl_surface_damage_buffer(m_surface.get(), 0, 0, size.width, size.height);
    wl_surface_commit(m_surface.get());
    wl_pointer_set_cursor(pointer, serial, m_surface.get(), hot_spot.x / buffer_scale, hot_spot.y / buffer_scale);
}

} // namespace toolkit::wayland
