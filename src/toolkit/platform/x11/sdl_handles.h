#pragma once

// Owning handles for SDL's objects, all from here: windows, cursors and
// surfaces go back to SDL when their handle goes. A window that another
// client destroyed is let go of with release(): SDL would wait for it forever.

#include "toolkit/base/owning_handle.h"

#include <SDL.h>

namespace toolkit {

using SdlWindow = OwningHandle<SDL_Window, SDL_DestroyWindow>;
using SdlCursor = OwningHandle<SDL_Cursor, SDL_FreeCursor>;
using SdlSurface = OwningHandle<SDL_Surface, SDL_FreeSurface>;

} // namespace toolkit
