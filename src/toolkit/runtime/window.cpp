/*
 * Builds a window's controls from its design and composes them into one frame surface, taking the
 * platform's buffer when it offers one and an image surface of its own otherwise. Invalidations
 * collect in a dirty region. repaint turns that region into at most 16 rectangles or one enclosing
 * box and clips to them. It then paints the background and the touched controls bottom first,
 * skipping those wholly covered from above. paint_control dispatches on the control's style and
 * wraps each painter call in a border and an inner clip.
 */
#include "toolkit/runtime/window.h"

#include "toolkit/base/invariant.h"
#include "toolkit/look/cairo_color.h"
#include "toolkit/look/system_look.h"
#include "toolkit/runtime/control_painter.h"
#include "toolkit/runtime/runtime.h"

#include <utility>

namespace toolkit {

namespace {

// Beyond this many separate rectangles one enclosing rectangle is cheaper to present.
constexpr int kMaxPresentedRects = 16;

} // namespace

Window::Window(const WindowDesign& design, WindowHandle handle, int scale)
    : m_design(design)
    , m_handle(handle)
    , m_scale(scale)
{
    VERIFY(scale >= 1, "a window's display scale is at least 1");
    m_controls.reserve(design.controls.size());
    for (const ControlDesign& control : design.controls)
        m_controls.emplace_back(control);
    // The frame is made here and m_composed stays false, so the first repaint draws the whole
    // window.
    make_frame();
}

void Window::make_frame()
{
    // Device pixels are design pixels times the scale: a 300 x 200 client at scale 2 asks for a
    // 600 x 400 surface.
    Size device = scaled(m_design.client_size, m_scale);
    m_frame.reset(); // a buffer of the platform's is let go before it is asked for again
    CairoSurface frame = platform_buffer(device);
    // When the platform offers no buffer, the window composes into its own ARGB32 image of the
    // same size.
    if (!frame)
        frame.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, device.width, device.height));
    VERIFY(cairo_surface_status(frame.get()) == CAIRO_STATUS_SUCCESS, "a window frame could not be made");
    cairo_surface_set_device_scale(frame.get(), m_scale, m_scale);
    m_frame = std::move(frame);
    // A new frame holds nothing yet, so the next repaint invalidates everything.
    m_composed = false;
}

CairoSurface Window::platform_buffer(Size device) const
{
    Runtime& rt = runtime();
    // Without an open platform or a window handle there is nothing to compose in, and the caller
    // falls back to its own image.
    if (!rt.platform_open || !m_handle)
        return {};
    CairoSurface buffer = rt.platform->window_buffer(m_handle, device);
    if (!buffer)
        return {};
    // The frame is drawn and presented as ARGB32 at exactly the device size, so a buffer of any
    // other format or size fails the invariant check.
    VERIFY(cairo_image_surface_get_format(buffer.get()) == CAIRO_FORMAT_ARGB32 &&
               cairo_image_surface_get_width(buffer.get()) == device.width &&
               cairo_image_surface_get_height(buffer.get()) == device.height,
           "a window's buffer is not an ARGB32 image of the window's size");
    return buffer;
}

void Window::set_scale(int scale)
{
    VERIFY(scale >= 1, "a window's display scale is at least 1");
    // An unchanged scale keeps the current frame and its contents.
    if (scale == m_scale)
        return;
    m_scale = scale;
    make_frame(); // a frame not yet composed is drawn whole at the next repaint
}

Control* Window::find(std::int32_t control_id)
{
    // Ids are matched in control order; the first control with the id wins, and an unknown id
    // gives null.
    for (Control& control : m_controls) {
        if (control.design.id == control_id)
            return &control;
    }
    return nullptr;
}

Control* Window::control_at(Point point)
{
    // The first match in control order is the topmost; hidden controls are passed over, so a press
    // falls through to what lies below them.
    for (Control& control : m_controls) {
        if (control.visible && control.rect().contains(point))
            return &control;
    }
    return nullptr;
}

void Window::invalidate(const Rect& rect)
{
    // Rectangles are clipped to the client area; one lying wholly outside it adds nothing to the
    // dirty region.
    Rect clipped = intersect(rect, {0, 0, m_design.client_size.width, m_design.client_size.height});
    if (clipped.empty())
        return;
    cairo_rectangle_int_t r{clipped.x, clipped.y, clipped.width, clipped.height};
    cairo_region_union_rectangle(m_dirty.get(), &r);
}

void Window::invalidate_all() { invalidate({0, 0, m_design.client_size.width, m_design.client_size.height}); }

// True for a frame never composed, a pending whole presentation, or any dirty area.
bool Window::needs_repaint() const { return !m_composed || m_present_whole || !cairo_region_is_empty(m_dirty.get()); }

bool Window::hidden_by_control_above(const Control& control, const ControlPainter* painter) const
{
    const Rect& rect = control.rect();
    // Only controls before this one in the order lie above it, so the scan stops when it reaches
    // the control itself.
    for (const Control& above : m_controls) {
        if (&above == &control)
            return false;
        // Without a painter only a push button paints more than its border.
        bool opaque = painter || above.kind() == ControlKind::button;
        // The covering must be whole: a control that is only partly overlapped is still drawn.
        if (above.visible && opaque && above.rect().encloses(rect))
            return true;
    }
    return false;
}

std::vector<Rect> Window::repaint(ControlPainter* painter)
{
    std::vector<Rect> rects;
    if (!needs_repaint())
        return rects;
    const Rect whole{0, 0, m_design.client_size.width, m_design.client_size.height};
    // An uncomposed frame, whether new or rescaled, is drawn whole.
    if (!m_composed)
        invalidate_all();
    if (cairo_region_is_empty(m_dirty.get())) {
        // Nothing changed since the last repaint: the frame is presented as it is.
        m_present_whole = false;
        rects.push_back(whole);
        return rects;
    }

    int count = cairo_region_num_rectangles(m_dirty.get());
    // For example, 20 dirty rectangles become one extents rectangle covering them all, which may
    // include unchanged area that is then drawn again.
    if (count > kMaxPresentedRects) {
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(m_dirty.get(), &extents);
        rects.push_back({extents.x, extents.y, extents.width, extents.height});
    } else {
        for (int i = 0; i < count; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(m_dirty.get(), i, &r);
            rects.push_back({r.x, r.y, r.width, r.height});
        }
    }
    // The region is emptied before drawing, so invalidations made from now on wait for the next
    // repaint.
    m_dirty.reset(cairo_region_create());

    CairoContext context(cairo_create(m_frame.get()));
    cairo_t* cr = context.get();
    // The clip is the union of the rectangles to present, so the background and the controls only
    // touch that area.
    for (const Rect& r : rects)
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    set_source_color(cr, m_design.background);
    cairo_paint(cr);

    // Bottom of the stack first: the first control of the order ends on top.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if (!it->visible)
            continue;
        bool touched = false;
        // A control is drawn only if it meets one of the rectangles, and the clip keeps it from
        // drawing outside them.
        for (const Rect& r : rects)
            touched = touched || intersects(r, it->rect());
        if (touched && !hidden_by_control_above(*it, painter))
            paint_control(cr, *it, painter);
    }
    // The context is released and the surface flushed, so the pixels are complete before the
    // rectangles are returned for presenting.
    context.reset();
    cairo_surface_flush(m_frame.get());
    m_composed = true;
    // A pending whole presentation returns the whole client area even though only the dirty part
    // was drawn, and the flag is cleared here.
    if (std::exchange(m_present_whole, false))
        return {whole};
    return rects;
}

void Window::paint_control(cairo_t* cr, const Control& control, ControlPainter* painter)
{
    const Rect& rect = control.rect();
    // Save and restore bracket the control's clip, so the next control starts again from the
    // repaint's clip.
    cairo_save(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);

    // Draws the border, then gives the painter a clip and an origin at the inner rectangle's top
    // left corner, so painters work in a size starting at 0,0; with no painter or no inner area
    // only the border shows.
    auto paint_inner = [&](Border border, auto&& paint) {
        draw_border(cr, rect, border);
        Rect inner = shrink(rect, border_width(border));
        if (inner.empty() || !painter)
            return;
        cairo_save(cr);
        cairo_rectangle(cr, inner.x, inner.y, inner.width, inner.height);
        cairo_clip(cr);
        cairo_translate(cr, inner.x, inner.y);
        paint(Size{inner.width, inner.height});
        cairo_restore(cr);
    };

    std::visit(
        [&](const auto& style) {
            using Style = std::decay_t<decltype(style)>;
            if constexpr (std::is_same_v<Style, LabelStyle>) {
                paint_inner(style.border, [&](Size inner) { painter->paint_label(cr, style, inner); });
            } else if constexpr (std::is_same_v<Style, PictureBoxStyle>) {
                paint_inner(style.border, [&](Size inner) {
                    // The picture box gets the frame at frame_index, or null when the control has
                    // no decoded picture.
                    const PictureFrame* frame = control.picture ? &control.picture->frames[control.frame_index] : nullptr;
                    painter->paint_picture_box(cr, style, frame, inner);
                });
            } else if constexpr (std::is_same_v<Style, HyperlinkStyle>) {
                paint_inner(style.border, [&](Size inner) {
                    painter->paint_hyperlink(cr, style, {control.hovered, control.visited}, inner);
                });
            } else {
                // Push buttons are drawn here without the painter, showing whether they are
                // pressed and whether they hold the focus.
                draw_push_button(cr, rect, style.caption, {control.pressed, m_input.focused() == &control});
            }
        },
        control.design.style);
    cairo_restore(cr);
}

} // namespace toolkit
