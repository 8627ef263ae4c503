#pragma once

// Owning handles for cairo's objects, one type for each kind, all from here:
// a handle destroys its object when it goes, so that no path forgets it and
// none destroys it twice. get() lends the object to cairo's calls.

#include <cairo.h>

#include <memory>

namespace toolkit {

template <auto destroy>
struct CairoDestroyer {
    template <typename Object>
    void operator()(Object* object) const
    {
        destroy(object);
    }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDestroyer<cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, CairoDestroyer<cairo_destroy>>;
using CairoRegion = std::unique_ptr<cairo_region_t, CairoDestroyer<cairo_region_destroy>>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoDestroyer<cairo_pattern_destroy>>;
using CairoFontOptions = std::unique_ptr<cairo_font_options_t, CairoDestroyer<cairo_font_options_destroy>>;

// A surface several owners share (the frames of a decoded picture, shown by
// every box that shows the picture): destroyed when the last one lets go.
using SharedCairoSurface = std::shared_ptr<cairo_surface_t>;
inline SharedCairoSurface share(CairoSurface surface)
{
    return {surface.release(), CairoDestroyer<cairo_surface_destroy>{}};
}

} // namespace toolkit
