#pragma once

// The keys the toolkit tells apart, from the keysym xkbcommon gives for a
// key under the keyboard's layout and modifiers.

#include "toolkit/platform/platform.h"

#include <cstdint>

namespace toolkit::wayland {

Key key_of_keysym(std::uint32_t keysym);

} // namespace toolkit::wayland
