#pragma once

// The SDL platform: real windows on the desktop, the only code of the program
// that includes SDL or X11. It links the platform layer, and SDL privately.
//
// Living on a desktop: X errors never end the process (x11_errors.h); a lost
// X connection ends it at once with kDisplayLostStatus; SIGINT and SIGTERM
// are quit requests in every state (quit_signals.h); message boxes are modal
// dialogs of their owner (sdl_x11.h); and no helper process is left behind.

#include "toolkit/platform/platform.h"

#include <memory>

namespace toolkit {

// The exit status when the connection to the X display breaks under the
// running program (EX_UNAVAILABLE of sysexits.h: the display service went
// away). Distinct from 0 (closed or farewell) and 255 (fatal error).
inline constexpr int kDisplayLostStatus = 69;

std::unique_ptr<Platform> make_sdl_platform();

} // namespace toolkit
