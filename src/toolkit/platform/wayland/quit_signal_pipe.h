#pragma once

// Interrupt and termination signals become quit requests: the handler only
// writes a byte to a pipe that the platform's one waiting place polls beside
// the compositor's connection, so a signal wakes it wherever it waits and is
// never lost. Should the program still be running 3 s after the first
// request, it is ended at once with a line on standard error. A signal that
// was ignored when the process started (the interrupt of a background job)
// stays ignored.

namespace toolkit::wayland::quit_signals {

// Takes over SIGINT and SIGTERM. False (and errno) when the pipe cannot be made.
bool take_over();
// Gives them back their default action (the platform has closed).
void give_back();

// The descriptor to poll for a request; -1 before take_over.
int request_fd();
// Whether a request came; takes every byte waiting in the pipe.
bool take_request();

} // namespace toolkit::wayland::quit_signals
