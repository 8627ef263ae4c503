#pragma once

// An image to draw on in drawing tests: an ARGB32 cairo surface filled with
// one colour, read back pixel by pixel.

#include "tests/pixel_checks.h"
#include "toolkit/base/geometry.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace pixel_checks {

// The colour of a pixel of a 32-bit image surface (ARGB32 or RGB24).
inline toolkit::Color surface_pixel(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    std::uint32_t argb;
    std::memcpy(&argb, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + 4 * x,
                sizeof argb);
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb)};
}

class Canvas {
public:
    Canvas(int width, int height, toolkit::Color fill)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
        , m_cr(cairo_create(m_surface.get()))
    {
        cairo_set_source_rgb(cr(), fill.red / 255.0, fill.green / 255.0, fill.blue / 255.0);
        cairo_paint(cr());
    }

    cairo_t* cr() const { return m_cr.get(); }
    cairo_surface_t* surface() const { return m_surface.get(); }
    int width() const { return cairo_image_surface_get_width(surface()); }
    int height() const { return cairo_image_surface_get_height(surface()); }
    toolkit::Rect bounds() const { return {0, 0, width(), height()}; }

    toolkit::Color pixel(int x, int y) const { return surface_pixel(surface(), x, y); }

    // How many pixels lie within tolerance of the colour.
    int count(toolkit::Color color, int tolerance) const
    {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                n += near(pixel(x, y), color, tolerance);
        return n;
    }

    // The smallest rectangle within area (the whole canvas by default) that
    // holds every pixel unlike the background; empty when there is none.
    toolkit::Rect ink(toolkit::Color background) const { return ink(bounds(), background); }
    toolkit::Rect ink(const toolkit::Rect& area, toolkit::Color background) const
    {
        toolkit::Rect box;
        for (int y = area.y; y < area.bottom(); ++y)
            for (int x = area.x; x < area.right(); ++x)
                if (pixel(x, y) != background)
                    box = toolkit::unite(box, {x, y, 1, 1});
        return box;
    }

    bool same_pixels(const Canvas& other) const
    {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (pixel(x, y) != other.pixel(x, y))
                    return false;
        return true;
    }

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    };
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> m_surface;
    std::unique_ptr<cairo_t, ContextDeleter> m_cr;
};

} // namespace pixel_checks
