#pragma once

// The window-manager hints SDL has no call for or sets differently: every
// icon size (set_window_icons), the Motif frame functions, static gravity for the client
// position, the program's window class and a UTF-8 name, and for a window
// with an owner the marks of a modal dialog, set directly on the X window.
// On other video drivers they are left out.

#include "toolkit/base/byte_string.h"
#include "toolkit/platform/platform.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace toolkit {

// Set on the hidden window, so the window manager reads them when it is first
// shown. A window with an owner is its modal dialog: transient for it, of the
// dialog type, in the modal state.
void set_window_manager_hints(SDL_Window* window, SDL_Window* owner, const WindowOptions& options);

// Every size of the window's icon among the PNG pictures for the window
// manager to choose from (window_icon_property.h), replacing the one size
// SDL_SetWindowIcon gives it.
void set_window_icons(SDL_Window* window, const std::vector<ByteString>& pictures);

// The X window SDL made for a window; 0 on other video drivers.
unsigned long x_window_id(SDL_Window* window);

// The X window an SDL_SYSWMEVENT reports destroyed; 0 for any other event.
unsigned long destroyed_x_window(const SDL_Event& event);

} // namespace toolkit
