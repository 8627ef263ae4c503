/*
 * Reduces the compositor's scale reports to one whole drawing scale from 1 to kLargestScale.
 */
#include "toolkit/platform/wayland/compositor_scale.h"

#include <algorithm>

namespace toolkit::wayland {

std::optional<int> scale_of_outputs(std::span<const int> output_scales)
{
    if (output_scales.empty())
        return std::nullopt;
    return std::clamp(*std::max_element(output_scales.begin(), output_scales.end()), 1, kLargestScale);
}

int scale_of_fraction(unsigned preferred_120ths)
{
    // Ceiling division: 150 (1.25) gives 1 + 1 = 2, and 240 gives exactly 2.
    unsigned whole = preferred_120ths / 120 + (preferred_120ths % 120 != 0);
    return std::clamp(static_cast<int>(std::min(whole, 1000u)), 1, kLargestScale);
}

} // namespace toolkit::wayland
