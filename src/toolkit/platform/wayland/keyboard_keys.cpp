/*
 * Maps the few keysyms the toolkit tells apart onto Key, folding keypad and left-tab variants into
 * their main keys; every other keysym gives Key::other.
 */
#include "toolkit/platform/wayland/keyboard_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace toolkit::wayland {

Key key_of_keysym(std::uint32_t keysym)
{
    switch (keysym) {
    case XKB_KEY_Escape:
        return Key::escape;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
        return Key::enter;
    case XKB_KEY_space:
    case XKB_KEY_KP_Space:
        return Key::space;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
        return Key::tab;
    default:
        return Key::other;
    }
}

} // namespace toolkit::wayland
