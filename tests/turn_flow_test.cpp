/*
 * Drives the whole program end to end on a headless platform, with no real display. SetUp starts
 * the program the way its entry point does, and each test presses points through the fixture's
 * click helper. The tests then check which controls are shown, the cell pictures, retry_count, and
 * the launches and message boxes the platform recorded. g_platform and g_last_deal are shared with
 * reporting_cleanup, which runs when the process ends. The farewell tests run in a child process
 * and match the single line that clean-up writes to standard error.
 */
#include "app/globals.h"
#include "app/program.h"
#include "symbols/symbol_list.h"
#include "toolkit/platform/headless/headless_platform.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/runtime/operations.h"
#include "toolkit/testing/testing.h"
#include "trick/author.h"
#include "trick/controls.h"
#include "trick/deal.h"
#include "trick/grid.h"
#include "trick/turn_flow.h"
#include "ui/main_window_design.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trick {
namespace {

// Press points handed to the headless platform, each named for the control it is meant to land on.
constexpr toolkit::Point kBallCentre{165, 117};
constexpr toolkit::Point kAnswerBoxCentre{163, 173};
constexpr toolkit::Point kRetryButtonCentre{169, 253};
constexpr toolkit::Point kBannerCentre{174, 463};
constexpr toolkit::Point kLinkBoxCentre{287, 405};

// A launch is recorded as a list of words, so this is the exact entry expected for one opening of
// the author site.
const std::vector<std::string> kSiteLaunch{"xdg-open", std::string(kAuthorSiteAddress)};

// Set in SetUp before start_program takes ownership of the platform, so the tests and
// reporting_cleanup can still inspect it.
toolkit::HeadlessPlatform* g_platform = nullptr;
// The cell and answer pictures just before the fifth retry click.
std::vector<std::vector<std::uint8_t>> g_last_deal;

// Puts a single space between words, with none in front: {"a", "b"} gives "a b", and an empty list
// gives "".
std::string joined(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

// Copies the control's picture bytes into a vector, then gives the block from get_picture back
// with release_block, so snapshots can be compared freely.
std::vector<std::uint8_t> picture_of(const toolkit::ControlRef& box)
{
    std::uint8_t* copy = toolkit::get_picture(box);
    auto bytes = toolkit::byte_string_bytes(copy);
    std::vector<std::uint8_t> picture(bytes.begin(), bytes.end());
    toolkit::release_block(copy);
    return picture;
}

// The pictures of the 100 cells by tag, then the answer box's.
std::vector<std::vector<std::uint8_t>> current_grid()
{
    std::vector<std::vector<std::uint8_t>> pictures;
    // Tags run from 1 to 100, so index tag - 1 holds that tag's cell; the answer box comes last,
    // at index 100.
    for (int tag = 1; tag <= 100; ++tag)
        pictures.push_back(picture_of(toolkit::find_control_by_tag(kMainWindowId, tag)));
    pictures.push_back(picture_of(toolkit::control(kMainWindowId, kAnswerBoxId)));
    return pictures;
}

// The registered clean-up: the program's own, then a report on standard error
// of what the process did, for the tests whose process ends.
void reporting_cleanup()
{
    // Whether the window exists is read before the program's own clean-up runs, and the grid is
    // compared only if it was open.
    const bool window_open = toolkit::window_for_testing(kMainWindowId) != nullptr;
    app::free_globals();
    std::string report = "clean-up: window " + std::string(window_open ? "open" : "gone");
    for (const auto& box : g_platform->message_boxes())
        report += "; box " + box.caption + (box.text == kFarewellText ? " with the farewell" : " with another text");
    for (const auto& launch : g_platform->launches())
        report += "; launch " + joined(launch);
    // Only the farewell tests store a snapshot; "no new deal" means the fifth retry did not deal
    // again before the process ended.
    if (window_open && !g_last_deal.empty())
        report += current_grid() == g_last_deal ? "; no new deal" : "; dealt again";
    // None of the expected reports contain this phrase, so the farewell tests require scripted
    // input to be left unconsumed at exit.
    if (g_platform->script_empty())
        report += "; the box outlived its dismissal";
    std::fprintf(stderr, "%s.\n", report.c_str());
}

// The whole program on the headless platform: started as program_main does,
// then driven by scripted input without the message loop's own ending.
class TurnFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets toolkit state first, so each test starts from a fresh window and a fresh
        // registry.
        toolkit::reset_for_testing();
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        g_platform = platform.get();
        // The registered clean-up is reporting_cleanup, so a test whose process exits prints its
        // report.
        app::start_program({.platform = std::move(platform), .cleanup = reporting_cleanup});
    }

    void TearDown() override
    {
        // Only runs in tests whose process keeps going; the farewell children exit through the
        // clean-up instead.
        symbols::release_symbol_list();
        toolkit::reset_for_testing();
        g_platform = nullptr;
        g_last_deal.clear();
    }

    // Lets the clock run on between presses, so every deal reseeds differently.
    static void click(toolkit::Point point)
    {
        // Advances the platform clock before each press, which makes each new deal reseed from a
        // different time.
        g_platform->wait(700);
        g_platform->click(point);
        // Handles the queued press before the caller inspects any state.
        toolkit::process_events_for_testing();
    }

    static bool visible(std::int32_t id) { return toolkit::window_for_testing(kMainWindowId)->find(id)->visible; }

    // The ball is shown while the hint and retry button are hidden; the caption and answer box
    // show in both states.
    static bool covered()
    {
        return visible(kBallId) && !visible(kHintId) && !visible(kRetryButtonId) && visible(kCaptionId) &&
               visible(kAnswerBoxId);
    }
    static bool revealed()
    {
        return !visible(kBallId) && visible(kHintId) && visible(kRetryButtonId) && visible(kCaptionId) &&
               visible(kAnswerBoxId);
    }

    static std::vector<std::vector<std::uint8_t>> grid() { return current_grid(); }

    // Checks that one symbol sits in the nine answer cells and the answer box and nowhere else.
    static void expect_complete_deal()
    {
        // Each cell must have a picture and be visible, and a cell's picture equals the answer's
        // exactly when is_answer_tag holds for its tag.
        const auto pictures = grid();
        const auto& answer = pictures.back();
        ASSERT_FALSE(answer.empty());
        for (int tag = 1; tag <= 100; ++tag) {
            EXPECT_FALSE(pictures[tag - 1].empty()) << tag;
            EXPECT_EQ(pictures[tag - 1] == answer, is_answer_tag(tag)) << tag;
            EXPECT_TRUE(visible(toolkit::find_control_by_tag(kMainWindowId, tag).control_id)) << tag;
        }
    }

    // Four retries, a reveal, then the fifth retry click; while the farewell
    // box is up, a press on the banner behind it and then `dismiss`. Input
    // left over shows that the box went at once.
    static void say_farewell(const std::function<void()>& dismiss)
    {
        // Four rounds bring retry_count to 4, and the ball press then reveals the answer once
        // more.
        reveal_and_retry(4);
        click(kBallCentre);
        // Taken after the reveal, so that clean-up can tell whether the fifth retry dealt again.
        g_last_deal = grid();
        g_platform->wait(700);
        // The retry, the press on the banner behind the box and the dismissal are all queued
        // before any event is processed.
        g_platform->click(kRetryButtonCentre);
        g_platform->click(kBannerCentre, toolkit::window_for_testing(kMainWindowId)->handle());
        dismiss();
        g_platform->wait(1000);
        // The one processing pass is expected to end the process with exit code 0 while handling
        // this queue.
        toolkit::process_events_for_testing();
    }

    static void reveal_and_retry(int times)
    {
        // Each round reveals the answer and then presses the now-visible retry button.
        for (int i = 0; i < times; ++i) {
            click(kBallCentre);
            click(kRetryButtonCentre);
        }
    }
};

TEST_F(TurnFlowTest, StartsCoveredWithTheFirstDeal)
{
    EXPECT_TRUE(covered());
    EXPECT_EQ(retry_count, 0);
    EXPECT_EQ(symbols::symbol_count(), 18u);
    EXPECT_EQ(cell_ref.control_id(), ui::grid_picture_box_id(81));
    expect_complete_deal();
}

TEST_F(TurnFlowTest, PressingTheBallRevealsTheAnswerOfTheSameDeal)
{
    const auto dealt = grid();
    click(kBallCentre);

    EXPECT_TRUE(revealed());
    EXPECT_EQ(grid(), dealt);
    EXPECT_TRUE(g_platform->launches().empty());
}

TEST_F(TurnFlowTest, PressingWhereTheBallWasDoesNothingWhileRevealed)
{
    click(kBallCentre);
    const auto dealt = grid();

    // A second press where the ball was, and one on the answer box, must leave both the state and
    // the deal unchanged.
    click(kBallCentre);
    click(kAnswerBoxCentre);

    EXPECT_TRUE(revealed());
    EXPECT_EQ(grid(), dealt);
    EXPECT_EQ(retry_count, 0);
}

TEST_F(TurnFlowTest, TheHiddenRetryButtonTakesNoClickWhileCovered)
{
    const auto dealt = grid();
    // The retry button is hidden while the answer is covered, so this press must not count as a
    // retry or deal again.
    click(kRetryButtonCentre);

    EXPECT_TRUE(covered());
    EXPECT_EQ(retry_count, 0);
    EXPECT_EQ(grid(), dealt);
}

TEST_F(TurnFlowTest, RetriesOneToFourDealAgainCovered)
{
    for (int retry = 1; retry <= 4; ++retry) {
        SCOPED_TRACE(retry);
        const auto previous = grid();
        // Each round adds one retry and must produce a covered, complete deal that differs from
        // the one before.
        reveal_and_retry(1);

        EXPECT_EQ(retry_count, retry);
        EXPECT_TRUE(covered());
        EXPECT_NE(grid(), previous) << "no new deal";
        expect_complete_deal();
    }
    EXPECT_TRUE(g_platform->message_boxes().empty());
    EXPECT_TRUE(g_platform->launches().empty());
}

TEST_F(TurnFlowTest, TheBannerLaunchesTheSiteOnceInEitherState)
{
    const auto dealt = grid();
    // The banner opens the site without changing the covered state; the second press below checks
    // the revealed state too.
    click(kBannerCentre);
    EXPECT_TRUE(covered());
    EXPECT_EQ(g_platform->launches(), (std::vector<std::vector<std::string>>{kSiteLaunch}));

    click(kBallCentre);
    click(kBannerCentre);
    EXPECT_TRUE(revealed());
    EXPECT_EQ(g_platform->launches(), (std::vector<std::vector<std::string>>{kSiteLaunch, kSiteLaunch}));
    EXPECT_EQ(grid(), dealt);
}

TEST_F(TurnFlowTest, TheHyperlinkBoxOpensTheSiteByItself)
{
    const auto dealt = grid();
    for (bool reveal : {false, true}) {
        SCOPED_TRACE(reveal ? "revealed" : "covered");
        if (reveal)
            click(kBallCentre);
        const std::size_t before = g_platform->launches().size();
        // Exactly one launch per press, whose last word is the author site address, and the
        // covered or revealed state is kept.
        click(kLinkBoxCentre);

        ASSERT_EQ(g_platform->launches().size(), before + 1);
        EXPECT_EQ(g_platform->launches().back().back(), kAuthorSiteAddress);
        EXPECT_EQ(reveal ? revealed() : covered(), true);
    }
    EXPECT_EQ(grid(), dealt);
}

TEST_F(TurnFlowTest, ABannerLaunchThatFailsShowsNothing)
{
    // launches() records the attempt even when it fails, so the check below sees one entry but no
    // message box.
    g_platform->set_launch_succeeds(false);
    click(kBannerCentre);

    EXPECT_EQ(g_platform->launches().size(), 1u);
    EXPECT_TRUE(g_platform->message_boxes().empty());
    EXPECT_TRUE(covered());
}

TEST_F(TurnFlowTest, TheSiteCommandOpensTheHyperlinkBoxAddress)
{
    std::string link_address;
    for (const auto& control : ui::main_window_design().controls) {
        if (control.id == kLinkBoxId)
            link_address = std::get<toolkit::HyperlinkStyle>(control.style).web_address;
    }
    EXPECT_EQ(site_command(), "explorer " + link_address);
    EXPECT_EQ(site_command(), "explorer http://www.norvane.example");
}

using TurnFlowDeathTest = TurnFlowTest;

// Expected report: the window still open, one farewell box, one launch and no new deal. It is not
// anchored, unlike the quit case.
constexpr const char* kFarewellReport = "clean-up: window open; box 作者的话！ with the farewell; "
                                        "launch xdg-open http://www.norvane.example; no new deal.\n";

TEST_F(TurnFlowDeathTest, TheFifthRetrySaysFarewellLaunchesTheSiteAndEnds)
{
    struct Case {
        const char* dismissal;
        std::function<void()> script;
    };
    const Case cases[] = {
        {"Enter", [] { g_platform->press_key(toolkit::Key::enter); }},
        {"Esc", [] { g_platform->press_key(toolkit::Key::escape); }},
        {"close button",
         [] {
             toolkit::PlatformEvent close;
             close.type = toolkit::PlatformEvent::Type::close_requested;
             g_platform->push(close);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dismissal);
        // Each case runs in a child process, so the parent's program state is the same for every
        // dismissal.
        EXPECT_EXIT(say_farewell(c.script), ::testing::ExitedWithCode(0), kFarewellReport);
    }
}

// A logout or shutdown while the farewell is up: the program ends as when
// its window is closed, and the site does not open for a user who is leaving.
TEST_F(TurnFlowDeathTest, AQuitRequestDuringTheFarewellEndsWithoutOpeningTheSite)
{
    // Anchored with ^ and $, so any launch entry in the report fails the match.
    EXPECT_EXIT(say_farewell([] { g_platform->push({toolkit::PlatformEvent::Type::quit_requested, 0, {}, toolkit::Key::other}); }),
                ::testing::ExitedWithCode(0), "^clean-up: window open; box 作者的话！ with the farewell; no new deal.\n$");
}

TEST_F(TurnFlowDeathTest, TheFarewellEndsEvenWhenTheLaunchFails)
{
    g_platform->set_launch_succeeds(false);
    // The failed launch still appears in the report, because the platform records attempts, and
    // the exit code stays 0.
    EXPECT_EXIT(say_farewell([] { g_platform->press_key(toolkit::Key::enter); }), ::testing::ExitedWithCode(0),
                kFarewellReport);
}

} // namespace
} // namespace trick
