#pragma once

// What asks for the display scale at start-up: the command line's
// --scale=N, then the environment's XINGLAN_SCALE and GDK_SCALE (the toolkit
// chooses, display_scale.h).

#include "toolkit/base/display_scale.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct ScaleOption {
    std::optional<int> scale;
    std::string error; // a usage error, without the program's name
};

// Finds --scale=N or --scale N among the arguments after the program's name;
// N must be 1, 2 or 3. Other arguments are not looked at.
ScaleOption parse_scale_option(std::span<const std::string_view> arguments);

// The option with the two variables, read from the environment.
toolkit::ScaleRequest scale_request(std::optional<int> option);

} // namespace app
