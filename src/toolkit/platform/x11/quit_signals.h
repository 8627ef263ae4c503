#pragma once

// Interrupt and termination signals become quit requests, and none is ever
// lost. The handler only writes a byte to a pipe; a thread of ours reads it,
// records the request and pushes an SDL_QUIT event, which wakes the GUI
// thread wherever it waits (SDL_PushEvent is safe from any thread and wakes
// SDL_WaitEventTimeout). SDL's own handlers, which set a flag SDL reads only
// before it starts to wait, could let a signal sleep until the next input.
// A quit request normally ends the process within milliseconds; should the
// GUI thread be stuck (SDL waiting for an answer about a window that is gone),
// the signal's own action ends the process 3 s after the first request. A
// signal that was ignored when the process started (the interrupt of a
// background job) stays ignored.

namespace toolkit::quit_signals {

// Takes over SIGINT and SIGTERM; before SDL starts, so that SDL leaves them
// alone. Answers 0, or errno when the pipe cannot be made (out of descriptors).
int take_over();
// Gives them back their default action (the platform has closed).
void give_back();

// Whether SDL's event queue can be woken: from after SDL_Init to before SDL_Quit.
void set_event_queue_open(bool open);

// Whether a quit request came since the last call; the request is taken.
bool take_request();

} // namespace toolkit::quit_signals
