/*
 * Parses the program's long options from one table: parse_command_line walks the arguments left to
 * right, splits each into a name and an optional value, looks the name up, and lets the option's
 * apply function record it in a CommandLine. Parsing stops at the first action other than run,
 * whether apply set it or a usage error was returned directly, so later arguments go unread.
 * help_text builds its option lines from the same table, and the three printed texts are all named
 * after toolkit::program_name.
 */
#include "app/command_line.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/base/display_scale.h"
#include "trick/author.h"

#include <algorithm>
#include <optional>

#ifndef XINGLAN_VERSION
#error "XINGLAN_VERSION must be defined by the build"
#endif

namespace app {
namespace {

// Each apply gets the option's value, or an empty view for options without a value_name; setting
// an action other than run ends the parse loop.
constexpr Option kOptions[] = {
    {"help", {}, "display this help and exit",
     [](CommandLine& command, std::string_view) { command.action = CommandAction::print_help; }},
    {"version", {}, "output version information and exit",
     [](CommandLine& command, std::string_view) { command.action = CommandAction::print_version; }},
    {"scale", "N", "draw the window at display scale N: 1, 2 or 3",
     [](CommandLine& command, std::string_view value) {
         // When parse_display_scale gives no value, the option becomes a usage error that quotes
         // the rejected text.
         command.scale = toolkit::parse_display_scale(value);
         if (!command.scale) {
             command.action = CommandAction::usage_error;
             command.error = "invalid display scale '" + std::string(value) + "' for '--scale': 1, 2 or 3";
         }
     }},
    {"platform", "NAME", "show the window on NAME: wayland or x11",
     [](CommandLine& command, std::string_view value) {
         command.platform = parse_platform_kind(value);
         if (!command.platform) {
             command.action = CommandAction::usage_error;
             command.error = "invalid platform '" + std::string(value) + "' for '--platform': wayland or x11";
         }
     }},
};

// Linear search that returns the first entry with the name, so a name listed twice only ever finds
// its first entry.
const Option* find_option(std::span<const Option> options, std::string_view name)
{
    const auto it = std::find_if(options.begin(), options.end(), [&](const Option& option) { return option.name == name; });
    return it == options.end() ? nullptr : &*it;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Every other field keeps its default, so a usage error drops any scale or platform already
// recorded.
CommandLine usage_error(std::string error) { return {CommandAction::usage_error, std::move(error)}; }

// The option's spelling in --help: "--name" or "--name=VALUE".
std::string spelling(const Option& option)
{
    // For {"scale", "N"} this gives "--scale=N"; for "help", just "--help".
    std::string text = "--" + std::string(option.name);
    if (!option.value_name.empty())
        text += "=" + std::string(option.value_name);
    return text;
}

} // namespace

CommandLine parse_command_line(std::span<const std::string_view> arguments)
{
    return parse_command_line(arguments, kOptions);
}

CommandLine parse_command_line(std::span<const std::string_view> arguments, std::span<const Option> options)
{
    CommandLine command;
    for (std::size_t i = 0; i < arguments.size() && command.action == CommandAction::run; ++i) {
        const std::string_view argument = arguments[i];
        // Nothing may follow "--": the program takes no operands, so the first argument after it
        // is an extra operand.
        if (argument == "--") {
            if (i + 1 < arguments.size())
                return usage_error("extra operand " + quoted(arguments[i + 1]));
            break;
        }
        if (!argument.starts_with("--")) {
            // "-x" is an unknown short option, but "-" alone and "foo" are extra operands.
            if (argument.starts_with("-") && argument.size() > 1)
                return usage_error("unrecognized option " + quoted(argument));
            return usage_error("extra operand " + quoted(argument));
        }

        const std::size_t equals = argument.find('=');
        // The name runs from after "--" up to the first '='. For "--scale=2", equals is 7, so name
        // is substr(2, 5) = "scale" and the value is "2".
        const std::string_view name = argument.substr(2, equals == std::string_view::npos ? argument.npos : equals - 2);
        const Option* option = find_option(options, name);
        if (!option)
            return usage_error("unrecognized option " + quoted(argument.substr(0, equals)));

        std::optional<std::string_view> value;
        if (equals != std::string_view::npos)
            value = argument.substr(equals + 1);
        if (option->value_name.empty()) {
            if (value)
                return usage_error("option " + quoted("--" + std::string(name)) + " doesn't allow an argument");
        } else if (!value) {
            // A valued option given without '=' takes the next argument verbatim, even one that
            // starts with "--": "--scale --help" hands "--help" to --scale as its value.
            if (i + 1 == arguments.size())
                return usage_error("option " + quoted("--" + std::string(name)) + " requires an argument");
            value = arguments[++i];
        }
        // Options without a value get an empty view here.
        option->apply(command, value.value_or(std::string_view{}));
    }
    return command;
}

std::string help_text()
{
    // The widest spelling sets the column where every help text starts, two spaces past it.
    std::size_t column = 0;
    for (const Option& option : kOptions)
        column = std::max(column, spelling(option).size());

    std::string text = "Usage: " + std::string(toolkit::program_name()) + " [OPTION]...\n"
                       "Show the crystal-ball number trick 星澜宝镜 in a window: pick a number, and the\n"
                       "ball shows the symbol you thought of.\n\n";
    for (const Option& option : kOptions) {
        const std::string name = spelling(option);
        // "--platform=NAME" is 15 characters, the widest, so "--help" (6) is followed by 15 - 6 +
        // 2 = 11 spaces.
        text += "      " + name + std::string(column - name.size() + 2, ' ') + std::string(option.help) + "\n";
    }
    text += "\nWith no option, the program opens its window on the Wayland compositor named\n"
            "by WAYLAND_DISPLAY, or else on the X display named by DISPLAY; --platform or\n"
            "XINGLAN_PLATFORM (wayland or x11) chooses one.\n"
            "The display scale is the first of --scale, XINGLAN_SCALE, GDK_SCALE and the\n"
            "desktop's own that is set: on Wayland the compositor's scale for the screen\n"
            "the window is on, followed as it changes; on X11 Xft.dpi (96 dpi a step),\n"
            "lowered until the window fits.\n"
            "Exit status: 0 when the window is closed, 2 for a usage error, 69 when the\n"
            "display is lost, 255 when the program cannot run; the manual page xinglan(6)\n"
            "lists them all.\n\n"
            "Home page: <" + std::string(trick::kAuthorSiteAddress) + ">\n";
    return text;
}

std::string version_text()
{
    // XINGLAN_VERSION must expand to a string literal: it is joined to the neighbouring literals
    // at compile time, and the #error above stops any build that leaves it out.
    return std::string(toolkit::program_name()) + " (星澜宝镜) " XINGLAN_VERSION "\n"
           "Copyright (C) 2026 柏青岚 (Bai Qinglan)\n"
           "License MIT: <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string usage_hint_text()
{
    // Printed after a usage error's own line, before main returns 2.
    const std::string name(toolkit::program_name());
    return "Usage: " + name + " [OPTION]...\n"
           "Try '" + name + " --help' for more information.\n";
}

} // namespace app
