#include "toolkit/platform/x11/x11_errors.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/platform/x11/x11_platform.h"
#include "toolkit/platform/x11/xlib.h"

#include <SDL_syswm.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {

// Indexed by error code. Errors may be reported on SDL's own threads.
std::array<std::atomic<bool>, 256> g_noted{};

int note_x_error(Display* display, XErrorEvent* error)
{
    if (g_noted[error->error_code].exchange(true))
        return 0;
    const Xlib* x = xlib();
    char what[160] = "";
    x->get_error_text(display, error->error_code, what, sizeof what);
    // Core requests have names; an extension's (major code 128 and up) only numbers.
    char number[16];
    std::snprintf(number, sizeof number, "%d", error->request_code);
    char request[80] = "";
    if (error->request_code < 128)
        x->get_error_database_text(display, "XRequest", number, number, request, sizeof request);
    else
        std::snprintf(request, sizeof request, "%d.%d of an extension", error->request_code, error->minor_code);
    bool window_gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    char line[400];
    std::snprintf(line, sizeof line, "X error %s on request %s for 0x%lx%s; carrying on", what, request,
                  error->resourceid, window_gone ? " (a window that is already gone)" : "");
    diagnose(line);
    return 0; // Xlib ignores the value
}

[[noreturn]] void end_for_lost_display()
{
    // Only write(2) and _exit(2): the connection broke in the middle of
    // whatever the process was doing, SDL's state and stdio's locks included.
    const char* display = std::getenv("DISPLAY");
    char line[256];
    std::snprintf(line, sizeof line, "the connection to the X display %s was lost; ending with status %d",
                  display ? display : "", kDisplayLostStatus);
    diagnose_at_once(line);
    _exit(kDisplayLostStatus);
}

int display_lost(Display*) { end_for_lost_display(); }

void display_lost_exit(Display*, void*) { end_for_lost_display(); }

} // namespace

bool install_x_error_handlers()
{
    const Xlib* x = xlib();
    if (!x)
        return false;
    x->set_error_handler(note_x_error);
    x->set_io_error_handler(display_lost);
    return true;
}

void guard_x_connection_of(SDL_Window* window)
{
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!x || !x->set_io_error_exit_handler || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    x->set_io_error_exit_handler(info.info.x11.display, display_lost_exit, nullptr);
}

} // namespace toolkit
