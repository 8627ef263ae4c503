#pragma once

// The testing layer: seams for tests of the toolkit and the program on the
// headless platform. Tests reach the runtime's inner state only through here.

#include "toolkit/runtime/window.h"

#include <cstdint>

namespace toolkit {

// Delivers the scripted events until the script runs out, without closing
// the windows as the message loop would.
void process_events_for_testing();

// Draws and presents whatever changed in every shown window, as the message
// loop does before it waits.
void repaint_for_testing();

// The open window of that id, or null.
Window* window_for_testing(std::int32_t window_id);

// Forgets every window, the clean-up and the platform, so that a test can
// start the toolkit afresh.
void reset_for_testing();

} // namespace toolkit
