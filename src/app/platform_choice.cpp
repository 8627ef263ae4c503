/*
 * Decides which display systems to try, in order, from the --platform option, the XINGLAN_PLATFORM
 * variable and WAYLAND_DISPLAY. display_settings reads the environment once; choose_platforms then
 * works only on the settings it is given and returns the candidates with any warnings.
 */
#include "app/platform_choice.h"

#include <cstdlib>

namespace app {

std::optional<PlatformKind> parse_platform_kind(std::string_view text)
{
    // Matching is exact and case-sensitive: "Wayland" or " x11" gives nullopt.
    if (text == "wayland")
        return PlatformKind::wayland;
    if (text == "x11")
        return PlatformKind::x11;
    return std::nullopt;
}

PlatformChoice choose_platforms(const DisplaySettings& settings)
{
    PlatformChoice choice;
    if (settings.option) {
        choice.candidates = {*settings.option};
        return choice;
    }
    if (!settings.variable.empty()) {
        if (std::optional<PlatformKind> kind = parse_platform_kind(settings.variable)) {
            choice.candidates = {*kind};
            return choice;
        }
        // A variable that does not parse only warns; the choice falls through to the
        // WAYLAND_DISPLAY rule.
        choice.warnings.push_back("XINGLAN_PLATFORM=\"" + settings.variable +
                                  "\" is ignored: the platform is wayland or x11");
    }
    if (settings.wayland_display_set)
        choice.candidates = {PlatformKind::wayland, PlatformKind::x11};
    else
        choice.candidates = {PlatformKind::x11};
    return choice;
}

DisplaySettings display_settings(std::optional<PlatformKind> option)
{
    const char* variable = std::getenv("XINGLAN_PLATFORM");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    // An empty WAYLAND_DISPLAY counts as unset, the same as an absent one.
    return {option, variable ? variable : "", wayland_display && *wayland_display};
}

} // namespace app
