// Any bytes at all: decode_picture returns, with a well-formed picture or
// nothing, and never crashes, leaks, reads or writes out of bounds, hangs or
// runs out of memory.

#include "toolkit/pictures/picture.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void malformed(const char* what)
{
    std::fprintf(stderr, "decode_picture gave a malformed picture: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<toolkit::Picture> picture = toolkit::decode_picture({data, size});
    if (!picture)
        return 0;
    if (picture->width <= 0 || picture->height <= 0 || picture->width > 8192 || picture->height > 8192)
        malformed("size out of range");
    if (picture->frames.empty())
        malformed("no frame");
    std::uint32_t sum = 0;
    for (const toolkit::PictureFrame& frame : picture->frames) {
        cairo_surface_t* image = frame.image.get();
        if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
            cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24 ||
            cairo_image_surface_get_width(image) != picture->width ||
            cairo_image_surface_get_height(image) != picture->height)
            malformed("a frame that is not an RGB24 image of the picture's size");
        if (frame.delay_ms < 0 || (picture->frames.size() > 1 && frame.delay_ms == 0))
            malformed("a frame delay out of range");
        // Every pixel is read, so that one left unwritten or out of bounds shows.
        const unsigned char* pixels = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, pixels + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, sizeof pixel);
                sum += pixel;
            }
        }
    }
    volatile std::uint32_t sink = sum;
    static_cast<void>(sink);
    return 0;
}
