#include "app/program.h"
#include "toolkit/platform/sdl/sdl_platform.h"
#include "toolkit/runtime/lifecycle.h"

int main()
{
    toolkit::install_platform(toolkit::make_sdl_platform());
    toolkit::run_program(app::program_main);
}
