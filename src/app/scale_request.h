#pragma once

// What asks for the display scale at start-up: the command line's --scale
// (command_line.h), then the environment's XINGLAN_SCALE and GDK_SCALE; the
// toolkit chooses (display_scale.h).

#include "toolkit/base/display_scale.h"

#include <optional>

namespace app {

// The option with the two variables, read from the environment.
toolkit::ScaleRequest scale_request(std::optional<int> option);

} // namespace app
