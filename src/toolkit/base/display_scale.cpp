/*
 * Picks the display scale from the user's request, the desktop's scale and the room on screen. The
 * first source that is set and parses wins, and the desktop's scale is used only when nothing was
 * asked. The scale then steps down until the scaled client plus the unscaled frame fits the work
 * area.
 */
#include "toolkit/base/display_scale.h"

#include <algorithm>

namespace toolkit {

namespace {

bool fits(const ScaleLimits& limits, int scale)
{
    // A work area that is unknown (zero or negative) lets any scale fit.
    if (limits.work_area.width <= 0 || limits.work_area.height <= 0)
        return true;
    return scale * limits.client.width + limits.frame.width <= limits.work_area.width &&
           scale * limits.client.height + limits.frame.height <= limits.work_area.height;
}

} // namespace

std::optional<int> parse_display_scale(std::string_view text)
{
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kMaxDisplayScale)
        return text[0] - '0';
    return std::nullopt;
}

ScaleChoice choose_display_scale(const ScaleRequest& request, std::optional<int> desktop_scale,
                                 const ScaleLimits& limits)
{
    ScaleChoice choice;
    std::optional<int> asked = request.option;
    for (const ScaleVariable& variable : request.variables) {
        // Once a scale is found, later variables are not read, so an invalid one after it draws no
        // warning.
        if (asked)
            break;
        if (variable.value.empty())
            continue;
        asked = parse_display_scale(variable.value);
        if (!asked)
            choice.warnings.push_back(variable.name + "=\"" + variable.value +
                                      "\" is ignored: the display scale is 1, 2 or 3");
    }
    bool explicitly_asked = asked.has_value();
    choice.fixed = explicitly_asked;
    if (!asked && desktop_scale)
        asked = std::clamp(*desktop_scale, 1, kMaxDisplayScale);

    choice.scale = asked.value_or(1);
    // Client 800x600, frame 20x40, work area 1920x1040 at scale 2: 2 × 600 + 40 = 1240 > 1040, so
    // scale 1 is used. Scale 1 is never tested.
    while (choice.scale > 1 && !fits(limits, choice.scale))
        --choice.scale;
    // A desktop scale lowered to fit draws no warning.
    if (explicitly_asked && choice.scale != *asked) {
        choice.warnings.push_back("the window at display scale " + std::to_string(*asked) + " does not fit the " +
                                  std::to_string(limits.work_area.width) + "x" +
                                  std::to_string(limits.work_area.height) + " work area; scale " +
                                  std::to_string(choice.scale) + " is used");
    }
    return choice;
}

} // namespace toolkit
