#pragma once

// X errors and a lost display. Xlib's default handlers end the process with
// exit(), which runs the exit handlers while SDL is still mid-request; ours
// never do:
// - an error reply (typically a request on a window that has just been
//   destroyed, such as the wake-up message SDL sends to the window it waits
//   on) is harmless: each kind is noted once on standard error and the
//   program carries on;
// - a broken connection ends the process at once with one line on standard
//   error and kDisplayLostStatus, touching neither SDL nor X again and running
//   no clean-up that would need the display.

#include <SDL.h>

namespace toolkit {

// Process-wide handlers for every X connection. Called before SDL opens the
// display (SDL chains to the handlers it finds and puts them back when it
// shuts down) and again after, so that ours answer first. False when libX11
// cannot be loaded.
bool install_x_error_handlers();

// The handler libX11 1.7 and later call if an I/O error handler returns,
// set on the connection a window is shown on (per connection in Xlib).
void guard_x_connection_of(SDL_Window* window);

} // namespace toolkit
