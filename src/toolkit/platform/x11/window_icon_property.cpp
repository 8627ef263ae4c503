#include "toolkit/platform/x11/window_icon_property.h"

#include "toolkit/platform/png_pictures.h"
#include "toolkit/platform/x11/xlib.h"

#include <X11/Xatom.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace toolkit {

namespace {

// Words per request: 32 KiB of longs, 16 rows of the largest size.
constexpr std::size_t kPieceWords = 4096;

// A CARDINAL property of format 32 written a piece at a time into a staging
// property of the window, then moved into its place in one request.
class StagedProperty {
public:
    StagedProperty(const Xlib& xlib, Display* display, ::Window window)
        : m_xlib(xlib),
          m_display(display),
          m_window(window),
          m_staging(xlib.intern_atom(display, "_XINGLAN_STAGED_PROPERTY", False))
    {
    }

    void append(long word)
    {
        m_piece[m_piece_size++] = word;
        if (m_piece_size == m_piece.size())
            send_piece();
    }

    bool empty() const { return !m_staged && m_piece_size == 0; }

    // The staged words become the property's value; the staging property,
    // which takes the old value in exchange, is deleted.
    void move_into(Atom property)
    {
        send_piece();
        // The rotation needs both properties on the window: appending nothing
        // creates the property where the window has none and changes nothing
        // where it has one.
        long nothing = 0;
        m_xlib.change_property(m_display, m_window, property, XA_CARDINAL, 32, PropModeAppend,
                               reinterpret_cast<const unsigned char*>(&nothing), 0);
        Atom rotated[] = {m_staging, property}; // each value moves one place on
        m_xlib.rotate_window_properties(m_display, m_window, rotated, 2, 1);
        m_xlib.delete_property(m_display, m_window, m_staging);
        m_staged = false;
    }

private:
    void send_piece()
    {
        if (m_piece_size == 0)
            return;
        m_xlib.change_property(m_display, m_window, m_staging, XA_CARDINAL, 32,
                               m_staged ? PropModeAppend : PropModeReplace,
                               reinterpret_cast<const unsigned char*>(m_piece.data()), static_cast<int>(m_piece_size));
        m_staged = true;
        m_piece_size = 0;
    }

    const Xlib& m_xlib;
    Display* m_display;
    ::Window m_window;
    Atom m_staging;
    bool m_staged = false; // the staging property holds the words sent so far
    std::array<long, kPieceWords> m_piece;
    std::size_t m_piece_size = 0;
};

} // namespace

void write_window_icons(Display* display, ::Window window, const std::vector<ByteString>& pictures)
{
    const Xlib* xlib = toolkit::xlib();
    if (!xlib)
        return;
    StagedProperty icons(*xlib, display, window);
    for (ByteString picture : pictures) {
        CairoSurface icon = decode_png(picture);
        if (!icon)
            continue;
        icons.append(cairo_image_surface_get_width(icon.get()));
        icons.append(cairo_image_surface_get_height(icon.get()));
        for_each_straight_pixel(icon.get(), [&icons](int, int, std::uint32_t pixel) { icons.append(pixel); });
    }
    if (icons.empty())
        return;
    icons.move_into(xlib->intern_atom(display, "_NET_WM_ICON", False));
    xlib->flush(display);
}

} // namespace toolkit
