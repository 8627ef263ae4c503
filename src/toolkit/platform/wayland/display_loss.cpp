#include "toolkit/platform/wayland/display_loss.h"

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
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t object = 0;
        std::uint32_t code = wl_display_get_protocol_error(display, &interface, &object);
        std::fprintf(stderr, "%s: the compositor ended the connection: protocol error %u on %s@%u\n",
                     program_invocation_short_name, code, interface ? interface->name : "an unknown object", object);
    } else {
        std::fprintf(stderr, "%s: lost the connection to the compositor: %s\n", program_invocation_short_name,
                     std::strerror(error ? error : errno ? errno : EPIPE));
    }
    std::fflush(stderr);
    _exit(kDisplayLostStatus);
}

} // namespace toolkit::wayland
