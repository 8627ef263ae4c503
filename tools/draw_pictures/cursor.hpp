#pragma once

#include "canvas.hpp"

namespace pictures {

inline constexpr int kCursorSize = 32;
inline constexpr int kCursorHotX = 6; // tip of the index finger
inline constexpr int kCursorHotY = 1;

// A white pointing hand with a black outline, clear elsewhere: 32 x 32 with a
// one-pixel outline, or at `scale` times that size and outline, its hot spot
// at `scale` times (kCursorHotX, kCursorHotY).
Image draw_hand_cursor(int scale = 1);

} // namespace pictures
