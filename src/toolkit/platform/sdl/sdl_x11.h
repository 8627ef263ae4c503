#pragma once

// The window-manager hints SDL has no call for or sets differently: every
// icon size, the Motif frame functions, static gravity for the client
// position, the program's window class and a UTF-8 name, set directly on the
// X window; and the desktop's X resources. On other video drivers they are
// left out.

#include "toolkit/platform/platform.h"
#include "toolkit/platform/sdl/sdl_pictures.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// Set on the hidden window, so the window manager reads them when it is first shown.
void set_window_manager_hints(SDL_Window* window, const WindowOptions& options, const std::vector<CairoSurface>& icons);

// The value of one of the desktop's X resources (x_resources.h), read from the
// X display SDL uses; nothing when unset or when SDL uses no X display.
std::optional<std::string> x_resource(std::string_view name);

} // namespace toolkit
