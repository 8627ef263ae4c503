// Each turn of the loop presents what changed, waits for the next event or
// animation deadline (never polling), handles the event and advances the
// animations that are due.

#include "toolkit/runtime/event_loop.h"

#include "toolkit/runtime/animation.h"
#include "toolkit/runtime/runtime.h"
#include "toolkit/runtime/scale_change.h"

namespace toolkit {

namespace {

void close_all_windows()
{
    while (!runtime().windows.empty())
        destroy_window(*runtime().windows.back());
}

} // namespace

void deliver_events(UntilInputEnds at_end_of_input)
{
    Runtime& rt = runtime();
    while (!rt.windows.empty()) {
        if (rt.quit_pending) {
            close_all_windows();
            break;
        }
        repaint_windows();
        std::optional<PlatformEvent> event = rt.platform->wait_event(next_animation_timeout());
        if (event && event->type == PlatformEvent::Type::end_of_input) {
            if (at_end_of_input == UntilInputEnds::stop)
                break;
            close_all_windows();
        } else if (event && event->type == PlatformEvent::Type::quit_requested) {
            close_all_windows();
        } else if (event) {
            dispatch_window_event(*event);
        }
        advance_animations();
    }
    repaint_windows();
}

void dispatch_window_event(const PlatformEvent& device_event)
{
    Window* window = find_window_by_handle(device_event.window);
    if (!window)
        return;
    if (device_event.type == PlatformEvent::Type::scale_changed) {
        follow_desktop_scale(device_event.scale);
        return;
    }
    PlatformEvent event = device_event;
    event.position = unscaled(device_event.position, window->scale());
    if (event.type == PlatformEvent::Type::exposed) {
        window->present_again();
        return;
    }
    // Gone whatever else is going on, as if it had been closed.
    if (event.type == PlatformEvent::Type::vanished) {
        destroy_window(*window);
        return;
    }
    // A message box takes all input while it is open.
    if (runtime().open_box)
        return;
    if (event.type == PlatformEvent::Type::close_requested) {
        destroy_window(*window);
        return;
    }
    window->input().handle(event);
}

void repaint_windows()
{
    Runtime& rt = runtime();
    for (auto& window : rt.windows) {
        if (!window->shown() || !window->needs_repaint())
            continue;
        std::vector<Rect> changed = window->repaint(rt.painter);
        for (Rect& rect : changed)
            rect = scaled(rect, window->scale());
        rt.platform->present(window->handle(), window->frame(), changed);
    }
}

} // namespace toolkit
