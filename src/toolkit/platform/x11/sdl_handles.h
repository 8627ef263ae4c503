#pragma once

// Owning handles for SDL's objects, all from here: windows, cursors and
// surfaces go back to SDL when their handle goes. A window that another
// client destroyed is let go of with release(): SDL would wait for it forever.

#include <SDL.h>

#include <memory>

namespace toolkit {

template <auto destroy>
struct SdlDestroyer {
    template <typename Object>
    void operator()(Object* object) const
    {
        destroy(object);
    }
};

using SdlWindow = std::unique_ptr<SDL_Window, SdlDestroyer<SDL_DestroyWindow>>;
using SdlCursor = std::unique_ptr<SDL_Cursor, SdlDestroyer<SDL_FreeCursor>>;
using SdlSurface = std::unique_ptr<SDL_Surface, SdlDestroyer<SDL_FreeSurface>>;

} // namespace toolkit
