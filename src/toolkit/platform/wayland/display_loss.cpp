#include "toolkit/platform/wayland/display_loss.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/platform/platform.h"

#include <wayland-client.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace toolkit::wayland {

void end_for_lost_display(wl_display* display)
{
    int error = wl_display_get_error(display);
    char line[256];
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t object = 0;
        std::uint32_t code = wl_display_get_protocol_error(display, &interface, &object);
        std::snprintf(line, sizeof line, "the compositor ended the connection: protocol error %u on %s@%u", code,
                      interface ? interface->name : "an unknown object", object);
    } else {
        std::snprintf(line, sizeof line, "lost the connection to the compositor: %s",
                      std::strerror(error ? error : errno ? errno : EPIPE));
    }
    // Only write(2) and _exit(2), as on X11: the connection broke in the
    // middle of whatever the process was doing.
    diagnose_at_once(line);
    _exit(kDisplayLostStatus);
}

} // namespace toolkit::wayland
