#pragma once

// The X11 platform: real windows on an X display, through SDL and Xlib, the
// only code of the program that includes either. It links the platform layer, and SDL privately.
//
// Living on a desktop: X errors never end the process (x11_errors.h); a lost
// X connection ends it at once with kDisplayLostStatus; SIGINT and SIGTERM
// are quit requests in every state (quit_signals.h); message boxes are modal
// dialogs of their owner (sdl_x11.h); and no helper process is left behind.

#include "toolkit/platform/platform.h"

#include <memory>

namespace toolkit {

std::unique_ptr<Platform> make_x11_platform();

} // namespace toolkit
