#include "ui/picture_box_drawing.h"

#include "ui/background_fill.h"

#include "toolkit/look/device_scale.h"

#include <algorithm>
#include <cstdint>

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
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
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
    cairo_pattern_destroy(pattern);
}

// A picture scaled to the device pixels it is drawn at, made once and kept
// with the picture itself: every box of that size shows exactly the same
// pixels wherever it lies, and a repaint only copies them. The filter
// smooths: a picture without a rendition for the display scale is enlarged.
struct ScaledCopy {
    toolkit::Size size;
    cairo_surface_t* surface = nullptr;
};

const cairo_user_data_key_t kScaledCopyKey{};

void destroy_scaled_copy(void* data)
{
    auto* copy = static_cast<ScaledCopy*>(data);
    cairo_surface_destroy(copy->surface);
    delete copy;
}

// The image at size, or null when no copy of that size can be made.
cairo_surface_t* scaled_to(cairo_surface_t* image, toolkit::Size size)
{
    toolkit::Size own{cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
    if (own == size)
        return image;
    auto* cached = static_cast<ScaledCopy*>(cairo_surface_get_user_data(image, &kScaledCopyKey));
    if (cached && cached->size == size)
        return cached->surface;

    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
    if (cairo_surface_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scaled);
        return nullptr;
    }
    cairo_t* cr = cairo_create(scaled);
    paint_scaled(cr, image, {0, 0, size.width, size.height});
    cairo_destroy(cr);
    cairo_surface_flush(scaled);

    // Replacing the key's data destroys a copy made for another size.
    cairo_surface_set_user_data(image, &kScaledCopyKey, new ScaledCopy{size, scaled}, destroy_scaled_copy);
    return scaled;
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
