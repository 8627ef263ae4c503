#pragma once

// The platform's own pictures (the program icon, the hand cursor) arrive as
// PNG bytes; cairo reads them. Cairo keeps colours premultiplied by alpha,
// which Wayland's buffers take as they are; SDL and the X icon property want
// them straight.

#include "toolkit/base/byte_string.h"
#include "toolkit/base/cairo_handles.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace toolkit {

// Null for a null byte string or bytes that are not a PNG picture.
CairoSurface decode_png(ByteString picture);

// The width a PNG picture declares in its header; 0 when the bytes are no PNG.
int png_width(ByteString picture);

std::uint32_t straight_alpha_pixel(std::uint32_t premultiplied, bool has_alpha);

template <typename Visit>
void for_each_straight_pixel(cairo_surface_t* picture, Visit visit)
{
    cairo_surface_flush(picture);
    int width = cairo_image_surface_get_width(picture);
    int height = cairo_image_surface_get_height(picture);
    int stride = cairo_image_surface_get_stride(picture);
    bool has_alpha = cairo_image_surface_get_format(picture) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(picture);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            visit(x, y, straight_alpha_pixel(row[x], has_alpha));
    }
}

} // namespace toolkit
