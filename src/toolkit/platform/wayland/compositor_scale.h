#pragma once

// The display scale the compositor asks a window to draw at, from what it
// says: the integer scales of the outputs (wl_output.scale), or the preferred
// fractional scale in 120ths (wp_fractional_scale_v1). Frames are composed
// at whole scales only, so a fractional one is rounded up (a 1.25 desktop
// gets 2x frames that the compositor brings down, never blurry 1x frames
// enlarged), and no further than the largest scale the program draws at.

#include <optional>
#include <span>

namespace toolkit::wayland {

inline constexpr int kLargestScale = 3;

// The largest of the outputs' scales (a window across two outputs is drawn
// for the finer one); nothing when no output has said.
std::optional<int> scale_of_outputs(std::span<const int> output_scales);

// A preferred scale of n/120, rounded up to 1, 2 or 3.
int scale_of_fraction(unsigned preferred_120ths);

} // namespace toolkit::wayland
