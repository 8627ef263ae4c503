#pragma once

// The compositor went away, or ended the connection over a protocol error:
// one line on standard error, naming the interface and the error where the
// connection recorded one, and the process ends at once with
// kDisplayLostStatus, touching nothing of Wayland again (no destructor runs).

struct wl_display;

namespace toolkit::wayland {

[[noreturn]] void end_for_lost_display(wl_display* display);

// libwayland's own messages in the program's voice; the one that tells of a
// protocol error is kept for end_for_lost_display's line.
void route_wayland_messages();

// `result` of a libwayland call that returns -1 on a broken connection.
inline int checked(int result, wl_display* display)
{
    if (result < 0)
        end_for_lost_display(display);
    return result;
}

} // namespace toolkit::wayland
