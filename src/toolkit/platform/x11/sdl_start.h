#pragma once

// Starting SDL's video and timer subsystems with nothing the program does not
// use. The program takes no text input, yet SDL opens an input method as it
// starts: libX11's own, which reads and parses the locale's whole Compose
// table (thousands of lines), or an input method server's, and IBus or Fcitx
// over D-Bus. It also connects to the session bus, which libdbus would start
// for the X display where there is none (dbus-launch), outliving the program.
// SDL reads all of this from the environment; we set what it reads for the
// moment SDL starts only, so that programs launched later see the
// environment as it was.

#include <optional>

namespace toolkit {

// SDL_Init of video and timers with the program's hints, its windows in the
// given visual where there is one (else the screen's default); false when it
// fails (SDL_GetError says why).
bool start_sdl_without_text_input(std::optional<unsigned long> visual);

} // namespace toolkit
