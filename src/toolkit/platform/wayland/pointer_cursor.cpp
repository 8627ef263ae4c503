/*
 * Keeps one cursor surface plus shared-memory buffers for an arrow and a hand cursor, rebuilt
 * whenever set_scale sees a new scale. show attaches whichever buffer suits the requested cursor.
 * The arrow comes from the cursor theme's files, with libwayland-cursor's theme loader as a second
 * source, while the hand is decoded from the platform's PNG pictures. Pixels are copied as cairo
 * and the theme give them, premultiplied, which is how Wayland's buffers take them.
 */
#include "toolkit/platform/wayland/pointer_cursor.h"

#include "toolkit/platform/png_pictures.h"
#include "toolkit/platform/wayland/theme_cursor.h"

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
    // Unparsable text or sizes outside 1 to 256 fall back to 24.
    return parsed > 0 && parsed <= 256 ? parsed : kDefaultThemeSize;
}

} // namespace

PointerCursor::PointerCursor(wl_compositor* compositor, wl_shm* shm, const PlatformPictures& pictures)
    : m_shm(shm), m_pictures(pictures), m_surface(wl_compositor_create_surface(compositor))
{
}

void PointerCursor::load_arrow(int scale)
{
    // Both sources are cleared first, so a failed reload leaves no picture from the old scale
    // behind.
    m_arrow = {};
    m_fallback_arrow = nullptr;
    m_fallback_theme.reset();
    // A theme size of 24 at scale 2 asks for 48-pixel pictures.
    int size = theme_size() * scale;
    const char* theme = std::getenv("XCURSOR_THEME");
    std::vector<std::string> folders = cursor_theme_folders();
    for (const char* name : {"left_ptr", "default"}) {
        // An unset or empty XCURSOR_THEME reads the theme named default, and left_ptr is tried
        // before default.
        std::optional<CursorImage> image = load_theme_cursor(folders, theme && *theme ? theme : "default", name, size);
        if (!image)
            continue;
        m_arrow = make_shm_buffer(m_shm, image->size);
        // If the buffer cannot be made, the theme loader is not tried either and the arrow stays
        // empty.
        if (!m_arrow.buffer)
            return;
        // Copied row by row because the buffer's stride may be wider than four bytes per picture
        // pixel.
        for (int y = 0; y < image->size.height; ++y)
            std::memcpy(m_arrow.pixels.bytes() + y * m_arrow.stride, image->pixels.data() + y * image->size.width,
                        static_cast<std::size_t>(image->size.width) * 4);
        m_arrow_hot_spot = image->hot_spot;
        return;
    }
    // The fallback gets XCURSOR_THEME as it stands, possibly null, and asks only for left_ptr.
    m_fallback_theme.reset(wl_cursor_theme_load(theme, size, m_shm));
    if (!m_fallback_theme)
        return;
    wl_cursor* arrow = wl_cursor_theme_get_cursor(m_fallback_theme.get(), "left_ptr");
    if (arrow && arrow->image_count > 0)
        m_fallback_arrow = arrow->images[0];
}

bool PointerCursor::set_scale(int scale)
{
    // An unchanged scale keeps the current buffers and answers true, even if the hand failed to
    // load at that scale before.
    if (scale == m_scale)
        return true;
    m_scale = scale;
    load_arrow(scale);

    m_hand = {};
    CursorPicture picture = hand_cursor_for_scale(m_pictures, scale);
    CairoSurface hand = decode_png(picture.picture);
    if (!hand)
        return false;
    Size size{cairo_image_surface_get_width(hand.get()), cairo_image_surface_get_height(hand.get())};
    m_hand = make_shm_buffer(m_shm, size);
    if (!m_hand.buffer)
        return false;
    // flush makes any pending cairo drawing visible in the raw data before it is copied.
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
    // A missing hand buffer falls through to the arrow, and a missing arrow to the theme loader's
    // first image.
    if (cursor == Cursor::hand && m_hand.buffer) {
        buffer = m_hand.buffer.get();
        size = m_hand.size;
        hot_spot = m_hand_hot_spot;
    } else if (m_arrow.buffer) {
        buffer = m_arrow.buffer.get();
        size = m_arrow.size;
        hot_spot = m_arrow_hot_spot;
    } else if (m_fallback_arrow) {
        buffer = wl_cursor_image_get_buffer(m_fallback_arrow);
        size = {static_cast<int>(m_fallback_arrow->width), static_cast<int>(m_fallback_arrow->height)};
        hot_spot = {static_cast<int>(m_fallback_arrow->hotspot_x), static_cast<int>(m_fallback_arrow->hotspot_y)};
    }
    if (!buffer || !pointer)
        return;
    // A theme without a picture at this scale gives a smaller one, which
    // shows at its own size rather than as a protocol error.
    int scale = std::max(m_scale, 1);
    // A 25x25 picture at scale 2 gets buffer scale 1, while a 48x48 one gets 2.
    int buffer_scale = size.width % scale == 0 && size.height % scale == 0 ? scale : 1;
    wl_surface_set_buffer_scale(m_surface.get(), buffer_scale);
    wl_surface_attach(m_surface.get(), buffer, 0, 0);
    wl_surface_damage_buffer(m_surface.get(), 0, 0, size.width, size.height);
    wl_surface_commit(m_surface.get());
    // The hot spot is in buffer pixels but set_cursor takes surface coordinates, so 10 at buffer
    // scale 2 becomes 5.
    wl_pointer_set_cursor(pointer, serial, m_surface.get(), hot_spot.x / buffer_scale, hot_spot.y / buffer_scale);
}

} // namespace toolkit::wayland
