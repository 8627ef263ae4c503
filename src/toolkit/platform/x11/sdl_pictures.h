#pragma once

// Pictures for the SDL platform: SDL takes the pixels of the icon and the
// hand cursor with straight (not premultiplied) alpha.

#include "toolkit/platform/png_pictures.h"
#include "toolkit/platform/x11/sdl_handles.h"

#include <cairo.h>

namespace toolkit {

// An ARGB8888 SDL surface with the picture's straight pixels.
SdlSurface sdl_copy(cairo_surface_t* picture);

} // namespace toolkit
