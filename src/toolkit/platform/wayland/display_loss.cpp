/*
 * Takes over libwayland's log so the text of a protocol error can be kept. On a broken connection
 * it writes one line and exits with kDisplayLostStatus. route_wayland_messages must be installed
 * before the error arrives for that text to join the line.
 */
#include "toolkit/platform/wayland/display_loss.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/platform/platform.h"

#include <wayland-client.h>

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace toolkit::wayland {

namespace {

char g_protocol_error[256]; // libwayland's words for the last protocol error

void on_wayland_message(const char* format, va_list arguments)
{
    char message[sizeof g_protocol_error];
    std::vsnprintf(message, sizeof message, format, arguments);
    message[std::strcspn(message, "\n")] = '\0';
    int detail = 0;
    // A protocol error reads as interface@id: error code: text. %n records where the text starts
    // and is written only if the whole prefix matched, so detail stays 0 for any other message,
    // and the count is 0 because every conversion is suppressed.
    if (std::sscanf(message, "%*[^@ ]@%*u: error %*d: %n", &detail) == 0 && detail > 0) {
        std::snprintf(g_protocol_error, sizeof g_protocol_error, "%s", message + detail);
        return;
    }
    diagnose(std::string("wayland: ") + message);
}

} // namespace

void route_wayland_messages() { wl_log_set_handler_client(on_wayland_message); }

void end_for_lost_display(wl_display* display)
{
    int error = wl_display_get_error(display);
    char line[512];
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t object = 0;
        std::uint32_t code = wl_display_get_protocol_error(display, &interface, &object);
        std::snprintf(line, sizeof line, "the compositor ended the connection: protocol error %u on %s@%u%s%s", code,
                      interface ? interface->name : "an unknown object", object, *g_protocol_error ? ": " : "",
                      g_protocol_error);
    } else {
        // When the connection recorded no error, errno is used instead, and EPIPE when neither
        // holds one.
        std::snprintf(line, sizeof line, "lost the connection to the compositor: %s",
                      std::strerror(error ? error : errno ? errno : EPIPE));
    }
    // Only write(2) and _exit(2), as on X11: the connection broke in the
    // middle of whatever the process was doing.
    diagnose_at_once(line);
    _exit(kDisplayLostStatus);
}

} // namespace toolkit::wayland
