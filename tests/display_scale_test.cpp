// Choosing the display scale: which setting wins, what counts as invalid, how
// the X desktop's Xft.dpi rounds, and how the screen's work area lowers the choice.

#include "toolkit/base/display_scale.h"
#include "toolkit/platform/x11/x_resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using toolkit::ScaleLimits;
using toolkit::ScaleRequest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The window fits at scale s when s times the client size plus the unscaled frame fits the work
// area. At 2x that is 680*2+6 = 1366 by 527*2+28 = 1082.
constexpr toolkit::Size kClient{680, 527};
constexpr toolkit::Size kFrame{6, 28};
// At 3x the window needs 2046x1609, which fits in 3840x2160, so this work area never lowers the
// scale.
constexpr toolkit::Size kLargeScreen{3840, 2160};

// Leaves the option unset. XINGLAN_SCALE is the program's variable and GDK_SCALE the desktop's,
// and an empty value counts as unset.
ScaleRequest variables(std::string program, std::string desktop = {})
{
    return {std::nullopt, {{"XINGLAN_SCALE", std::move(program)}, {"GDK_SCALE", std::move(desktop)}}};
}

// The same variables with the command-line option set on top.
ScaleRequest option(int scale, std::string program = {}, std::string desktop = {})
{
    ScaleRequest request = variables(std::move(program), std::move(desktop));
    request.option = scale;
    return request;
}

// One choice: the settings, the scale the desktop reports, the work area, the expected scale and
// the expected warnings.
struct Case {
    const char* what;
    ScaleRequest request;
    std::optional<int> desktop_scale;
    toolkit::Size work_area;
    int scale;
    std::vector<std::string> warnings; // a word each warning names, in order
};

// The order is option, then XINGLAN_SCALE, then GDK_SCALE, then the desktop's scale, then 1. An
// invalid setting is warned about and skipped, and one hidden by a higher setting is never read.
// Lowering a requested scale warns, but lowering the desktop's own scale is silent.
TEST(DisplayScale, IsChosenByTheFirstValidSettingAndLoweredToFit)
{
    const Case cases[] = {
        {"nothing set", variables(""), std::nullopt, kLargeScreen, 1, {}},
        {"the option", option(2), std::nullopt, kLargeScreen, 2, {}},
        {"the option over both variables and the desktop", option(1, "3", "3"), 3, kLargeScreen, 1, {}},
        {"the program's variable over the desktop's", variables("2", "3"), 3, kLargeScreen, 2, {}},
        {"the desktop's variable over the desktop's scale", variables("", "3"), 1, kLargeScreen, 3, {}},
        {"an empty variable counts as unset", variables("", ""), 2, kLargeScreen, 2, {}},
        {"the desktop's scale alone", variables(""), 2, kLargeScreen, 2, {}},

        {"an invalid program variable is skipped", variables("abc", "2"), std::nullopt, kLargeScreen, 2,
         {"XINGLAN_SCALE"}},
        {"a scale beyond 3 is invalid", variables("4"), 2, kLargeScreen, 2, {"XINGLAN_SCALE"}},
        {"so is 0", variables("", "0"), std::nullopt, kLargeScreen, 1, {"GDK_SCALE"}},
        {"and a fraction", variables("1.5"), std::nullopt, kLargeScreen, 1, {"XINGLAN_SCALE"}},
        {"and padding", variables(" 2"), std::nullopt, kLargeScreen, 1, {"XINGLAN_SCALE"}},
        {"both invalid, both said", variables("x", "-1"), 2, kLargeScreen, 2, {"XINGLAN_SCALE", "GDK_SCALE"}},
        {"a variable the option overrides is not read", option(2, "x", "y"), std::nullopt, kLargeScreen, 2, {}},

        {"2x fits exactly", option(2), std::nullopt, {1366, 1082}, 2, {}},
        {"one row short of 2x", option(2), std::nullopt, {1366, 1081}, 1, {"1366x1081"}},
        {"one column short of 2x", option(2), std::nullopt, {1365, 1082}, 1, {"1365x1082"}},
        {"3x lowered to 2x on a 2560x1440 work area", option(3), std::nullopt, {2560, 1440}, 2, {"2560x1440"}},
        {"a variable's scale lowered", variables("3"), std::nullopt, {1920, 1080}, 1, {"1920x1080"}},
        {"the desktop's scale lowered without a word", variables(""), 3, {2560, 1440}, 2, {}},
        {"an unknown work area sets no limit", option(3), std::nullopt, {0, 0}, 3, {}},
        {"a desktop scale beyond 3 is drawn at 3", variables(""), 4, kLargeScreen, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third argument groups client size, frame and work area. A work area of 0x0 means
        // unknown and sets no limit.
        toolkit::ScaleChoice choice = toolkit::choose_display_scale(c.request, c.desktop_scale, {kClient, kFrame, c.work_area});
        EXPECT_EQ(choice.scale, c.scale);
        // ASSERT, not EXPECT, so the indexing below stays in range; the mismatch prints the
        // warnings that were given.
        ASSERT_EQ(choice.warnings.size(), c.warnings.size()) << ::testing::PrintToString(choice.warnings);
        for (std::size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_THAT(choice.warnings[i], HasSubstr(c.warnings[i]));
    }
}

TEST(DisplayScale, WarningsNameTheSettingAndItsValue)
{
    toolkit::ScaleChoice invalid = toolkit::choose_display_scale(variables("", "1.5"), std::nullopt,
                                                                 {kClient, kFrame, kLargeScreen});
    EXPECT_THAT(invalid.warnings, ElementsAre("GDK_SCALE=\"1.5\" is ignored: the display scale is 1, 2 or 3"));

    // At 1920x1200, 3x needs a width of 2046, which is too wide, while 2x needs 1366x1082, which
    // fits, so the scale becomes 2.
    toolkit::ScaleChoice lowered = toolkit::choose_display_scale(option(3), std::nullopt, {kClient, kFrame, {1920, 1200}});
    EXPECT_EQ(lowered.scale, 2);
    EXPECT_THAT(lowered.warnings,
                ElementsAre("the window at display scale 3 does not fit the 1920x1200 work area; scale 2 is used"));
}

// The scale is dpi/96 with halves rounded up and the result kept within 1 to 3. So 144 gives 1.5,
// which becomes 2; 240 gives 2.5, which becomes 3; and 47 gives 0.49, which becomes 0 and is
// raised to 1.
TEST(DisplayScale, XftDpiRoundsHalvesUpWithinOneToThree)
{
    struct DpiCase {
        const char* dpi;
        std::optional<int> scale;
    };
    // Blanks around the number are allowed, and a fraction needs digits after the point. Zero, a
    // sign, an exponent, a unit or inner blanks make the value absent.
    const DpiCase cases[] = {
        {"96", 1},     {"143", 1},     {"143.999", 1}, {"144", 2},  {"144.0", 2},  {"192", 2},
        {"239.9", 2},  {"240", 3},     {"288", 3},     {"384", 3},  {"9600000000000", 3},
        {"48", 1},     {"47", 1},      {"1", 1},       {" 192\t", 2}, {"0.5", 1},

        // Malformed: absent.
        {"", std::nullopt},   {"  ", std::nullopt},    {"0", std::nullopt},   {"0.000", std::nullopt},
        {"-96", std::nullopt}, {"+96", std::nullopt},  {"96dpi", std::nullopt}, {"1e2", std::nullopt},
        {".", std::nullopt},  {"96.", std::nullopt},   {"9 6", std::nullopt}, {"96.5.1", std::nullopt},
    };
    for (const DpiCase& c : cases)
        EXPECT_EQ(toolkit::scale_for_dpi(c.dpi), c.scale) << '"' << c.dpi << '"';

}

// The desktop's resources as xrdb leaves them on the screen's root window.
TEST(DisplayScale, XftDpiIsFoundInTheResourceText)
{
    // Resource text is "name: value" lines, as on the root window.
    struct ResourceCase {
        const char* what;
        const char* resources;
        std::optional<std::string> dpi;
    };
    // The name must match exactly and with the same case, the last match wins, and blanks are
    // trimmed. Comments starting with "!" and "*" bindings do not match. An empty value gives "",
    // not nullopt.
    const ResourceCase cases[] = {
        {"as desktops set it", "Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", "192"},
        {"the last line, without a line break", "Xft.antialias:\t1\nXft.dpi:\t144", "144"},
        {"blanks around name and value", "  Xft.dpi :  120.5 \t\n", "120.5"},
        {"the later of two", "Xft.dpi:\t96\nXft.dpi:\t192\n", "192"},
        {"an empty value", "Xft.dpi:\n", ""},
        {"none at all", "", std::nullopt},
        {"other resources only", "Xft.antialias:\t1\nXcursor.theme:\tdpi\n", std::nullopt},
        {"a longer name", "Xft.dpix:\t192\nMyXft.dpi:\t192\n", std::nullopt},
        {"another case", "xft.dpi:\t192\n", std::nullopt},
        {"a comment", "! Xft.dpi:\t192\n", std::nullopt},
        {"a loose binding", "*dpi:\t192\n", std::nullopt},
    };
    for (const ResourceCase& c : cases)
        EXPECT_EQ(toolkit::x_resource_value(c.resources, "Xft.dpi"), c.dpi) << c.what;
}

// Exactly one character from 1 to 3 parses; leading zeros, fractions, padding and words do not.
TEST(DisplayScale, OnlyOneTwoOrThreeParse)
{
    EXPECT_EQ(toolkit::parse_display_scale("1"), 1);
    EXPECT_EQ(toolkit::parse_display_scale("2"), 2);
    EXPECT_EQ(toolkit::parse_display_scale("3"), 3);
    for (const char* text : {"", "0", "4", "02", "2.0", "2 ", "two", "-2", "23"})
        EXPECT_EQ(toolkit::parse_display_scale(text), std::nullopt) << '"' << text << '"';
}

} // namespace
