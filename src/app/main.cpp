/*
 * Program entry: makes sure the standard descriptors are open, parses the command line, and then
 * either prints help or version, reports a usage error with status 2, or requests the display
 * scale, installs the platforms to try in order, and hands control to toolkit::run_program with
 * app::program_main. The scale request and the platform list are both set up before run_program is
 * called.
 */
#include "app/command_line.h"
#include "app/platform_choice.h"
#include "app/program.h"
#include "app/scale_request.h"
#include "app/x11_platform_module.h"
#include "toolkit/base/diagnostic.h"
#include "toolkit/platform/wayland/wayland_platform.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/runtime/standard_descriptors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The platforms to try, in order; each is made only when it comes to be tried.
void install_chosen_platforms(std::optional<app::PlatformKind> option)
{
    const app::PlatformChoice choice = app::choose_platforms(app::display_settings(option));
    // Warnings from the choice are reported before any platform is made.
    for (const std::string& warning : choice.warnings)
        toolkit::diagnose(warning);
    std::vector<toolkit::PlatformMaker> makers;
    for (app::PlatformKind kind : choice.candidates)
        makers.emplace_back(kind == app::PlatformKind::x11 ? app::load_x11_platform : toolkit::connect_wayland_platform);
    toolkit::install_platforms(std::move(makers));
}

// Prints a requested text; a failed write (a full disk, a closed pipe) is a
// failure of the program, as for any command-line tool.
int print_text(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    // fflush reports a write that fails while emptying the buffer; ferror catches one that failed
    // earlier, during fputs.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        toolkit::diagnose(std::string("write error: ") + std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Done first, so that no file the program opens later can take descriptor 0, 1 or 2 and
    // receive its output; 255 is the "cannot run" status listed in the help text.
    if (!toolkit::open_closed_standard_descriptors()) {
        toolkit::diagnose(std::string("cannot open /dev/null in place of a closed standard descriptor: ") +
                          std::strerror(errno));
        return 255;
    }
    // argv[0] is skipped only when it exists; with argc 0 the argument list is empty.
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
    // An absent --scale is passed on empty, leaving scale_request to choose from the other
    // sources.
    toolkit::request_display_scale(app::scale_request(command.scale));
    install_chosen_platforms(command.platform);
    toolkit::run_program(app::program_main);
}
