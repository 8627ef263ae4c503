#pragma once

// The animation of picture boxes: an animated box shows each of its frames
// for the frame's delay while it is visible, without end. Frames missed while
// the GUI thread was busy are skipped, not caught up: the next frame shows
// once and the rhythm starts again from there. Internal to the runtime.

#include "toolkit/runtime/control.h"

namespace toolkit {

// Sets the control's next frame deadline a frame's delay from now, if it animates.
void schedule_animation(Control& control);

// Milliseconds until the next animation deadline, or -1 when none.
int next_animation_timeout();

// Moves every animation whose deadline has passed on by one frame.
void advance_animations();

} // namespace toolkit
