#include "app/program.h"
#include "app/scale_request.h"
#include "toolkit/platform/sdl/sdl_platform.h"
#include "toolkit/runtime/lifecycle.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::ScaleOption scale = app::parse_scale_option(arguments);
    if (!scale.error.empty()) {
        std::fprintf(stderr, "xinglan: %s\nUsage: xinglan [--scale=N]\n", scale.error.c_str());
        return 2;
    }
    toolkit::request_display_scale(app::scale_request(scale.scale));
    toolkit::install_platform(toolkit::make_sdl_platform());
    toolkit::run_program(app::program_main);
}
