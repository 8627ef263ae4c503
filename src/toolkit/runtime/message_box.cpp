#include "toolkit/runtime/message_box.h"

#include "toolkit/base/cairo_handles.h"
#include "toolkit/base/diagnostic.h"
#include "toolkit/runtime/event_loop.h"
#include "toolkit/runtime/runtime.h"
#include "toolkit/runtime/scale_change.h"

#include <utility>

namespace toolkit {

struct MessageBoxSession {
    WindowHandle handle = 0;
    MessageBoxLayout layout;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::none;
    CairoSurface frame;
    int scale = 1; // the display scale the frame is composed at
    bool ok_held = false;    // the mouse went down on OK and has not come up
    bool pointer_on_ok = false;
    bool needs_paint = true;
    bool needs_present = false; // the frame is drawn, but the platform lost it
    bool dismissed = false;
};

namespace {

// Laid out in design pixels like a window, composed at the display scale.
// False when there is no image to draw on (a text too long for one, or no memory).
bool make_frame(MessageBoxSession& box, int scale)
{
    Size client = scaled(box.layout.client, scale);
    CairoSurface frame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, client.width, client.height));
    if (cairo_surface_status(frame.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_set_device_scale(frame.get(), scale, scale);
    box.frame = std::move(frame);
    box.scale = scale;
    box.needs_paint = true;
    return true;
}

void present(MessageBoxSession& box, Platform& platform)
{
    Rect all = scaled(Rect{0, 0, box.layout.client.width, box.layout.client.height}, box.scale);
    platform.present(box.handle, box.frame.get(), {&all, 1});
    box.needs_present = false;
}

void paint(MessageBoxSession& box, Platform& platform)
{
    // The desktop changed the display scale since the box was last drawn.
    if (box.scale != runtime().scale && !make_frame(box, runtime().scale))
        return;
    CairoContext cr(cairo_create(box.frame.get()));
    draw_message_box(cr.get(), box.layout, box.text, box.icon, {box.ok_held && box.pointer_on_ok, true});
    cr.reset();
    cairo_surface_flush(box.frame.get());
    box.needs_paint = false;
    present(box, platform);
}

void handle(MessageBoxSession& box, const PlatformEvent& device_event)
{
    PlatformEvent event = device_event;
    event.position = unscaled(device_event.position, runtime().scale);
    switch (event.type) {
    case PlatformEvent::Type::key_pressed:
        if (event.key == Key::enter || event.key == Key::space || event.key == Key::escape)
            box.dismissed = true;
        break;
    case PlatformEvent::Type::close_requested:
    case PlatformEvent::Type::vanished:
    case PlatformEvent::Type::end_of_input:
        box.dismissed = true;
        break;
    case PlatformEvent::Type::quit_requested:
        // The box goes, and the program's windows close once it has returned.
        box.dismissed = true;
        runtime().quit_pending = true;
        break;
    case PlatformEvent::Type::button_pressed:
        box.pointer_on_ok = box.layout.ok_button.contains(event.position);
        box.ok_held = box.pointer_on_ok;
        box.needs_paint = true;
        break;
    case PlatformEvent::Type::mouse_moved:
        if (box.ok_held) {
            box.pointer_on_ok = box.layout.ok_button.contains(event.position);
            box.needs_paint = true;
        }
        break;
    case PlatformEvent::Type::button_released:
        if (box.ok_held && box.layout.ok_button.contains(event.position))
            box.dismissed = true;
        box.ok_held = false;
        box.needs_paint = true;
        break;
    case PlatformEvent::Type::exposed:
        box.needs_present = true;
        break;
    case PlatformEvent::Type::scale_changed:
        follow_desktop_scale(event.scale);
        break;
    default:
        break;
    }
}

// The box's modal wait: it ends when the box is dismissed, paints the box
// before each wait, and takes the box's own events and every key. The other
// windows go on repainting and animating but take no input while the box is
// open: activating or clicking one hands the focus back to the box, as a
// disabled owner does, so that its keys keep working.
class ModalWait final : public EventDelivery {
public:
    ModalWait(MessageBoxSession& box, Platform& platform) : m_box(box), m_platform(platform) {}

    bool finished() override { return m_box.dismissed; }

    void before_wait() override
    {
        if (m_box.needs_paint || m_box.scale != runtime().scale)
            paint(m_box, m_platform);
        else if (m_box.needs_present)
            present(m_box, m_platform);
    }

    Verdict filter(const PlatformEvent& event) override
    {
        // Its keys reach the box whichever of the program's windows the desktop
        // gave the keyboard to.
        if (event.window == m_box.handle || event.type == PlatformEvent::Type::end_of_input ||
            event.type == PlatformEvent::Type::quit_requested || event.type == PlatformEvent::Type::key_pressed) {
            handle(m_box, event);
            return Verdict::taken;
        }
        if (event.type == PlatformEvent::Type::activated || event.type == PlatformEvent::Type::button_pressed)
            m_platform.show_window(m_box.handle, true);
        return Verdict::to_windows;
    }

private:
    MessageBoxSession& m_box;
    Platform& m_platform;
};

} // namespace

int show_message_box(std::string_view text, std::string_view caption, int style, MessageBoxIcon icon)
{
    Runtime& rt = runtime();
    if (!rt.platform_open)
        return 1;
    Platform& platform = *rt.platform;

    MessageBoxSession box;
    box.text = std::string(text);
    box.icon = icon;
    box.layout = layout_message_box(text, icon);
    if (!make_frame(box, rt.scale)) {
        diagnose("the message box \"" + std::string(caption) + "\" cannot be drawn and is not shown");
        return 1;
    }
    Size client = scaled(box.layout.client, box.scale);

    // Centred over the program's window where it lies now, or on the primary
    // monitor when there is none; in device pixels.
    Rect over = platform.primary_monitor();
    WindowHandle owner = 0;
    if (!rt.windows.empty()) {
        const Window& main = *rt.windows.front();
        owner = main.handle();
        if (std::optional<Point> at = platform.client_position(owner)) {
            Size main_client = scaled(main.design().client_size, main.scale());
            over = {at->x, at->y, main_client.width, main_client.height};
        }
    }
    Point position{over.x + (over.width - client.width) / 2, over.y + (over.height - client.height) / 2};
    box.handle = platform.create_window({.title = std::string(caption),
                                         .window_class = rt.window_class,
                                         .client_size = client,
                                         .client_position = position,
                                         .modal_for = owner,
                                         .show_in_taskbar = false});
    if (!box.handle)
        return 1;
    platform.message_box_opened(caption, text, style);

    MessageBoxSession* outer = std::exchange(rt.open_box, &box);
    platform.show_window(box.handle, true);
    paint(box, platform);
    ModalWait wait(box, platform);
    deliver_events(wait);
    rt.open_box = outer;
    platform.destroy_window(box.handle);
    return 1;
}

} // namespace toolkit
