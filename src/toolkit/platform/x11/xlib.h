#pragma once

// The Xlib functions the SDL backend calls itself. SDL loads libX11 at run
// time; we open the same library (once, never closed, so that handlers set in
// it stay valid after SDL lets it go) and look the functions up there, so that
// the build links SDL alone.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace toolkit {

// libX11 1.7 and later: called when the I/O error handler returns.
using XIOErrorExitHandlerFunction = void (*)(Display*, void*);

struct Xlib {
    decltype(&XInternAtom) intern_atom = nullptr;
    decltype(&XChangeProperty) change_property = nullptr;
    decltype(&XDeleteProperty) delete_property = nullptr;
    decltype(&XRotateWindowProperties) rotate_window_properties = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XSetErrorHandler) set_error_handler = nullptr;
    decltype(&XSetIOErrorHandler) set_io_error_handler = nullptr;
    decltype(&XGetErrorText) get_error_text = nullptr;
    decltype(&XGetErrorDatabaseText) get_error_database_text = nullptr;
    decltype(&XOpenDisplay) open_display = nullptr;
    decltype(&XResourceManagerString) resource_manager_string = nullptr;
    decltype(&XCloseDisplay) close_display = nullptr;
    decltype(&XGetVisualInfo) get_visual_info = nullptr;
    decltype(&XFree) free = nullptr;
    // Null where libX11 is older than 1.7.
    void (*set_io_error_exit_handler)(Display*, XIOErrorExitHandlerFunction, void*) = nullptr;
};

// Null when libX11 cannot be loaded or lacks a function SDL needs as well.
const Xlib* xlib();

} // namespace toolkit
