#pragma once

// The X11 platform from its module, found beside the running program first
// (the build tree), then in the private folder it is installed to. The module,
// and with it SDL and the X libraries, is loaded only when the platform is
// opened: a run whose Wayland compositor answers never maps them, though X11
// stays its fallback.

#include "toolkit/platform/platform.h"

#include <memory>

namespace app {

// A platform whose open() loads the module first; one that cannot be loaded
// fails to open, naming the module and why.
std::unique_ptr<toolkit::Platform> x11_platform_from_module();

} // namespace app
