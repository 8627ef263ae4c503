// Which display system the program tries, and in which order.

#include "app/platform_choice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using app::PlatformKind;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr PlatformKind kWayland = PlatformKind::wayland;
constexpr PlatformKind kX11 = PlatformKind::x11;

// Each case's settings are, in order, an explicit option, the variable's text and whether a
// Wayland session is present, as the case names read them: the option wins over everything, a
// valid variable over the session, and "Wayland" with a capital counts as invalid.
TEST(PlatformChoice, AnExplicitChoiceDecidesAloneElseWaylandFirstWhereItIsNamed)
{
    struct Case {
        const char* what;
        app::DisplaySettings settings;
        std::vector<PlatformKind> candidates;
        // Only the count is compared per case; the exact wording is checked once below.
        int warnings;
    };
    const Case cases[] = {
        {"nothing named: the X display", {std::nullopt, "", false}, {kX11}, 0},
        {"a Wayland session: its compositor, then the X display", {std::nullopt, "", true}, {kWayland, kX11}, 0},
        {"the option alone, even against the session", {kX11, "wayland", true}, {kX11}, 0},
        {"the option for Wayland without WAYLAND_DISPLAY", {kWayland, "", false}, {kWayland}, 0},
        {"the variable alone", {std::nullopt, "x11", true}, {kX11}, 0},
        {"the variable for Wayland", {std::nullopt, "wayland", false}, {kWayland}, 0},
        {"an invalid variable is ignored with a word", {std::nullopt, "Wayland", true}, {kWayland, kX11}, 1},
        {"so is one naming SDL's drivers", {std::nullopt, "kmsdrm", false}, {kX11}, 1},
        {"an invalid variable under the option is not read", {kWayland, "bogus", false}, {kWayland}, 0},
    };
    for (const Case& c : cases) {
        // Labels any failure in this iteration with the case's description.
        SCOPED_TRACE(c.what);
        app::PlatformChoice choice = app::choose_platforms(c.settings);
        EXPECT_THAT(choice.candidates, ElementsAreArray(c.candidates));
        EXPECT_EQ(choice.warnings.size(), static_cast<std::size_t>(c.warnings));
    }
    // The warning quotes the rejected value and names the two accepted ones.
    EXPECT_THAT(app::choose_platforms({std::nullopt, "gtk", false}).warnings,
                ElementsAre("XINGLAN_PLATFORM=\"gtk\" is ignored: the platform is wayland or x11"));
    // An empty variable counts as unset, so it draws no warning.
    EXPECT_THAT(app::choose_platforms({std::nullopt, "", false}).warnings, IsEmpty());
}

} // namespace
