#pragma once

// The X11 platform from its module, found beside the running program first
// (the build tree), then in the private folder it is installed to. Made only
// when X11 comes to be tried: a run whose Wayland compositor answers never
// maps the module, nor SDL and the X libraries with it, though X11 stays its
// fallback.

#include "toolkit/platform/platform.h"

#include <memory>
#include <string>

namespace app {

// Loads the module and makes its platform; null when it cannot be loaded,
// with the reason naming the module and why.
std::unique_ptr<toolkit::Platform> load_x11_platform(std::string& reason);

} // namespace app
