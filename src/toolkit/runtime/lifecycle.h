#pragma once

// The runtime layer: windows and their controls built from designs, input,
// repaint and animation, message boxes, the operations the program calls,
// array blocks, fatal errors and the life of the process. It draws through
// look/, decodes through pictures/ and reaches the system only through the
// platform interface, whose implementation the program installs.
//
// This header is the life of the process: the toolkit's start-up, the
// registered clean-up, the start window, the message loop and the three ends
// (the loop returning, end_process and fatal_error).

#include "toolkit/base/design.h"
#include "toolkit/base/display_scale.h"
#include "toolkit/pictures/renditions.h"
#include "toolkit/platform/platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toolkit {

class ControlPainter;

struct ProgramResources {
    std::vector<const WindowDesign*> designs;
    PlatformPictures pictures;
    ControlPainter* painter = nullptr; // the program's drawing of its controls
    WindowClass window_class;          // given to every window of the program
    // The program's pictures that come in larger sizes for high-density screens.
    std::vector<PictureRenditions> renditions{};
};

// The platform the next start_toolkit opens. main() installs the real ones,
// tests a headless one.
void install_platform(std::unique_ptr<Platform> platform);
// Makes a platform when it comes to be tried: null, and the reason in words,
// when it cannot (a display that does not answer, a module that cannot load).
using PlatformMaker = std::function<std::unique_ptr<Platform>(std::string& reason)>;
// Platforms in order of preference: start_toolkit makes and opens each in
// turn and keeps the first that opens; those after it are never made.
void install_platforms(std::vector<PlatformMaker> makers);
Platform& platform();

// The program's drawing of its controls, when it is not given with the
// resources. The painter lives as long as the process; the toolkit does not
// own it.
void set_control_painter(ControlPainter* painter);

// What the display scale is asked for by, for the next start_toolkit: main()
// passes the command line's option and the environment's settings. Without
// it only the desktop's own scale counts.
void request_display_scale(ScaleRequest request);

// Makes the program file's folder the current directory, records the calling
// thread as the GUI thread, checks the designs (fatal_error
// "载入窗口模板数据段出错!" when they cannot be read), opens the first
// platform that opens (fatal_no_display with every one's reason when none does) and
// chooses the display scale (display_scale.h), saying on standard error what
// it ignored.
void start_toolkit(const ProgramResources& resources);

// The display scale start_toolkit chose: 1 before.
int display_scale();

// At most one routine; a later registration replaces it. It runs at most once.
using CleanupRoutine = void (*)();
void register_cleanup(CleanupRoutine routine);

// Builds the window and its controls from its design, delivers its created
// event, then shows and activates it (fatal_error "载入启动窗口失败" when the
// window cannot be loaded).
void load_start_window(std::int32_t window_id);

// Delivers events until no window of the program is open, then returns.
// Blocks until the next event or animation deadline; never spins.
void run_message_loop();

// Runs the registered clean-up once, closes the toolkit and ends the process.
[[noreturn]] void end_process(int code);

// Calls program_main on the installed platform and ends the process as
// end_process does with its result. Never returns.
[[noreturn]] void run_program(int (*program_main)());

} // namespace toolkit
