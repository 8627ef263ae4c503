/*
 * Drives picture-box animation from the event loop. schedule_animation sets a control's first
 * deadline, next_animation_timeout turns the earliest deadline over all windows into a wait bound,
 * and advance_animations steps each due control by one frame. Stepping a control composes the new
 * frame, reschedules it and invalidates the control. Every deadline in next_frame_at uses the
 * platform's now_ms clock.
 */
#include "toolkit/runtime/animation.h"

#include "toolkit/runtime/runtime.h"

#include <algorithm>
#include <limits>

namespace toolkit {

void schedule_animation(Control& control)
{
    // The delay of the frame now on show is used, so that frame stays up for its full delay.
    if (control.animating())
        control.next_frame_at = runtime().platform->now_ms() +
                                static_cast<std::uint64_t>(control.picture->frames[control.frame_index].delay_ms);
}

int next_animation_timeout()
{
    Runtime& rt = runtime();
    std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
    for (auto& window : rt.windows) {
        for (Control& control : window->controls()) {
            if (control.animating())
                next = std::min(next, control.next_frame_at);
        }
    }
    // If next is still the maximum, no visible control animates, and -1 lets the wait block
    // without a timeout.
    if (next == std::numeric_limits<std::uint64_t>::max())
        return -1;
    std::uint64_t now = rt.platform->now_ms();
    // An overdue deadline gives 0. Waits are capped at 60 000 ms, which also keeps the cast to int
    // in range.
    return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 60'000));
}

void advance_animations()
{
    Runtime& rt = runtime();
    std::uint64_t now = rt.platform->now_ms();
    for (auto& window : rt.windows) {
        for (Control& control : window->controls()) {
            if (!control.animating() || control.next_frame_at > now)
                continue;
            const auto& frames = control.picture->frames;
            // After the last frame it wraps to frame 0, so the animation loops without end.
            control.frame_index = (control.frame_index + 1) % frames.size();
            // Each frame is composed as it first comes due.
            control.picture->compose_frame(control.frame_index);
            auto delay = static_cast<std::uint64_t>(frames[control.frame_index].delay_ms);
            // Keep the rhythm, but never try to catch up on frames missed while busy.
            control.next_frame_at = control.next_frame_at + delay > now ? control.next_frame_at + delay : now + delay;
            // Only this control is marked for repaint; the new frame appears at the next
            // repaint_windows.
            window->invalidate(control);
        }
    }
}

} // namespace toolkit
