#pragma once

// The Wayland platform: native windows under a Wayland compositor, the only
// code of the program that speaks Wayland. It links the platform layer, and
// libwayland-client, wayland-cursor, xkbcommon and libdecor privately; no GPU
// library: frames go to the compositor in shared-memory buffers.
//
// Living on a desktop: the compositor places the windows and decides their
// scale (the buffer scale follows it, scale_changed tells the runtime); a
// broken connection ends the process at once with kDisplayLostStatus
// (display_loss.h); SIGINT and SIGTERM are quit requests (quit_signal_pipe.h);
// launched programs get an activation token where the compositor offers one.

#include "toolkit/platform/platform.h"

#include <memory>
#include <string>

namespace toolkit {

// Connects to the compositor WAYLAND_DISPLAY names; null and the reason in
// words when none answers. open() does the rest.
std::unique_ptr<Platform> connect_wayland_platform(std::string& error);

} // namespace toolkit
