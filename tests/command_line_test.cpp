// Reading the command line: what each argument list makes the program do, and
// the texts it prints.

#include "app/command_line.h"
#include "toolkit/base/diagnostic.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

// Holds one argument list and what parse_command_line must make of it: the action and the exact
// error text, which is empty when there is none.
struct Case {
    std::vector<std::string_view> arguments;
    CommandAction action;
    std::string error;
};

// Prints a case as a command line with each argument in brackets, so failures show the parameter
// readably. An empty argument stays visible: {"", "-"} prints xinglan [] [-].
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    out << "xinglan";
    for (std::string_view argument : c.arguments)
        out << " [" << argument << "]";
    return out;
}

// Each Case in the suite below runs DecideTheAction once.
class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, DecideTheAction)
{
    const Case& c = GetParam();
    // Only the action and error are checked here; the scale and platform have tests of their own.
    const CommandLine command = parse_command_line(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.error, c.error);
}

// Parsing stops at the first argument that decides: --help after --version is ignored, but --bogus
// before --help is already a usage error. '--' ends the options, so anything after it, even
// --help, is an operand. An unknown option given a value is named without the part from '='.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineCases,
    ::testing::Values(
        // Nothing to read: the program runs as it always has.
        Case{{}, CommandAction::run, ""}, Case{{"--"}, CommandAction::run, ""},
        Case{{"--help"}, CommandAction::print_help, ""}, Case{{"--version"}, CommandAction::print_version, ""},
        // The first option that decides wins; what follows it is not read.
        Case{{"--version", "--help"}, CommandAction::print_version, ""},
        Case{{"--help", "--bogus", "stray"}, CommandAction::print_help, ""},
        Case{{"--bogus", "--help"}, CommandAction::usage_error, "unrecognized option '--bogus'"},
        // Unknown options, in every spelling.
        Case{{"--bogus=1"}, CommandAction::usage_error, "unrecognized option '--bogus'"},
        Case{{"-h"}, CommandAction::usage_error, "unrecognized option '-h'"},
        Case{{"--HELP"}, CommandAction::usage_error, "unrecognized option '--HELP'"},
        Case{{"--hel"}, CommandAction::usage_error, "unrecognized option '--hel'"},
        Case{{"---help"}, CommandAction::usage_error, "unrecognized option '---help'"},
        Case{{"--=x"}, CommandAction::usage_error, "unrecognized option '--'"},
        // The program takes no operands, wherever they stand.
        Case{{"stray"}, CommandAction::usage_error, "extra operand 'stray'"},
        Case{{"-"}, CommandAction::usage_error, "extra operand '-'"},
        Case{{""}, CommandAction::usage_error, "extra operand ''"},
        Case{{"--", "--help"}, CommandAction::usage_error, "extra operand '--help'"},
        // Options without a value refuse one.
        Case{{"--help="}, CommandAction::usage_error, "option '--help' doesn't allow an argument"},
        Case{{"--version=2"}, CommandAction::usage_error, "option '--version' doesn't allow an argument"}));

// The display scale: 1, 2 or 3, written either way; the last one counts, and
// an invalid one is a usage error.
TEST(CommandLineScale, TakesOneTwoOrThree)
{
    // Also carries the expected parsed scale, which is nullopt when none was set or the value was
    // rejected.
    struct ScaleCase {
        std::vector<std::string_view> arguments;
        std::optional<int> scale;
        CommandAction action;
        std::string error;
    };
    // The scale is kept even when a later --help decides the action. A bad value is rejected
    // before a later --help is read.
    const ScaleCase cases[] = {
        {{}, std::nullopt, CommandAction::run, ""},
        {{"--scale=2"}, 2, CommandAction::run, ""},
        {{"--scale", "3"}, 3, CommandAction::run, ""},
        {{"--scale=1", "--scale=3"}, 3, CommandAction::run, ""},
        {{"--scale=2", "--help"}, 2, CommandAction::print_help, ""},
        {{"--scale=4"}, std::nullopt, CommandAction::usage_error, "invalid display scale '4' for '--scale': 1, 2 or 3"},
        {{"--scale=0"}, std::nullopt, CommandAction::usage_error, "invalid display scale '0' for '--scale': 1, 2 or 3"},
        {{"--scale=2x"}, std::nullopt, CommandAction::usage_error,
         "invalid display scale '2x' for '--scale': 1, 2 or 3"},
        {{"--scale="}, std::nullopt, CommandAction::usage_error, "invalid display scale '' for '--scale': 1, 2 or 3"},
        {{"--scale=x", "--help"}, std::nullopt, CommandAction::usage_error,
         "invalid display scale 'x' for '--scale': 1, 2 or 3"},
        {{"--scale"}, std::nullopt, CommandAction::usage_error, "option '--scale' requires an argument"},
    };
    for (const ScaleCase& c : cases) {
        // Goes through Case so the trace prints the arguments as the parameterised suite does;
        // SCOPED_TRACE tags each failure with its case.
        std::ostringstream trace;
        trace << Case{c.arguments, c.action, c.error};
        SCOPED_TRACE(trace.str());
        const CommandLine command = parse_command_line(c.arguments);
        EXPECT_EQ(command.scale, c.scale);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.error, c.error);
    }
}

TEST(CommandLinePlatform, TakesWaylandOrX11)
{
    // Same shape as the scale cases, with the parsed platform in place of the scale.
    struct PlatformCase {
        std::vector<std::string_view> arguments;
        std::optional<app::PlatformKind> platform;
        CommandAction action;
        std::string error;
    };
    // Platform names are case-sensitive, so X11 is rejected. The last --platform wins, and a
    // --scale beside it does not change the choice.
    const PlatformCase cases[] = {
        {{}, std::nullopt, CommandAction::run, ""},
        {{"--platform=wayland"}, app::PlatformKind::wayland, CommandAction::run, ""},
        {{"--platform", "x11"}, app::PlatformKind::x11, CommandAction::run, ""},
        {{"--platform=x11", "--platform=wayland", "--scale=2"}, app::PlatformKind::wayland, CommandAction::run, ""},
        {{"--platform=X11"}, std::nullopt, CommandAction::usage_error,
         "invalid platform 'X11' for '--platform': wayland or x11"},
        {{"--platform=sdl"}, std::nullopt, CommandAction::usage_error,
         "invalid platform 'sdl' for '--platform': wayland or x11"},
        {{"--platform="}, std::nullopt, CommandAction::usage_error, "invalid platform '' for '--platform': wayland or x11"},
        {{"--platform"}, std::nullopt, CommandAction::usage_error, "option '--platform' requires an argument"},
    };
    for (const PlatformCase& c : cases) {
        std::ostringstream trace;
        trace << Case{c.arguments, c.action, c.error};
        SCOPED_TRACE(trace.str());
        const CommandLine command = parse_command_line(c.arguments);
        EXPECT_EQ(command.platform, c.platform);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.error, c.error);
    }
}

// Options that take a value, on a table of the test's own: the value reaches
// the option whichever way it is written, and a missing one is a usage error.
std::vector<std::string> g_levels; // every value the --level option was given

// An option table of the test's own. --level takes a value N and records every value it receives
// in g_levels before checking it, so the tests see which values reached the handler. --quiet has
// no value name and takes none.
constexpr Option kTestOptions[] = {
    {"level", "N", "set the level",
     [](CommandLine& command, std::string_view value) {
         g_levels.emplace_back(value);
         // Any value but 1 or 2 replaces the whole command with a usage error naming the value.
         if (value != "1" && value != "2")
             command = {CommandAction::usage_error, "invalid level '" + std::string(value) + "'"};
     }},
    {"quiet", {}, "say less", [](CommandLine&, std::string_view) {}},
};

// levels lists the values the handler should receive, in order.
struct ValueCase {
    std::vector<std::string_view> arguments;
    std::vector<std::string> levels;
    CommandAction action;
    std::string error;
};

TEST(CommandLineValues, ReachTheOptionWrittenEitherWay)
{
    // A value comes from the next argument even when it looks like an option, as with '--level
    // --quiet'. Only the first '=' splits the name from the value. Parsing stops at the first
    // error, so '--level=1' after '--level=3' never reaches the handler. --help is unknown because
    // this table replaces the program's own.
    const ValueCase cases[] = {
        {{"--level=2"}, {"2"}, CommandAction::run, ""},
        {{"--level", "2"}, {"2"}, CommandAction::run, ""},
        {{"--level", "1", "--quiet", "--level=2"}, {"1", "2"}, CommandAction::run, ""},
        {{"--level", "--quiet"}, {"--quiet"}, CommandAction::usage_error, "invalid level '--quiet'"},
        {{"--level="}, {""}, CommandAction::usage_error, "invalid level ''"},
        {{"--level=3", "--level=1"}, {"3"}, CommandAction::usage_error, "invalid level '3'"},
        {{"--level=1=2"}, {"1=2"}, CommandAction::usage_error, "invalid level '1=2'"},
        {{"--quiet", "--level"}, {}, CommandAction::usage_error, "option '--level' requires an argument"},
        {{"--quiet=yes"}, {}, CommandAction::usage_error, "option '--quiet' doesn't allow an argument"},
        {{"--help"}, {}, CommandAction::usage_error, "unrecognized option '--help'"},
    };
    for (const ValueCase& c : cases) {
        std::ostringstream trace;
        trace << Case{c.arguments, c.action, c.error};
        SCOPED_TRACE(trace.str());
        // The handler appends to a global, so it is cleared before each case.
        g_levels.clear();
        const CommandLine command = parse_command_line(c.arguments, kTestOptions);
        EXPECT_EQ(g_levels, c.levels);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.error, c.error);
    }
}

// Checks the fixed first line, one line per option with descriptions in one column, and the
// mentions of the environment variables.
TEST(CommandLineTexts, HelpFollowsTheGnuLayoutAndListsEveryOption)
{
    const std::string help = help_text();
    EXPECT_TRUE(help.starts_with("Usage: xinglan [OPTION]...\n")) << help;
    EXPECT_NE(help.find("\n      --help           display this help and exit\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n      --version        output version information and exit\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n      --scale=N        draw the window at display scale N: 1, 2 or 3\n"), std::string::npos)
        << help;
    EXPECT_NE(help.find("\n      --platform=NAME  show the window on NAME: wayland or x11\n"), std::string::npos) << help;
    EXPECT_NE(help.find("XINGLAN_SCALE, GDK_SCALE"), std::string::npos) << help;
    EXPECT_NE(help.find("WAYLAND_DISPLAY"), std::string::npos) << help;
    EXPECT_NE(help.find("XINGLAN_PLATFORM"), std::string::npos) << help;
    EXPECT_NE(help.find("Home page: <http://www.norvane.example>\n"), std::string::npos) << help;
    EXPECT_TRUE(help.ends_with("\n"));
}

// The first line must hold the program name, its Chinese name and the build's version macro.
TEST(CommandLineTexts, VersionNamesTheProgramItsVersionAndLicence)
{
    const std::string version = version_text();
    EXPECT_TRUE(version.starts_with("xinglan (星澜宝镜) " XINGLAN_VERSION "\n")) << version;
    EXPECT_NE(version.find("License MIT"), std::string::npos) << version;
    EXPECT_TRUE(version.ends_with("\n"));
}

// diagnose writes to stderr, so the test captures it: the program name prefixes the message, and
// the two lines of the usage hint follow.
TEST(CommandLineTexts, UsageErrorNamesTheFaultThenTheUsage)
{
    ::testing::internal::CaptureStderr();
    toolkit::diagnose("extra operand 'x'", usage_hint_text());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "xinglan: extra operand 'x'\n"
                                                        "Usage: xinglan [OPTION]...\n"
                                                        "Try 'xinglan --help' for more information.\n");
}

} // namespace
} // namespace app
