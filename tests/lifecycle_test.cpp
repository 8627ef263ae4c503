// The three ends of the process, the clean-up and the order of start-up.

#include "tests/toolkit_fixture.h"

#include "toolkit/runtime/fatal_error.h"
#include "toolkit/runtime/operations.h"
#include "toolkit/testing/testing.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

using namespace toolkit_test;
using toolkit::Key;

namespace {

// Says on standard error that it ran and whether the window still existed.
void report_cleanup()
{
    // Asks window_for_testing whether the main window still exists at the moment clean-up runs;
    // the process-end tests tell the endings apart by "present" and "gone".
    std::fprintf(stderr, "clean-up ran, window %s\n", toolkit::window_for_testing(kWindowId) ? "present" : "gone");
}

void other_cleanup() { std::fputs("replaced clean-up ran\n", stderr); }

// Records the boxes it is asked to show on standard error, so that a child
// process can tell its parent.
class TellingPlatform : public toolkit::HeadlessPlatform {
public:
    // Prints only the caption and style, then forwards the call, so a pattern can check that the
    // box comes after the fatal text already written.
    void message_box_opened(std::string_view caption, std::string_view text, int style) override
    {
        std::fprintf(stderr, "[box %.*s style %d]\n", static_cast<int>(caption.size()), caption.data(), style);
        HeadlessPlatform::message_box_opened(caption, text, style);
    }
};

// A function-local static gives every test in the file one design, built on first use: label 1 and
// picture box 2.
const toolkit::WindowDesign& plain_window()
{
    static const toolkit::WindowDesign design = window({label(1, {0, 0, 50, 20}), picture_box(2, {0, 30, 25, 25})});
    return design;
}

// Closes the way the SDL platform does, from its destructor too; its first
// close ends the process with exit(9), as Xlib's default error handler did
// from inside SDL's shut-down.
class ExitingPlatform : public toolkit::HeadlessPlatform {
public:
    // Closing from the destructor as well means any second close would print a second "platform
    // closed" line, which the exit test rules out.
    ~ExitingPlatform() override { close(); }
    void close() override
    {
        std::fputs("platform closed\n", stderr);
        // Only the first close exits; the flag lets a later close return normally.
        if (!m_closed_before) {
            m_closed_before = true;
            std::exit(9);
        }
    }

private:
    bool m_closed_before = false;
};

// Runs a whole program on a headless platform: start, clean-up, window, loop.
template <typename PlatformType = toolkit::HeadlessPlatform>
[[noreturn]] void run_headless(void (*script)(toolkit::HeadlessPlatform&), void (*after_load)() = nullptr)
{
    // The lambda handed to run_program captures nothing, so it reaches after_load through this
    // static, which is set anew on each call.
    static void (*s_after_load)();
    s_after_load = after_load;
    auto platform = std::make_unique<PlatformType>();
    // The script runs before the platform is installed, so the events it queues are already
    // waiting when the message loop starts.
    script(*platform);
    toolkit::install_platform(std::move(platform));
    toolkit::run_program([] {
        toolkit::start_toolkit(designs_only({&plain_window()}));
        toolkit::register_cleanup(report_cleanup);
        toolkit::load_start_window(kWindowId);
        if (s_after_load)
            s_after_load();
        toolkit::run_message_loop();
        return 0;
    });
}

TEST(ProcessEnd, ClosingTheWindowEndsWithZeroAfterTheCleanupOnceTheWindowIsGone)
{
    using toolkit::PlatformEvent;
    // Unary + turns each captureless lambda into a plain function pointer, giving both one type
    // for the list and for run_headless's script parameter: first Escape, then a close request for
    // window 1.
    for (auto script : {+[](toolkit::HeadlessPlatform& p) { p.press_key(Key::escape); },
                        +[](toolkit::HeadlessPlatform& p) { p.push({PlatformEvent::Type::close_requested, 1, {}, Key::other}); }}) {
        EXPECT_EXIT(run_headless(script), ::testing::ExitedWithCode(0), "^clean-up ran, window gone\n$");
    }
}

TEST(ProcessEnd, EndProcessRunsTheCleanupOnceWhileTheWindowExists)
{
    // end_process(7) runs inside after_load, before the loop, so the clean-up still sees the
    // window.
    EXPECT_EXIT(run_headless([](toolkit::HeadlessPlatform&) {}, [] { toolkit::end_process(7); }),
                ::testing::ExitedWithCode(7), "^clean-up ran, window present\n$");
}

TEST(ProcessEnd, FatalErrorEndsWith255WithoutTheCleanup)
{
    // The anchored pattern leaves no room for "clean-up ran", so the registered clean-up is
    // skipped. The lines end in a plain \n here, where fatal_error_text gives \r\n.
    EXPECT_EXIT(run_headless([](toolkit::HeadlessPlatform&) {}, [] { toolkit::raise_runtime_error(5); }),
                ::testing::ExitedWithCode(255),
                "^xinglan: fatal error, ending with status 255:\n运行时出错!\n\n错误代码：5\n\n错误信息：数据或数组类型不匹配\n$");
}

// close exits with 9 after the clean-up. A single "platform closed" line shows that the
// destructor's close never followed.
TEST(ProcessEnd, AnExitInsideThePlatformsShutDownClosesNothingAgain)
{
    // No static destructor may close the platform a second time.
    EXPECT_EXIT(run_headless<ExitingPlatform>([](toolkit::HeadlessPlatform&) {}, [] { toolkit::end_process(0); }),
                ::testing::ExitedWithCode(9), "^clean-up ran, window present\nplatform closed\n$");
}

TEST(ProcessEnd, ALaterRegistrationReplacesTheCleanup)
{
    // Registering other_cleanup inside after_load replaces report_cleanup, so only the replaced
    // line is printed.
    EXPECT_EXIT(
        run_headless([](toolkit::HeadlessPlatform&) {}, [] { toolkit::register_cleanup(other_cleanup); toolkit::end_process(0); }),
        ::testing::ExitedWithCode(0), "^replaced clean-up ran\n$");
}

// Builds a platform that exists but whose open fails with the given reason.
std::unique_ptr<toolkit::Platform> failing_platform(const char* reason)
{
    auto platform = std::make_unique<toolkit::HeadlessPlatform>();
    platform->set_open_fails(reason);
    return platform;
}

toolkit::PlatformMaker fails_to_open(const char* reason)
{
    // The reason is kept as a pointer, so it must outlive the maker, as the string literals passed
    // here do.
    return [reason](std::string&) { return failing_platform(reason); };
}

// A maker that builds nothing and reports why through its out-parameter.
toolkit::PlatformMaker cannot_be_made(const char* why)
{
    return [why](std::string& reason) -> std::unique_ptr<toolkit::Platform> {
        reason = why;
        return nullptr;
    };
}

TEST(PlatformCandidates, TheFirstThatOpensIsTheProgramsAndTheOthersAreNeverOpened)
{
    // Resetting on entry and on exit keeps any platform or candidate list from passing between
    // tests.
    toolkit::reset_for_testing();
    // Statics let the captureless makers record what they made.
    static toolkit::HeadlessPlatform* chosen = nullptr;
    static int third_made = 0;
    toolkit::install_platforms({
        fails_to_open("no compositor"),
        [](std::string&) {
            auto second = std::make_unique<toolkit::HeadlessPlatform>();
            chosen = second.get();
            return second;
        },
        [](std::string&) {
            ++third_made;
            return std::make_unique<toolkit::HeadlessPlatform>();
        },
    });
    toolkit::start_toolkit(designs_only({&plain_window()}));
    // The second candidate is the program's platform and was opened exactly once, and the third
    // maker never ran.
    EXPECT_EQ(&toolkit::platform(), chosen);
    EXPECT_THAT(chosen->log(), ::testing::ElementsAre("open"));
    EXPECT_EQ(third_made, 0);
    toolkit::reset_for_testing();
}

TEST(PlatformCandidates, WhenNoneOpensTheMessageNamesEveryReasonInOrder)
{
    auto none_opens = [] {
        toolkit::install_platforms({cannot_be_made("the Wayland compositor wayland-9 does not answer"),
                                    fails_to_open("cannot open the display (DISPLAY is not set)")});
        toolkit::start_toolkit(designs_only({&plain_window()}));
    };
    // The reasons are joined with "; " in candidate order, whether a candidate was never made or
    // failed to open.
    EXPECT_EXIT(none_opens(), ::testing::ExitedWithCode(255),
                "^xinglan: the Wayland compositor wayland-9 does not answer; cannot open the display "
                "\\(DISPLAY is not set\\)\n$");

    auto nothing_to_open = [] {
        toolkit::install_platforms({cannot_be_made("the Wayland compositor wayland-9 does not answer")});
        toolkit::start_toolkit(designs_only({&plain_window()}));
    };
    // With one candidate the line holds just its reason, with no separator.
    EXPECT_EXIT(nothing_to_open(), ::testing::ExitedWithCode(255),
                "^xinglan: the Wayland compositor wayland-9 does not answer\n$");
}

// A code of 0 drops the code line and an empty message drops the message line; every line ends in
// \r\n.
TEST(FatalErrorText, CodeAndMessageLinesAppearOnlyWhenGiven)
{
    struct Case {
        const char* message;
        int code;
        const char* text;
    } cases[] = {
        {"未找到指定标记的组件", 0, "运行时出错!\r\n\r\n错误信息：未找到指定标记的组件\r\n"},
        {"数组成员引用下标超出定义范围", 1, "运行时出错!\r\n\r\n错误代码：1\r\n\r\n错误信息：数组成员引用下标超出定义范围\r\n"},
        {"", 4, "运行时出错!\r\n\r\n错误代码：4\r\n\r\n"},
        {"", 0, "运行时出错!\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolkit::fatal_error_text(c.message, c.code), c.text);
    EXPECT_EQ(toolkit::runtime_error_message(4), "数组成员引用下标必须大于等于1");
}

TEST(FatalError, ShowsTheErrorBoxAfterWritingTheText)
{
    auto fail = [] {
        toolkit::install_platform(std::make_unique<TellingPlatform>());
        toolkit::start_toolkit(designs_only({&plain_window()}));
        toolkit::register_cleanup(report_cleanup);
        toolkit::fatal_error("未找到指定标记的组件");
    };
    // The box line must follow the message line directly, with caption 错误 and style 16.
    EXPECT_EXIT(fail(), ::testing::ExitedWithCode(255), "错误信息：未找到指定标记的组件\n\\[box 错误 style 16\\]\n$");
}

TEST(StartUp, WithoutADisplayStandardErrorSaysWhyOnOneLineAndTheStatusIs255)
{
    auto start = [] {
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        platform->set_open_fails("cannot open the display");
        toolkit::install_platform(std::move(platform));
        toolkit::register_cleanup(report_cleanup);
        toolkit::start_toolkit(designs_only({&plain_window()}));
    };
    // The failing open ends the process inside start_toolkit, and the anchored pattern shows that
    // the registered clean-up never ran.
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(255),
                "^xinglan: cannot open the display\n$");
}

TEST(StartUp, UnreadableDesignsAndUnknownWindowsAreFatal)
{
    // Two controls with the same id 1.
    static toolkit::WindowDesign clashing = window({label(1, {0, 0, 5, 5}), label(1, {0, 0, 5, 5})});
    static toolkit::WindowDesign mismatched = window({label(1, {0, 0, 5, 5})});
    // A label given a button's style.
    mismatched.controls[0].style = toolkit::ButtonStyle{};
    for (const toolkit::WindowDesign* design : {&clashing, &mismatched}) {
        EXPECT_EXIT(
            {
                toolkit::install_platform(std::make_unique<TellingPlatform>());
                toolkit::start_toolkit(designs_only({design}));
            },
            ::testing::ExitedWithCode(255), "载入窗口模板数据段出错!\n\\[box 错误 style 16\\]\n$");
    }
    // A window id that no design has is fatal too, at load_start_window.
    EXPECT_EXIT(
        {
            toolkit::install_platform(std::make_unique<toolkit::HeadlessPlatform>());
            toolkit::start_toolkit(designs_only({&plain_window()}));
            toolkit::load_start_window(kWindowId + 1);
        },
        ::testing::ExitedWithCode(255), "载入启动窗口失败");
}

// Cairo images are at most 32767 pixels a side.
TEST(StartUp, AWindowTooLargeForAnyImageCannotBeLoaded)
{
    // 40000 is more than the 32767-pixel limit; the outer size adds 6 across and 27 down for the
    // frame.
    static toolkit::WindowDesign huge = window({label(1, {0, 0, 5, 5})});
    huge.client_size = {40000, 100};
    huge.outer_size = {40006, 127};
    EXPECT_EXIT(
        {
            toolkit::install_platform(std::make_unique<toolkit::HeadlessPlatform>());
            toolkit::start_toolkit(designs_only({&huge}));
            toolkit::load_start_window(kWindowId);
        },
        ::testing::ExitedWithCode(255), "^xinglan: fatal error, ending with status 255:\n运行时出错!\n\n错误信息：载入启动窗口失败\n$");
}

class WorkingFolder : public ToolkitTest {};

// The program runs in the folder that holds its file, wherever it was started
// from: there, the file of the program's name is the program.
TEST_F(WorkingFolder, IsTheProgramsOwnOnceTheToolkitHasStarted)
{
    // Starting from / lets the test show that starting the toolkit moved the working folder.
    ASSERT_EQ(chdir("/"), 0);
    start({&plain_window()});
    struct stat program {}, named_here{};
    // Matching device and inode prove that the name in the working folder is the very file
    // /proc/self/exe names, however the path is spelt.
    ASSERT_EQ(stat("/proc/self/exe", &program), 0);
    ASSERT_EQ(stat(program_invocation_short_name, &named_here), 0) << program_invocation_short_name << " in "
                                                                    << std::filesystem::current_path();
    EXPECT_EQ(named_here.st_dev, program.st_dev);
    EXPECT_EQ(named_here.st_ino, program.st_ino);
}

class LoadOrder : public ToolkitTest {};

// These are globals because on_created is set to a captureless lambda that needs both.
std::vector<std::string>* g_log_at_created = nullptr;
toolkit::HeadlessPlatform* g_platform = nullptr;

TEST_F(LoadOrder, CreatedEventComesBeforeTheWindowIsFirstShownWithControlsInPlace)
{
    static toolkit::WindowDesign design = window({label(1, {0, 0, 50, 20}), label(2, {0, 40, 50, 20})});
    // Control 2 is designed hidden, so on_created has a load visibility to change.
    design.controls[1].visible = false;
    design.on_created = [] {
        *g_log_at_created = g_platform->log();
        // Every control exists and has its load visibility when the event comes.
        toolkit::set_visible(toolkit::control(kWindowId, 2), true);
    };
    std::vector<std::string> log_at_created;
    g_log_at_created = &log_at_created;
    g_platform = &start({&design});
    toolkit::load_start_window(kWindowId);

    // At on_created the window is created but not yet shown; the show comes after.
    EXPECT_THAT(log_at_created, ::testing::ElementsAre("open", "create 1 test window"));
    EXPECT_THAT(g_platform->log(), ::testing::ElementsAre("open", "create 1 test window", "show 1"));
    // The outer frame is centred on the 1024 x 768 screen; the client lies inside the classic
    // frame: 3 pixels of border on each side and a 22-pixel title bar.
    EXPECT_EQ(g_platform->window(1).client_position.x, (1024 - 206) / 2 + 3);
    EXPECT_EQ(g_platform->window(1).client_position.y, (768 - 155) / 2 + 25);
}

// The outer frame is centred on the primary monitor wherever that lies on the
// screen (an external monitor right of a laptop's, made primary), and kept
// out from under the panels of the monitor's work area.
TEST_F(LoadOrder, TheWindowOpensCentredOnThePrimaryMonitor)
{
    struct Case {
        const char* name;
        toolkit::Rect monitor;
        std::optional<toolkit::Rect> work_area;
        toolkit::Point client; // the 206 x 155 frame's client area, 3 and 25 inside it
    };
    // Worked for the top panel: centred, the 155-pixel frame would start at y 7, under the panel
    // that ends at 32, so it moves to 32 and the client to 57; x is (400 - 206) / 2 + 3 = 100. For
    // the bottom panel the frame would end at 162, past the work area's 160, so it starts at 5 and
    // the client at 30.
    const Case cases[] = {
        {"at the screen's corner", {0, 0, 1024, 768}, std::nullopt, {412, 331}},
        {"right of a laptop's", {1366, 0, 1920, 1080}, std::nullopt, {2226, 487}},
        {"right of and below another", {1920, 312, 1280, 1024}, std::nullopt, {2460, 771}},
        {"with a dock that does not reach the window", {1366, 0, 1920, 1080}, toolkit::Rect{1430, 0, 1856, 1080}, {2226, 487}},
        {"with a top panel the centred frame would reach under", {0, 0, 400, 170}, toolkit::Rect{0, 32, 400, 138}, {100, 57}},
        {"with a bottom panel the centred frame would reach under", {500, 0, 400, 170}, toolkit::Rect{500, 0, 400, 160}, {600, 30}},
    };
    static const toolkit::WindowDesign design = window({});
    for (const Case& c : cases) {
        // Each case resets and starts afresh, so its monitor and work area are set before the
        // window loads.
        toolkit::reset_for_testing();
        toolkit::HeadlessPlatform& platform = start({&design});
        platform.set_primary_monitor(c.monitor);
        if (c.work_area)
            platform.set_work_area(*c.work_area);
        toolkit::load_start_window(kWindowId);
        EXPECT_EQ(platform.window(1).client_position.x, c.client.x) << c.name;
        EXPECT_EQ(platform.window(1).client_position.y, c.client.y) << c.name;
    }
}

TEST_F(LoadOrder, EveryWindowCarriesTheProgramsWindowClass)
{
    static const toolkit::WindowDesign design = window({});
    auto platform = std::make_unique<toolkit::HeadlessPlatform>();
    toolkit::HeadlessPlatform& headless = *platform;
    toolkit::install_platform(std::move(platform));
    // The fourth member of the resources is the window class. message_box then opens window 2, so
    // both of the platform's windows can be checked.
    toolkit::start_toolkit({{&design}, {}, nullptr, {"someprogram", "SomeProgram", "org.example.SomeProgram"}});
    toolkit::load_start_window(kWindowId);
    toolkit::message_box("text", 0, "caption");

    const toolkit::WindowClass expected{"someprogram", "SomeProgram", "org.example.SomeProgram"};
    EXPECT_EQ(headless.window(1).window_class, expected) << "the main window";
    EXPECT_EQ(headless.window(2).window_class, expected) << "the message box";
}

} // namespace
