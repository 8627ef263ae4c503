#pragma once

// Before SDL opens the X display, the platform opens it once itself. When SDL
// cannot connect it says only "x11 not available", and on a display whose
// pixels it has no format for it shows a blank window without a word. The
// probe learns, in words, why a connection fails, and what kind of pixels the
// display has; on the way it reads the desktop's X resources, so that no
// other connection is needed for them.

#include "toolkit/platform/x11/x_server_address.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Xlib's Display, without Xlib's macros (None, Bool ...) in every file that includes this.
struct _XDisplay;

namespace toolkit {

struct XDisplayFacts {
    int depth = 0;        // of the screen's default visual
    int visual_class = 0; // of the default visual: TrueColor, PseudoColor ... (X11/X.h)
    // A TrueColor visual of the screen with 8 bits of red, green and blue, 24
    // deep (or 32); nothing when there is none.
    std::optional<unsigned long> rgb_visual;
    std::optional<std::string> resources; // the desktop's X resources (x_resources.h)
};

struct CloseXDisplay {
    void operator()(_XDisplay* display) const;
};
using XDisplayConnection = std::unique_ptr<_XDisplay, CloseXDisplay>;

struct XDisplayProbe {
    std::optional<XDisplayFacts> facts; // nothing when the display cannot be opened
    std::string failure;                // then why, in words
    // Kept open until SDL has its own connection: a server whose last client
    // leaves resets, and refuses new clients meanwhile.
    XDisplayConnection connection;
};

XDisplayProbe probe_x_display(const char* display_name);

// Why no connection to the X server at this address can be made, in words,
// learnt by connecting to its socket once more: no such display, connection
// refused, not authorised (the server said why: `server_reason`), out of file
// descriptors.
std::string x_connection_failure(const std::optional<XServerAddress>& address, std::string_view server_reason);

// "TrueColor", "PseudoColor" ...
std::string x_visual_class_name(int visual_class);

} // namespace toolkit
