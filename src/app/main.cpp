#include "app/command_line.h"
#include "app/program.h"
#include "app/scale_request.h"
#include "toolkit/platform/x11/x11_platform.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/runtime/standard_descriptors.h"

#include <cstdio>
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
        std::perror("xinglan: write error");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!toolkit::open_closed_standard_descriptors()) {
        std::perror("xinglan: cannot open /dev/null in place of a closed standard descriptor");
        return 255;
    }
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::CommandLine command = app::parse_command_line(arguments);
    switch (command.action) {
    case app::CommandAction::print_help:
        return print_text(app::help_text());
    case app::CommandAction::print_version:
        return print_text(app::version_text());
    case app::CommandAction::usage_error:
        std::fputs(app::usage_error_text(command.error).c_str(), stderr);
        return 2;
    case app::CommandAction::run:
        break;
    }
    toolkit::request_display_scale(app::scale_request(command.scale));
    toolkit::install_platform(toolkit::make_x11_platform());
    toolkit::run_program(app::program_main);
}
