#pragma once

// libdecor draws frames with a plugin it loads at run time; without one that
// loads it makes windows without a frame and says so in its own words. We
// look first, to say it in ours: the windows still show, only frameless.

#include <optional>
#include <string>

namespace toolkit::wayland {

// Why libdecor will find no frame plugin to load, or nothing when it will.
std::optional<std::string> missing_frame_plugin();

} // namespace toolkit::wayland
