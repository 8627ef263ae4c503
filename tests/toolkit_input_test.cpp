// Which control a press reaches, the push button's click and focus, the
// keyboard, and the message box's ways of being dismissed.

#include "tests/toolkit_fixture.h"

#include "toolkit/look/system_look.h"
#include "toolkit/runtime/operations.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

using namespace toolkit_test;
using toolkit::Key;
using toolkit::PlatformEvent;

namespace {

std::vector<std::string> g_events;

void record_press_2(int x, int y, int) { g_events.push_back("press 2 at " + std::to_string(x) + "," + std::to_string(y)); }
void record_press_3(int, int, int) { g_events.push_back("press 3"); }
void record_click() { g_events.push_back("click"); }

class Input : public ToolkitTest {
protected:
    void SetUp() override
    {
        g_events.clear();
        // Control 2 lies over control 3 where they overlap (x 20..39); control 4
        // is a disabled label over the right part of control 3.
        auto top = picture_box(2, {0, 0, 40, 40});
        top.on_left_pressed = record_press_2;
        auto below = picture_box(3, {20, 0, 60, 40});
        below.on_left_pressed = record_press_3;
        auto disabled = label(4, {60, 0, 20, 40});
        disabled.enabled = false;
        auto retry = button(5, {0, 60, 88, 40});
        retry.on_clicked = record_click;
        design = window({top, disabled, below, retry});
        start({&design});
        toolkit::load_start_window(kWindowId);
    }
    toolkit::WindowDesign design;
};

TEST_F(Input, APressReachesTheTopmostVisibleEnabledControl)
{
    headless->click({30, 10}); // both 2 and 3: 2 is on top
    headless->click({50, 10}); // only 3
    headless->click({70, 10}); // the disabled label takes it and does nothing
    headless->click({150, 10}); // the window's background
    toolkit::process_events_for_testing();
    EXPECT_THAT(g_events, ::testing::ElementsAre("press 2 at 30,10", "press 3"));

    g_events.clear();
    toolkit::set_visible(toolkit::control(kWindowId, 2), false);
    headless->click({30, 10}); // hidden controls get nothing: 3 is reached
    toolkit::process_events_for_testing();
    EXPECT_THAT(g_events, ::testing::ElementsAre("press 3"));
}

TEST_F(Input, AButtonClicksWhenReleasedOverIt)
{
    using Type = PlatformEvent::Type;
    headless->click({40, 80});
    headless->push({Type::button_pressed, 0, {40, 80}, Key::other});
    headless->push({Type::button_released, 0, {150, 10}, Key::other}); // released elsewhere: no click
    toolkit::process_events_for_testing();
    EXPECT_THAT(g_events, ::testing::ElementsAre("click"));
}

TEST_F(Input, TabFocusesTheButtonWhileVisibleAndSpaceClicksIt)
{
    headless->press_key(Key::space); // nothing has the focus yet
    headless->press_key(Key::tab);
    headless->press_key(Key::space);
    headless->press_key(Key::enter); // not a default button
    toolkit::process_events_for_testing();
    EXPECT_THAT(g_events, ::testing::ElementsAre("click"));

    g_events.clear();
    toolkit::set_visible(toolkit::control(kWindowId, 5), false);
    headless->press_key(Key::tab);
    headless->press_key(Key::space);
    toolkit::process_events_for_testing();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(Input, TheHandCursorShowsOverControlsThatAskForIt)
{
    design.controls[0].cursor = toolkit::Cursor::hand;
    headless->move_mouse({10, 10});
    toolkit::process_events_for_testing();
    EXPECT_EQ(headless->cursor(), toolkit::Cursor::hand);
    headless->move_mouse({50, 10});
    toolkit::process_events_for_testing();
    EXPECT_EQ(headless->cursor(), toolkit::Cursor::arrow);
}

TEST_F(Input, EscapeClosesTheWindow)
{
    headless->press_key(Key::escape);
    toolkit::process_events_for_testing();
    EXPECT_TRUE(headless->window(1).destroyed);
}

TEST_F(Input, AWindowThatVanishedIsClosed)
{
    headless->push({PlatformEvent::Type::vanished, 1, {}, Key::other});
    toolkit::process_events_for_testing();
    EXPECT_TRUE(headless->window(1).destroyed);
}

void record_box_press(int, int, int) { g_events.push_back("box press"); }
void record_link_press(int, int, int) { g_events.push_back("link press"); }
void record_press_below(int, int, int) { g_events.push_back("press below"); }

class DisabledControls : public ToolkitTest {};

// A disabled control of any kind takes a press, so nothing below it gets the
// press, and does nothing with it: no handler, no opened link, no click, no
// focus.
TEST_F(DisabledControls, TakeAPressAndDoNothingWithIt)
{
    const toolkit::Rect area{0, 0, 40, 40};
    std::vector<toolkit::ControlDesign> disabled{label(2, area), picture_box(2, area),
                                                 hyperlink(2, area, "http://a.example"), button(2, area)};
    disabled[1].on_left_pressed = record_box_press;
    disabled[2].on_left_pressed = record_link_press;
    disabled[3].on_clicked = record_click;
    auto below = picture_box(3, {0, 0, 80, 40});
    below.on_left_pressed = record_press_below;

    std::vector<toolkit::WindowDesign> designs;
    for (toolkit::ControlDesign& control : disabled) {
        control.enabled = false;
        designs.push_back(window({control, below}));
    }
    for (const toolkit::WindowDesign& design : designs) {
        SCOPED_TRACE(design.controls[0].form_name);
        toolkit::reset_for_testing();
        g_events.clear();
        start({&design});
        toolkit::load_start_window(kWindowId);
        headless->click({20, 20});
        headless->press_key(Key::tab);
        headless->press_key(Key::space);
        toolkit::process_events_for_testing();
        EXPECT_TRUE(g_events.empty()) << ::testing::PrintToString(g_events);
        EXPECT_TRUE(headless->launches().empty());
    }
}

void hide_the_link(int, int, int)
{
    g_events.push_back("link press");
    toolkit::set_visible(toolkit::control(kWindowId, 2), false);
}

class HyperlinkPress : public ToolkitTest {};

// The box's own handling of a press (opening its address) comes after the
// program's handler, and only if the handler left the box in place.
TEST_F(HyperlinkPress, OpensTheAddressUnlessItsHandlerHidIt)
{
    struct Case {
        const char* handler;
        toolkit::PressHandler on_pressed;
        std::size_t launches;
    } cases[] = {
        {"none", nullptr, 1},
        {"records", record_link_press, 1},
        {"hides the box", hide_the_link, 0},
    };
    std::vector<toolkit::WindowDesign> designs;
    for (const Case& c : cases) {
        auto link = hyperlink(2, {0, 0, 60, 20}, "http://a.example");
        link.on_left_pressed = c.on_pressed;
        designs.push_back(window({link}));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].handler);
        toolkit::reset_for_testing();
        start({&designs[i]});
        toolkit::load_start_window(kWindowId);
        headless->click({30, 10});
        toolkit::process_events_for_testing();
        EXPECT_EQ(headless->launches().size(), cases[i].launches);
    }
}

// The ball: two frames of 500 ms each.
void show_ball_in(std::int32_t control_id)
{
    std::ifstream in(SOURCE_DIR "/src/ui/pictures/ball.gif", std::ios::binary);
    std::vector<std::uint8_t> gif{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(gif.empty());
    std::uint8_t* bytes = toolkit::make_byte_string(gif);
    toolkit::set_picture(toolkit::control(kWindowId, control_id), bytes);
    toolkit::release_block(bytes);
}

TEST_F(Input, AnimationRepaintsOnlyTheAnimatedBox)
{
    // Two frames of 500 ms: presents come every 500 ms and cover only the box.
    show_ball_in(3);
    toolkit::process_events_for_testing();
    int before = headless->presents();
    headless->wait(499);
    toolkit::process_events_for_testing();
    EXPECT_EQ(headless->presents(), before);
    headless->wait(1);
    toolkit::process_events_for_testing();
    EXPECT_EQ(headless->presents(), before + 1);
    EXPECT_THAT(headless->last_presented(), ::testing::ElementsAre(toolkit::Rect{20, 0, 60, 40}));
    headless->wait(1000);
    toolkit::process_events_for_testing();
    EXPECT_EQ(headless->presents(), before + 3);
}

// Frames due while the GUI thread was busy are not caught up on: the box
// shows the next frame once, and a whole delay later the one after.
TEST_F(Input, AfterABusySpellTheAnimationShowsOneFrameAndKeepsItsRhythmFromThere)
{
    show_ball_in(3); // at 0 ms: the second frame is due at 500
    toolkit::process_events_for_testing();
    int before = headless->presents();

    headless->advance_clock(1700); // busy until 1700, past three deadlines
    headless->wait(299);
    toolkit::process_events_for_testing();
    EXPECT_EQ(headless->presents(), before + 1) << "one frame shown, not the three missed";

    headless->wait(200); // 2199
    toolkit::process_events_for_testing();
    EXPECT_EQ(headless->presents(), before + 1);
    headless->wait(1); // 2200: 500 ms after the frame shown at 1700
    toolkit::process_events_for_testing();
    EXPECT_EQ(headless->presents(), before + 2);
}

class MessageBox : public ToolkitTest {};

TEST_F(MessageBox, IsDismissedByOkEnterSpaceEscapeAndItsCloseButton)
{
    static const toolkit::WindowDesign design = window({});
    using Dismiss = void (*)(toolkit::HeadlessPlatform&);
    Dismiss ways[] = {
        [](toolkit::HeadlessPlatform& p) { p.push({PlatformEvent::Type::key_pressed, 0, {}, Key::enter}); },
        [](toolkit::HeadlessPlatform& p) { p.push({PlatformEvent::Type::key_pressed, 0, {}, Key::space}); },
        [](toolkit::HeadlessPlatform& p) { p.push({PlatformEvent::Type::key_pressed, 0, {}, Key::escape}); },
        [](toolkit::HeadlessPlatform& p) { p.push({PlatformEvent::Type::close_requested, 0, {}, Key::other}); },
        [](toolkit::HeadlessPlatform& p) {
            toolkit::Rect ok = toolkit::layout_message_box("text", toolkit::MessageBoxIcon::none).ok_button;
            p.click({ok.x + ok.width / 2, ok.y + ok.height / 2});
        },
    };
    start({&design});
    toolkit::load_start_window(kWindowId);
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        headless->click({10, 10}, 1); // the main window takes no input meanwhile
        ways[i](*headless);
        toolkit::message_box("text", 0, "caption");
        EXPECT_TRUE(headless->script_empty()) << "way " << i;
        EXPECT_FALSE(headless->window(1).destroyed) << "way " << i;
    }
    EXPECT_EQ(headless->message_boxes().size(), std::size(ways));
    EXPECT_EQ(headless->message_boxes()[0].caption, "caption");
    EXPECT_EQ(headless->message_boxes()[0].text, "text");
}

// The desktop may leave the keyboard with the owner while the box is open.
TEST_F(MessageBox, ItsKeysReachItFromTheOwnerToo)
{
    static const toolkit::WindowDesign design = window({});
    start({&design});
    toolkit::load_start_window(kWindowId);
    for (Key key : {Key::enter, Key::space, Key::escape}) {
        headless->press_key(Key::tab, 1); // no key of the box: it stays open
        headless->push({PlatformEvent::Type::key_pressed, 1, {}, key});
        headless->move_mouse({5, 5}, 1); // left over when the key, not the end of input, dismissed the box
        toolkit::message_box("text", 0, "caption");
        EXPECT_FALSE(headless->script_empty()) << static_cast<int>(key);
        EXPECT_FALSE(headless->window(1).destroyed) << "Esc closed the box, not its owner";
        toolkit::process_events_for_testing();
    }
    EXPECT_EQ(headless->message_boxes().size(), 3u);
}

// Cairo images are at most 32767 pixels high; 3000 lines of text need more.
TEST_F(MessageBox, ATextTooTallForAnyImageIsNotShownAndStandardErrorSaysSo)
{
    static const toolkit::WindowDesign design = window({});
    start({&design});
    toolkit::load_start_window(kWindowId);
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "一\r\n";
    headless->press_key(Key::escape); // would close the main window if no box took it

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(toolkit::message_box(text, 0, "caption"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "xinglan: the message box \"caption\" cannot be drawn and is not shown\n");
    EXPECT_TRUE(headless->message_boxes().empty());
    EXPECT_THAT(headless->log(), ::testing::ElementsAre("open", "create 1 test window", "show 1"));

    toolkit::message_box("text", 0, "caption"); // a box that can be drawn still shows
    EXPECT_EQ(headless->message_boxes().size(), 1u);
    EXPECT_FALSE(headless->window(1).destroyed);
}

TEST_F(MessageBox, ActivatingOrClickingTheOwnerHandsTheFocusBackToTheBox)
{
    static const toolkit::WindowDesign design = window({});
    start({&design});
    toolkit::load_start_window(kWindowId);
    headless->push({PlatformEvent::Type::activated, 1, {}, Key::other});
    headless->click({10, 10}, 1);
    headless->push({PlatformEvent::Type::activated, 0, {}, Key::other}); // the box itself: nothing to hand back
    headless->push({PlatformEvent::Type::key_pressed, 0, {}, Key::enter});
    toolkit::message_box("text", 0, "caption");
    EXPECT_TRUE(headless->script_empty());
    // Shown with the focus, then given it back after the activation and after the press.
    EXPECT_EQ(headless->window(2).activations, 3);
    EXPECT_EQ(headless->window(1).activations, 1);
}

TEST_F(MessageBox, ABoxThatVanishedIsDismissedAndItsOwnerVanishingClosesIt)
{
    static const toolkit::WindowDesign design = window({});
    start({&design});
    toolkit::load_start_window(kWindowId);
    headless->push({PlatformEvent::Type::vanished, 0, {}, Key::other});
    toolkit::message_box("text", 0, "caption");
    EXPECT_TRUE(headless->window(2).destroyed);
    EXPECT_FALSE(headless->window(1).destroyed);

    headless->push({PlatformEvent::Type::vanished, 1, {}, Key::other});
    headless->push({PlatformEvent::Type::key_pressed, 0, {}, Key::escape});
    toolkit::message_box("text", 0, "caption");
    EXPECT_TRUE(headless->script_empty());
    EXPECT_TRUE(headless->window(1).destroyed);
}

TEST_F(MessageBox, AQuitRequestDismissesTheBoxAndThenClosesTheWindows)
{
    static const toolkit::WindowDesign design = window({});
    start({&design});
    toolkit::load_start_window(kWindowId);
    headless->push({PlatformEvent::Type::quit_requested, 0, {}, Key::other});
    toolkit::message_box("text", 0, "caption");
    EXPECT_FALSE(headless->window(1).destroyed);
    toolkit::process_events_for_testing();
    EXPECT_TRUE(headless->window(1).destroyed);
}

// A logout while the program's handler waits on its box: the handler goes on
// once the box has gone, but starts nothing the user is no longer there for.
TEST_F(MessageBox, AfterAQuitRequestTookTheBoxAwayNothingIsLaunched)
{
    static const toolkit::WindowDesign design = window({});
    start({&design});
    toolkit::load_start_window(kWindowId);
    headless->push({PlatformEvent::Type::key_pressed, 0, {}, Key::enter});
    toolkit::message_box("text", 0, "caption");
    EXPECT_TRUE(toolkit::run_command("explorer http://before.example"));
    headless->push({PlatformEvent::Type::quit_requested, 0, {}, Key::other});
    toolkit::message_box("text", 0, "caption");
    EXPECT_FALSE(toolkit::run_command("explorer http://after.example"));
    EXPECT_THAT(headless->launches(),
                ::testing::ElementsAre(::testing::ElementsAre("xdg-open", "http://before.example")));
}

} // namespace
