#pragma once

// Pictures for the SDL platform: SDL takes the pixels of the icon and the
// hand cursor with straight (not premultiplied) alpha.

#include "toolkit/platform/png_pictures.h"

#include <SDL.h>
#include <cairo.h>

#include <memory>

namespace toolkit {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// An ARGB8888 SDL surface with the picture's straight pixels.
SdlSurface sdl_copy(cairo_surface_t* picture);

} // namespace toolkit
