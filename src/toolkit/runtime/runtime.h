#pragma once

// The runtime's own state for the life of the process, on the GUI thread:
// the platform, the designs, the open windows, the painter, the registered
// clean-up and the open message box. Internal to the runtime; tests reach it
// through toolkit/testing/testing.h.

#include "toolkit/base/design.h"
#include "toolkit/platform/platform.h"
#include "toolkit/runtime/control_painter.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/runtime/window.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace toolkit {

struct MessageBoxSession;

struct Runtime {
    std::unique_ptr<Platform> platform;
    std::vector<PlatformMaker> platform_makers; // tried in order until one opens
    bool platform_open = false;
    std::vector<const WindowDesign*> designs;
    WindowClass window_class;
    CleanupRoutine cleanup = nullptr;
    std::vector<std::unique_ptr<Window>> windows;
    ControlPainter* painter = nullptr;
    std::thread::id gui_thread;
    MessageBoxSession* open_box = nullptr;
    bool ending = false;       // fatal_error or end_process is under way
    // A quit request came while a message box was open: the windows close once
    // the handler that showed it returns, and nothing more is launched.
    bool quit_pending = false;
    ScaleRequest scale_request;
    int scale = 1;            // the display scale, chosen once the platform is open
    bool scale_fixed = false; // by the user: the desktop's changes do not move it
    std::vector<PictureRenditions> renditions;
    DisplayPictures pictures; // decodes for the display scale
};

Runtime& runtime();

// Fails loudly when an operation is called off the GUI thread.
void require_gui_thread();

Window* find_window(std::int32_t window_id);
Window* find_window_by_handle(WindowHandle handle);

// Closes a window as its close button does.
void destroy_window(Window& window);

// Closes every window and the platform: the toolkit's resources are released
// before the process ends.
void shut_down_toolkit();

} // namespace toolkit
