#pragma once

// Device pixels per design pixel of the surface a context draws on: a
// window's frame at display scale N has a cairo device scale of N, so its
// drawing works in design pixels. Drawing that places device pixels itself
// (a picture copied pixel for pixel) asks for it here.

#include "toolkit/base/invariant.h"

#include <cairo.h>

#include <cmath>

namespace toolkit {

inline int device_scale(cairo_t* cr)
{
    double x_scale = 1, y_scale = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &x_scale, &y_scale);
    VERIFY(x_scale == y_scale && x_scale >= 1 && x_scale == std::floor(x_scale),
           "a surface's device scale is a whole number, the same both ways");
    return static_cast<int>(x_scale);
}

} // namespace toolkit
