#include "toolkit/platform/wayland/display_loss.h"

#include "toolkit/platform/platform.h"

#include <wayland-client.h>

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace toolkit::wayland {

namespace {

char g_protocol_error[256]; // libwayland's words for the last protocol error

void on_wayland_message(const char* format, va_list arguments)
{
    char message[sizeof g_protocol_error];
    std::vsnprintf(message, sizeof message, format, arguments);
    message[std::strcspn(message, "\n")] = '\0';
    int detail = 0;
    if (std::sscanf(message, "%*[^@ ]@%*u: error %*d: %n", &detail) == 0 && detail > 0) {
        std::snprintf(g_protocol_error, sizeof g_protocol_error, "%s", message + detail);
        return;
    }
    std::fprintf(stderr, "%s: wayland: %s\n", program_invocation_short_name, message);
}

} // namespace

void route_wayland_messages() { wl_log_set_handler_client(on_wayland_message); }

void end_for_lost_display(wl_display* display)
{
    int error = wl_display_get_error(display);
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t object = 0;
        std::uint32_t code = wl_display_get_protocol_error(display, &interface, &object);
        std::fprintf(stderr, "%s: the compositor ended the connection: protocol error %u on %s@%u%s%s\n",
                     program_invocation_short_name, code, interface ? interface->name : "an unknown object", object,
                     *g_protocol_error ? ": " : "", g_protocol_error);
    } else {
        std::fprintf(stderr, "%s: lost the connection to the compositor: %s\n", program_invocation_short_name,
                     std::strerror(error ? error : errno ? errno : EPIPE));
    }
    std::fflush(stderr);
    _exit(kDisplayLostStatus);
}

} // namespace toolkit::wayland
