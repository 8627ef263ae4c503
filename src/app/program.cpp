/*
 * Starts the toolkit, the globals and the main window from a ProgramStart; program_main uses the
 * defaults and then runs the message loop until it ends.
 */
#include "app/program.h"

#include "trick/controls.h"

#include <utility>

namespace app {

void start_program(ProgramStart start)
{
    if (start.platform)
        toolkit::install_platform(std::move(start.platform));
    toolkit::start_toolkit(start.resources);
    init_globals();
    toolkit::register_cleanup(start.cleanup);
    toolkit::load_start_window(trick::kMainWindowId);
}

int program_main()
{
    start_program();
    toolkit::run_message_loop();
    return 0;
}

} // namespace app
