#pragma once

// The window's own pictures, embedded by the build from ui/pictures/ in
// byte-string form: the animated ball and the banner (GIF), the program icon
// at five sizes and the hand cursor (PNG). The ball, the banner and the hand
// cursor come again drawn at 2 and 3 times their size (the _2x and _3x
// names, from the @2x and @3x files) for high-density screens.

#include "toolkit/base/geometry.h"

#include <cstdint>

namespace ui {

extern const std::uint8_t ball_picture[], ball_picture_2x[], ball_picture_3x[];
extern const std::uint8_t banner_picture[], banner_picture_2x[], banner_picture_3x[];
extern const std::uint8_t icon_32_picture[];
extern const std::uint8_t icon_48_picture[];
extern const std::uint8_t icon_64_picture[];
extern const std::uint8_t icon_96_picture[];
extern const std::uint8_t icon_256_picture[];
extern const std::uint8_t hand_cursor_picture[], hand_cursor_picture_2x[], hand_cursor_picture_3x[];

// The fingertip of the hand cursor, in the 1x cursor picture's pixels.
inline constexpr toolkit::Point kHandHotSpot{6, 1};

} // namespace ui
