#pragma once

// What the program hands the toolkit at start-up: its one window design, the
// pictures the platform needs (the program icon and the hand cursor), the
// drawing of its labels, picture boxes and hyperlink box, and the window
// class its windows carry ("xinglan", "Xinglan").

#include "toolkit/runtime/lifecycle.h"

namespace ui {

toolkit::ProgramResources program_resources();

} // namespace ui
