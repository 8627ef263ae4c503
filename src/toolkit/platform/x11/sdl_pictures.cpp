/*
 * Makes an ARGB8888 SDL surface the size of a cairo image and stores each pixel
 * for_each_straight_pixel gives as one 32-bit word; nullptr when SDL cannot make the surface.
 */
#include "toolkit/platform/x11/sdl_pictures.h"

namespace toolkit {

SdlSurface sdl_copy(cairo_surface_t* picture)
{
    SdlSurface copy(SDL_CreateRGBSurfaceWithFormat(0, cairo_image_surface_get_width(picture),
                                                   cairo_image_surface_get_height(picture), 32,
                                                   SDL_PIXELFORMAT_ARGB8888));
    if (!copy)
        return nullptr;
    auto* pixels = static_cast<unsigned char*>(copy->pixels);
    int pitch = copy->pitch;
    for_each_straight_pixel(picture, [pixels, pitch](int x, int y, std::uint32_t pixel) {
        // Rows are reached by byte offset, since SDL's pitch may exceed four bytes per pixel.
        reinterpret_cast<std::uint32_t*>(pixels + y * pitch)[x] = pixel;
    });
    return copy;
}

} // namespace toolkit
