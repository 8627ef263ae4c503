#pragma once

// The SDL platform: real windows on the desktop, the only code of the program
// that includes SDL or X11. It links the platform layer, and SDL privately.

#include "toolkit/platform/platform.h"

#include <memory>

namespace toolkit {

std::unique_ptr<Platform> make_sdl_platform();

} // namespace toolkit
