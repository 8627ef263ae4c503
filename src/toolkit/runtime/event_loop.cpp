// One delivery routine for the message loop and every modal wait: each turn
// presents what changed, waits for the next event or animation deadline
// (never polling), lets the delivery's filter take the event or pass it to
// the windows, and advances the animations that are due.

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

// The message loop: the windows take every event but the ends of input.
class MessageLoop final : public EventDelivery {
public:
    explicit MessageLoop(UntilInputEnds at_end_of_input) : m_at_end_of_input(at_end_of_input) {}

    bool finished() override
    {
        Runtime& rt = runtime();
        // A quit request that came while a message box was open.
        if (rt.quit_pending)
            close_all_windows();
        return rt.windows.empty();
    }

    Verdict filter(const PlatformEvent& event) override
    {
        switch (event.type) {
        case PlatformEvent::Type::end_of_input:
            if (m_at_end_of_input == UntilInputEnds::stop)
                return Verdict::end_now;
            close_all_windows();
            return Verdict::taken;
        case PlatformEvent::Type::quit_requested:
            close_all_windows();
            return Verdict::taken;
        default:
            return Verdict::to_windows;
        }
    }

private:
    UntilInputEnds m_at_end_of_input;
};

} // namespace

void deliver_events(EventDelivery& delivery)
{
    Runtime& rt = runtime();
    while (!delivery.finished()) {
        repaint_windows();
        delivery.before_wait();
        std::optional<PlatformEvent> event = rt.platform->wait_event(next_animation_timeout());
        if (event) {
            EventDelivery::Verdict verdict = delivery.filter(*event);
            if (verdict == EventDelivery::Verdict::end_now)
                return;
            if (verdict == EventDelivery::Verdict::to_windows)
                dispatch_window_event(*event);
        }
        advance_animations();
    }
}

void deliver_events(UntilInputEnds at_end_of_input)
{
    MessageLoop loop(at_end_of_input);
    deliver_events(loop);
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
