#pragma once

// Text, for the system's own parts and the program's labels alike: one Pango
// context on the default font map with one rendering setup (grey
// antialiasing, slight hinting, whole-pixel advances), and one cache of
// layouts keyed by everything a layout is made from, so that an unchanged
// text is shaped once however often it is drawn. For the GUI thread.

#include "toolkit/base/design.h"
#include "toolkit/base/geometry.h"
#include "toolkit/look/pango_handles.h"

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <string>

namespace toolkit {

enum class LineSpacing {
    font,             // the face's own ascent, descent and gap
    character_height, // the character height: lines as close as the design's faces set them
};

// What a layout is made from. Lines break at "\n", "\r\n" and "\r".
struct TextRequest {
    std::string text;
    Font font;            // an empty face is the system GUI font
    int wrap_width = -1;  // pixels; negative never wraps
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    bool single_line = false; // line breaks do not break
    LineSpacing line_spacing = LineSpacing::font;

    friend bool operator==(const TextRequest&, const TextRequest&) = default;
};

// The layout of request, valid until the next call, for the target texts were
// last drawn on (before any, an untransformed image).
PangoLayout* text_layout(const TextRequest& request);
// The layout of request for drawing on cr: the context follows cr's
// transformation and target first.
PangoLayout* text_layout(cairo_t* cr, const TextRequest& request);

// The layout's logical extents in whole pixels, relative to its origin.
Rect logical_extents(PangoLayout* layout);

// Draws the layout with its origin at origin, in one colour, with no box
// behind the letters.
void show_layout(cairo_t* cr, PangoLayout* layout, Point origin, Color color);

} // namespace toolkit
