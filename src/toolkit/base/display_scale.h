#pragma once

// The display scale: how many device pixels stand for one pixel of the
// designs, a whole number from 1 to 3. The first valid setting decides: the
// command line's option, then the environment variables in their order, then
// the scale the desktop asks for (on X11 its Xft.dpi resource, on Wayland the
// compositor's output scale). A window that would not fit the screen's work area at that
// scale, with its frame, gets the largest scale at which it fits.

#include "toolkit/base/geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

inline constexpr int kMaxDisplayScale = 3;

// "1", "2" or "3", nothing else.
std::optional<int> parse_display_scale(std::string_view text);

struct ScaleVariable {
    std::string name;
    std::string value; // an empty value counts as unset
};

struct ScaleRequest {
    std::optional<int> option;            // already checked by the command line
    std::vector<ScaleVariable> variables; // in order of precedence
};

struct ScaleLimits {
    Size client;    // the window's client area at scale 1
    Size frame;     // what the frame adds around it, not scaled
    Size work_area; // of the screen; empty when unknown: no limit
};

struct ScaleChoice {
    int scale = 1;
    bool fixed = false; // asked for by the user: the desktop's later changes do not move it
    std::vector<std::string> warnings; // one line each, for standard error
};

// Invalid variables are skipped with a warning; so is lowering a scale that
// the option or a variable asked for. The desktop's scale is kept within 1 to 3.
ScaleChoice choose_display_scale(const ScaleRequest& request, std::optional<int> desktop_scale,
                                 const ScaleLimits& limits);

} // namespace toolkit
