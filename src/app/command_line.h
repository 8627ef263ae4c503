#pragma once

// The program's command line, read before anything touches the display.
// With no arguments the program runs; --help and --version print and end;
// --scale=N asks for a display scale; --platform=NAME chooses the display
// system; anything else is a usage error. Options are long GNU-style options from one
// table, given as --name, --name=VALUE or --name VALUE; "--" ends them. The
// program takes no operands.

#include "app/platform_choice.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

enum class CommandAction { run, print_help, print_version, usage_error };

struct CommandLine {
    CommandAction action = CommandAction::run;
    std::string error; // for usage_error: what was wrong, without the program's name
    std::optional<int> scale{}; // --scale: 1, 2 or 3
    std::optional<PlatformKind> platform{}; // --platform
};

// One long option. `apply` records the option in the command line: it may
// set the action, or make it a usage error for a value it cannot take.
struct Option {
    std::string_view name;       // without the leading "--"
    std::string_view value_name; // empty for an option that takes no value
    std::string_view help;       // its line in --help
    void (*apply)(CommandLine& command, std::string_view value);
};

// Reads the arguments after the program's name, in order, against the
// program's options. The first --help or --version, or the first fault,
// decides; later arguments are not read.
CommandLine parse_command_line(std::span<const std::string_view> arguments);
// The same against any table of options.
CommandLine parse_command_line(std::span<const std::string_view> arguments, std::span<const Option> options);

// The texts printed for each action, each ending in a newline.
std::string help_text();
std::string version_text();
// After a usage error's own line: how to call the program.
std::string usage_hint_text();

} // namespace app
