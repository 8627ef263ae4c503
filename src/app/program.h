#pragma once

#include "app/globals.h"
#include "toolkit/platform/platform.h"
#include "toolkit/runtime/lifecycle.h"
#include "ui/program_resources.h"

#include <memory>

namespace app {

// What start_program starts the program with. The entry gives nothing: the
// platform it installed, free_globals and the program's resources. Tests,
// the benchmark and the screenshot tool give their own platform, and where
// they need to, a clean-up that reports itself or resources they changed.
struct ProgramStart {
    std::unique_ptr<toolkit::Platform> platform = nullptr; // installed first; null keeps the installed one
    toolkit::CleanupRoutine cleanup = free_globals;
    toolkit::ProgramResources resources = ui::program_resources();
};

// The program's start, the one way it is started: the toolkit's start-up,
// the globals, the registered clean-up, then the main window loaded (its
// created event deals the first turn) and shown.
void start_program(ProgramStart start = {});

// The program's whole run. Called once by the toolkit when the process has
// started; returns 0 when the message loop has ended.
int program_main();

} // namespace app
