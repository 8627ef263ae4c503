#pragma once

// Which display system the program's window goes to. An explicit choice
// decides alone: the option --platform, else the variable XINGLAN_PLATFORM.
// Otherwise a session whose WAYLAND_DISPLAY is set tries its compositor
// first and the X display after it (a compositor that does not answer, or a
// program run under XWayland from an X session); anywhere else the X display.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class PlatformKind { wayland, x11 };

// "wayland" or "x11", nothing else.
std::optional<PlatformKind> parse_platform_kind(std::string_view text);

struct DisplaySettings {
    std::optional<PlatformKind> option; // --platform, already checked
    std::string variable;               // XINGLAN_PLATFORM; empty counts as unset
    bool wayland_display_set = false;   // WAYLAND_DISPLAY
};

struct PlatformChoice {
    std::vector<PlatformKind> candidates; // in order; never empty
    std::vector<std::string> warnings;    // one line each, for standard error
};

PlatformChoice choose_platforms(const DisplaySettings& settings);

// The settings as the environment has them, with the option.
DisplaySettings display_settings(std::optional<PlatformKind> option);

} // namespace app
