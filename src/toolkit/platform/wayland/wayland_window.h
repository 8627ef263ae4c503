#pragma once

// One toplevel window of ours and everything the compositor knows it by.
// Members are released in reverse order: the buffers and the role objects
// before the surface they belong to.

#include "toolkit/platform/platform.h"
#include "toolkit/platform/png_pictures.h"
#include "toolkit/platform/wayland/window_buffers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::wayland {

class WaylandPlatform;

struct WaylandWindow {
    WaylandPlatform* platform = nullptr;
    WindowHandle handle = 0;
    std::string title;
    Size logical;        // the client area in the compositor's logical pixels
    int draw_scale = 1;  // frames are this many times the logical size
    int reported_scale;  // the scale the compositor last asked for, as told to the runtime
    std::vector<wl_output*> entered;
    int fractional_scale = 0; // the preferred fractional scale rounded up; 0 before the compositor says

    Owned<wl_surface> surface;
    Owned<wp_viewport> viewport;
    Owned<wp_fractional_scale_v1> fractional;
    Owned<xdg_surface> shell_surface;
    Owned<xdg_toplevel> toplevel;
    Owned<zxdg_toplevel_decoration_v1> decoration;
    Owned<libdecor_frame> frame; // instead of the three above where libdecor draws the frame

    bool committed = false;  // the role is committed: the compositor will configure it
    bool configured = false; // the first configure came and was acked
    std::unique_ptr<WindowBuffers> buffers;
    // The latest frame while it waits to be shown (for the first configure,
    // or for a buffer the compositor gives back), and its changes not yet
    // handed to the buffers.
    CairoSurface waiting_frame;
    std::vector<Rect> unsent;
};

} // namespace toolkit::wayland
