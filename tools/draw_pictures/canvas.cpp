/*
 * Shared drawing helpers: colour setters, a Canvas that owns an ARGB32 image surface and its
 * context, conversion between cairo's premultiplied pixels and the straight-alpha Image, PNG and
 * SVG writers, a gradient fill across a quad for vector output, a Catmull-Rom path smoother and a
 * seeded random generator. Raster pictures are drawn on a Canvas and read back through image(),
 * which divides alpha out; write_png multiplies it back in through surface_from_image. write_svg
 * rejects a file in which cairo fell back to an embedded bitmap.
 */
#include "canvas.hpp"

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace pictures {

void set_colour(cairo_t* cr, const Colour& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void add_stop(cairo_pattern_t* p, double offset, const Colour& c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
    // Checking the context also catches a failed surface, because cairo hands a surface's error on
    // to the context created from it.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a cairo canvas");
}

// The context holds a reference to the surface, so it is released first.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image Canvas::image() const { return image_from_surface(surface_); }

Image image_from_surface(cairo_surface_t* surface) {
    // Flushing makes pending drawing reach the pixel data before it is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool has_alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows lie stride bytes apart, which can be more than four times the width; each pixel is
        // one native-endian 32-bit word with alpha in the top byte.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const int a = has_alpha ? static_cast<int>(p >> 24) : 255;
            auto unmultiply = [a](std::uint32_t c) -> std::uint8_t {
                // Divides out premultiplied alpha with rounding, e.g. c 64 at a 128 gives (16320 +
                // 64) / 128 = 128; a fully transparent pixel gets colour 0, and min caps any
                // channel above alpha at 255.
                return a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out.at(x, y) = {unmultiply((p >> 16) & 0xff), unmultiply((p >> 8) & 0xff), unmultiply(p & 0xff),
                            static_cast<std::uint8_t>(a)};
        }
    }
    return out;
}

cairo_surface_t* surface_from_image(const Image& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            // Rounds to nearest, e.g. channel 255 at alpha 128 gives 32767 / 255 = 128.
            auto premultiply = [&p](std::uint8_t c) -> std::uint32_t { return (c * p.a + 127) / 255; };
            row[x] = (static_cast<std::uint32_t>(p.a) << 24) | (premultiply(p.r) << 16) | (premultiply(p.g) << 8) |
                     premultiply(p.b);
        }
    }
    // Tells cairo the data was written behind its back, so cached copies are dropped.
    cairo_surface_mark_dirty(s);
    return s;
}

void write_svg(const std::filesystem::path& path, int width, int height, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* s = cairo_svg_surface_create(path.c_str(), width, height);
    cairo_svg_surface_restrict_to_version(s, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    cairo_destroy(cr);
    // Finishing writes the SVG out; the status is read before the surface is destroyed.
    cairo_surface_finish(s);
    const cairo_status_t status = cairo_surface_status(s);
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string() + ": " + cairo_status_to_string(status));
    // cairo writes an <image element when it rasterises a drawing it cannot express as vectors, so
    // the written text is searched for one.
    std::ifstream written(path);
    const std::string text{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
    if (text.find("<image") != std::string::npos)
        throw std::runtime_error(path.string() + " holds a bitmap: the drawing used something SVG cannot say");
}

bool draws_vectors(cairo_t* cr) {
    return cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_SVG;
}

namespace {

Point mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The unit normal of the edges' common direction, pointing from `from` to
// `to`, and the distance between the edges along it.
std::pair<Point, double> across(const Edge& from, const Edge& to) {
    // Adding both edge vectors gives their common direction, weighted by length; n is that
    // direction turned a quarter turn.
    const double ex = (from.b.x - from.a.x) + (to.b.x - to.a.x), ey = (from.b.y - from.a.y) + (to.b.y - to.a.y);
    const double len = std::hypot(ex, ey);
    Point n{-ey / len, ex / len};
    const Point m0 = mid(from.a, from.b), m1 = mid(to.a, to.b);
    // The distance is the midpoint-to-midpoint offset projected on n; flipping a negative result
    // makes n point from `from` towards `to`.
    double width = (m1.x - m0.x) * n.x + (m1.y - m0.y) * n.y;
    if (width < 0) {
        n = {-n.x, -n.y};
        width = -width;
    }
    return {n, width};
}

} // namespace

double offset_across(const Edge& from, const Edge& to, Point p) {
    const auto [n, width] = across(from, to);
    const Point m0 = mid(from.a, from.b);
    // Gives 0 on the line through `from`'s midpoint and 1 on the parallel line through `to`'s.
    return ((p.x - m0.x) * n.x + (p.y - m0.y) * n.y) / width;
}

void fill_across(cairo_t* cr, const Edge& from, const Edge& to, const std::vector<Stop>& stops) {
    const auto [n, width] = across(from, to);
    const Point m0 = mid(from.a, from.b);
    cairo_pattern_t* g = cairo_pattern_create_linear(m0.x, m0.y, m0.x + n.x * width, m0.y + n.y * width);
    for (const Stop& stop : stops)
        add_stop(g, std::clamp(stop.offset, 0.0, 1.0), stop.colour);
    cairo_move_to(cr, from.a.x, from.a.y);
    cairo_line_to(cr, from.b.x, from.b.y);
    cairo_line_to(cr, to.b.x, to.b.y);
    cairo_line_to(cr, to.a.x, to.a.y);
    cairo_close_path(cr);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // A 0.6-device-pixel stroke in the same gradient covers the antialiased seams between
    // neighbouring quads; the distance is converted to user units so it stays thin at any scale.
    double dx = 0.6, dy = 0; // device pixels
    cairo_device_to_user_distance(cr, &dx, &dy);
    cairo_set_line_width(cr, std::hypot(dx, dy));
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

void write_png(const std::filesystem::path& path, const Image& image) {
    cairo_surface_t* s = surface_from_image(image);
    const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
}

namespace {

// Bézier control points of the Catmull-Rom segment p1 -> p2.
void catmull_rom_segment(cairo_t* cr, Point p0, Point p1, Point p2, Point p3) {
    // Catmull-Rom converted to a cubic Bézier: control points p1 + (p2 - p0) / 6 and p2 - (p3 -
    // p1) / 6.
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
}

} // namespace

void smooth_open_path(cairo_t* cr, const std::vector<Point>& pts, bool join) {
    const std::size_t n = pts.size();
    if (n < 2)
        return;
    // With join the curve continues the current path by a line to the first point instead of
    // starting a new sub-path.
    if (join)
        cairo_line_to(cr, pts[0].x, pts[0].y);
    else
        cairo_move_to(cr, pts[0].x, pts[0].y);
    // At the ends the first and last points stand in for the missing neighbours.
    for (std::size_t i = 0; i + 1 < n; ++i)
        catmull_rom_segment(cr, pts[i == 0 ? 0 : i - 1], pts[i], pts[i + 1], pts[std::min(i + 2, n - 1)]);
}

double Random::next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 of the state's 32 bits, scaled by 2^-24, give a value in [0, 1).
    return (state_ >> 8) * (1.0 / 16777216.0);
}

} // namespace pictures
