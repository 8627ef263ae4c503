/*
 * Paints a control background one pixel row at a time. fill_background asks background_row_color
 * for each row's colour and fills a one-pixel strip with it, so the gradient is exact in integers.
 */
#include "ui/background_fill.h"

#include "toolkit/look/cairo_color.h"

namespace ui {

using toolkit::Color;

Color background_row_color(const toolkit::Background& background, int height, int y)
{
    const auto& stops = background.stops;
    if (stops.empty())
        return toolkit::kFaceColor;
    int segments = static_cast<int>(stops.size()) - 1;
    // Example: height 10 with three stops gives two segments and span 5; rows 0 to 4 blend stop 0
    // into stop 1, and rows 5 to 9 blend stop 1 into stop 2.
    int span = segments > 0 ? height / segments : 0;
    if (span <= 0 || y / span > segments - 1)
        return stops.back();

    const Color& from = stops[y / span];
    const Color& to = stops[y / span + 1];
    int offset = y % span;
    // Signed ints, so a falling channel truncates toward zero as well.
    auto channel = [&](int a, int b) { return static_cast<std::uint8_t>(a + (offset * (b - a)) / span); };
    return Color{channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

void fill_background(cairo_t* cr, const toolkit::Background& background, toolkit::Size area)
{
    // Fewer than two stops means every row has the same colour, so one rectangle is enough.
    if (background.stops.size() < 2) {
        toolkit::set_source_color(cr, background_row_color(background, area.height, 0));
        cairo_rectangle(cr, 0, 0, area.width, area.height);
        cairo_fill(cr);
        return;
    }

    // Save and restore keep the antialias change to this fill.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int y = 0; y < area.height; ++y) {
        toolkit::set_source_color(cr, background_row_color(background, area.height, y));
        cairo_rectangle(cr, 0, y, area.width, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace ui
