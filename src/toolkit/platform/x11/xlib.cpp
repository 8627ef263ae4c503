/*
 * Opens libX11 on the first call and resolves the Xlib entry points the backend uses into one
 * static table. Every later call returns the same table, or null if the library or any required
 * symbol was missing.
 */
#include "toolkit/platform/x11/xlib.h"

#include <dlfcn.h>

namespace toolkit {

const Xlib* xlib()
{
    // The lambda runs once under static initialisation, so a failed load is never retried.
    static const Xlib* const loaded = []() -> const Xlib* {
        // The handle is never passed to dlclose, so the resolved pointers stay usable for the
        // whole process.
        void* library = dlopen("libX11.so.6", RTLD_LAZY);
        if (!library)
            return nullptr;
        static Xlib functions;
        auto find = [library]<typename Function>(Function& function, const char* name) {
            function = reinterpret_cast<Function>(dlsym(library, name));
            return function != nullptr;
        };
        // The && chain stops at the first missing symbol and leaves the later members null. The
        // table is then not returned at all.
        bool complete = find(functions.intern_atom, "XInternAtom") &&
                        find(functions.change_property, "XChangeProperty") &&
                        find(functions.delete_property, "XDeleteProperty") &&
                        find(functions.rotate_window_properties, "XRotateWindowProperties") &&
                        find(functions.flush, "XFlush") &&
                        find(functions.set_error_handler, "XSetErrorHandler") &&
                        find(functions.set_io_error_handler, "XSetIOErrorHandler") &&
                        find(functions.get_error_text, "XGetErrorText") &&
                        find(functions.get_error_database_text, "XGetErrorDatabaseText") &&
                        find(functions.open_display, "XOpenDisplay") &&
                        find(functions.resource_manager_string, "XResourceManagerString") &&
                        find(functions.close_display, "XCloseDisplay") &&
                        find(functions.get_visual_info, "XGetVisualInfo") && find(functions.free, "XFree");
        // This lookup sits outside the chain, so a libX11 without this function still loads and
        // the member stays null.
        find(functions.set_io_error_exit_handler, "XSetIOErrorExitHandler");
        return complete ? &functions : nullptr;
    }();
    return loaded;
}

} // namespace toolkit
