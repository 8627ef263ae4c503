#pragma once

// Delivering the platform's events to the program's windows, and presenting
// what they changed. Internal to the runtime.

#include "toolkit/platform/platform.h"

namespace toolkit {

// Delivers events until no window of the program is open; in tests, also
// until the scripted input runs out.
enum class UntilInputEnds { close_windows, stop };
void deliver_events(UntilInputEnds at_end_of_input);

// Handles one platform event for the program's windows (not message boxes).
void dispatch_window_event(const PlatformEvent& event);

// Draws and presents whatever changed in every shown window.
void repaint_windows();

} // namespace toolkit
