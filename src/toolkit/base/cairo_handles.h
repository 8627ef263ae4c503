#pragma once

// Owning handles for cairo's objects, one type for each kind, all from here:
// a handle destroys its object when it goes, so that no path forgets it and
// none destroys it twice. get() lends the object to cairo's calls.

#include "toolkit/base/owning_handle.h"

#include <cairo.h>

#include <memory>

namespace toolkit {

using CairoSurface = OwningHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoContext = OwningHandle<cairo_t, cairo_destroy>;
using CairoRegion = OwningHandle<cairo_region_t, cairo_region_destroy>;
using CairoPattern = OwningHandle<cairo_pattern_t, cairo_pattern_destroy>;
using CairoFontOptions = OwningHandle<cairo_font_options_t, cairo_font_options_destroy>;

// A surface several owners share (the frames of a decoded picture, shown by
// every box that shows the picture): destroyed when the last one lets go.
using SharedCairoSurface = std::shared_ptr<cairo_surface_t>;
inline SharedCairoSurface share(CairoSurface surface)
{
    return {surface.release(), surface.get_deleter()};
}

} // namespace toolkit
