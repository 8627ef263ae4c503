#pragma once

// A window built from its design. Its controls keep the control order: the
// first is on top, so it is drawn last and reached first by a press. The
// window is composed into one ARGB32 frame and patched: only the rectangles
// that changed are drawn again and presented. Everything here is in design
// pixels; at display scale N the frame has N x N device pixels for each, and
// its cairo device scale lets every drawing work in design pixels while
// lines, text and pictures come out at the device's resolution.
//
// Every control paints its whole rectangle opaquely (push buttons always,
// the others through the painter, whose contract says so), so a control that
// lies wholly under a visible one above it is neither laid out nor drawn
// until it can be seen. And a frame once composed stays valid: when the
// platform has lost what it showed (the window was shown or exposed), the
// frame is presented again, and only what changed since is drawn. Where the
// platform offers the pixels it shows the window from, the frame is composed
// in them rather than in a copy of its own.

#include "toolkit/base/cairo_handles.h"
#include "toolkit/base/design.h"
#include "toolkit/platform/platform.h"
#include "toolkit/runtime/control.h"
#include "toolkit/runtime/window_input.h"

#include <memory>
#include <vector>

namespace toolkit {

class ControlPainter;

class Window {
public:
    Window(const WindowDesign& design, WindowHandle handle, int scale = 1);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const WindowDesign& design() const { return m_design; }
    WindowHandle handle() const { return m_handle; }
    int scale() const { return m_scale; }
    // Composes the window at another display scale from now on: a new frame,
    // drawn whole at the next repaint.
    void set_scale(int scale);
    std::vector<Control>& controls() { return m_controls; }
    const std::vector<Control>& controls() const { return m_controls; }

    Control* find(std::int32_t control_id);
    // The topmost visible control under the point, enabled or not.
    Control* control_at(Point point);

    void invalidate(const Rect& rect);
    void invalidate(const Control& control) { invalidate(control.rect()); }
    void invalidate_all();
    // The platform no longer shows the frame: present it whole again.
    void present_again() { m_present_whole = true; }
    // Whether the next repaint has anything to draw or present.
    bool needs_repaint() const;

    // Draws what changed into the frame (the whole frame the first time) and
    // returns the rectangles to present, in design pixels.
    std::vector<Rect> repaint(ControlPainter* painter);
    cairo_surface_t* frame() const { return m_frame.get(); }

    // Shown once its created event has been handled; repainted from then on.
    bool shown() const { return m_shown; }
    void show()
    {
        m_shown = true;
        present_again();
    }

    WindowInput& input() { return m_input; }

private:
    void make_frame();
    // The platform's pixels for the window to compose in, if it offers them.
    CairoSurface platform_buffer(Size device) const;
    bool hidden_by_control_above(const Control& control, const ControlPainter* painter) const;
    void paint_control(cairo_t* cr, const Control& control, ControlPainter* painter);

    const WindowDesign& m_design;
    WindowHandle m_handle;
    int m_scale;
    std::vector<Control> m_controls;
    CairoSurface m_frame;
    CairoRegion m_dirty{cairo_region_create()};
    bool m_composed = false;      // the frame holds the whole window as it was at the last repaint
    bool m_present_whole = false; // the platform lost what it showed
    bool m_shown = false;
    WindowInput m_input{*this};
};

} // namespace toolkit
