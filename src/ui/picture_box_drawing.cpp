#include "ui/picture_box_drawing.h"

#include "ui/background_fill.h"

#include "toolkit/base/cairo_handles.h"
#include "toolkit/look/device_scale.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace ui {

namespace {

toolkit::Rect fitted(toolkit::Size picture, toolkit::Size inner)
{
    std::int64_t pw = picture.width, ph = picture.height, iw = inner.width, ih = inner.height;
    std::int64_t width = 0, height = 0;
    // iw / pw <= ih / ph, cross-multiplied: the width limits the scale.
    if (iw * ph <= ih * pw) {
        width = std::min(pw, iw);
        height = ph * width / pw;
    } else {
        height = std::min(ph, ih);
        width = pw * height / ph;
    }
    return {static_cast<int>((iw - width) / 2), static_cast<int>((ih - height) / 2), static_cast<int>(width),
            static_cast<int>(height)};
}

// Draws the whole image scaled onto place.
void paint_scaled(cairo_t* cr, cairo_surface_t* image, const toolkit::Rect& place)
{
    // The pattern maps the whole image onto the place; PAD keeps the filter
    // from blending the edge pixels with transparency.
    toolkit::CairoPattern owned(cairo_pattern_create_for_surface(image));
    cairo_pattern_t* pattern = owned.get();
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, static_cast<double>(cairo_image_surface_get_width(image)) / place.width,
                            static_cast<double>(cairo_image_surface_get_height(image)) / place.height);
    cairo_matrix_translate(&matrix, -place.x, -place.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, place.x, place.y, place.width, place.height);
    cairo_fill(cr);
}

// A picture scaled to the device pixels it is drawn at, made once and kept
// with the picture itself: every box of that size shows exactly the same
// pixels wherever it lies, and a repaint only copies them. The filter
// smooths: a picture without a rendition for the display scale is enlarged.
struct ScaledCopy {
    toolkit::Size size;
    toolkit::CairoSurface surface;
};

const cairo_user_data_key_t kScaledCopyKey{};

// Cairo lets go of a surface's user data through a destroy function.
void destroy_scaled_copy(void* data) { delete static_cast<ScaledCopy*>(data); }

// The image at size, or null when no copy of that size can be made.
cairo_surface_t* scaled_to(cairo_surface_t* image, toolkit::Size size)
{
    toolkit::Size own{cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
    if (own == size)
        return image;
    auto* cached = static_cast<ScaledCopy*>(cairo_surface_get_user_data(image, &kScaledCopyKey));
    if (cached && cached->size == size)
        return cached->surface.get();

    toolkit::CairoSurface scaled(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
    if (cairo_surface_status(scaled.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    toolkit::CairoContext cr(cairo_create(scaled.get()));
    paint_scaled(cr.get(), image, {0, 0, size.width, size.height});
    cr.reset();
    cairo_surface_flush(scaled.get());

    // Replacing the key's data destroys a copy made for another size.
    auto copy = std::make_unique<ScaledCopy>(ScaledCopy{size, std::move(scaled)});
    cairo_surface_t* made = copy->surface.get();
    if (cairo_surface_set_user_data(image, &kScaledCopyKey, copy.get(), destroy_scaled_copy) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    copy.release(); // the image owns it now
    return made;
}

} // namespace

toolkit::Rect picture_placement(toolkit::DisplayMode mode, toolkit::Size picture, toolkit::Size inner)
{
    if (picture.width <= 0 || picture.height <= 0 || inner.width <= 0 || inner.height <= 0)
        return {};
    if (mode == toolkit::DisplayMode::stretch)
        return {0, 0, inner.width, inner.height};
    return fitted(picture, inner);
}

void draw_picture_box(cairo_t* cr, const toolkit::PictureBoxStyle& style, const toolkit::PictureFrame* frame,
                      toolkit::Size inner)
{
    fill_background(cr, style.background, inner);
    if (!frame || !frame->image)
        return;

    // The placement is the design's, in picture pixels, whatever the detail
    // of the frame; it is drawn at the device's resolution.
    cairo_surface_t* image = frame->image.get();
    toolkit::Size size{cairo_image_surface_get_width(image) / frame->scale,
                       cairo_image_surface_get_height(image) / frame->scale};
    toolkit::Rect place = picture_placement(style.mode, size, inner);
    if (place.empty())
        return;

    int scale = toolkit::device_scale(cr);
    toolkit::Rect device = toolkit::scaled(place, scale);
    cairo_save(cr);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    if (cairo_surface_t* copy = scaled_to(image, {device.width, device.height})) {
        cairo_set_source_surface(cr, copy, device.x, device.y);
        cairo_rectangle(cr, device.x, device.y, device.width, device.height);
        cairo_fill(cr);
    } else {
        // Too large a copy to keep: scaled on the way instead.
        paint_scaled(cr, image, device);
    }
    cairo_restore(cr);
}

} // namespace ui
