#include "app/command_line.h"
#include "app/program.h"
#include "app/scale_request.h"
#include "toolkit/base/diagnostic.h"
#include "toolkit/platform/x11/x11_platform.h"
#include "toolkit/runtime/lifecycle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Prints a requested text; a failed write (a full disk, a closed pipe) is a
// failure of the program, as for any command-line tool.
int print_text(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        toolkit::diagnose(std::string("write error: ") + std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::CommandLine command = app::parse_command_line(arguments);
    switch (command.action) {
    case app::CommandAction::print_help:
        return print_text(app::help_text());
    case app::CommandAction::print_version:
        return print_text(app::version_text());
    case app::CommandAction::usage_error:
        toolkit::diagnose(command.error, app::usage_hint_text());
        return 2;
    case app::CommandAction::run:
        break;
    }
    toolkit::request_display_scale(app::scale_request(command.scale));
    toolkit::install_platform(toolkit::make_x11_platform());
    toolkit::run_program(app::program_main);
}
