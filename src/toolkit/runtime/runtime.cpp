#include "toolkit/runtime/runtime.h"

#include "toolkit/base/invariant.h"

#include <utility>
#include <vector>

namespace toolkit {

// Never destroyed. The process ends with _Exit, or with exit() called by a
// library from wherever it was; either way no static destructor may shut the
// platform down behind the toolkit's back (it may be in the middle of closing,
// or its display may be gone).
Runtime& runtime()
{
    static Runtime* const state = new Runtime;
    return *state;
}

void require_gui_thread()
{
    VERIFY(std::this_thread::get_id() == runtime().gui_thread, "an operation was called off the GUI thread");
}

Window* find_window(std::int32_t window_id)
{
    for (auto& window : runtime().windows) {
        if (window->design().id == window_id)
            return window.get();
    }
    return nullptr;
}

Window* find_window_by_handle(WindowHandle handle)
{
    for (auto& window : runtime().windows) {
        if (window->handle() == handle)
            return window.get();
    }
    return nullptr;
}

void destroy_window(Window& window)
{
    Runtime& rt = runtime();
    WindowHandle handle = window.handle();
    std::erase_if(rt.windows, [&](const auto& w) { return w.get() == &window; });
    if (rt.platform_open)
        rt.platform->destroy_window(handle);
}

void shut_down_toolkit()
{
    Runtime& rt = runtime();
    // Marked closed first: nothing that fails inside the platform's shut-down
    // can start it again.
    // The windows, and the buffers of the platform's they may be composed
    // in, go before the platform's windows.
    std::vector<WindowHandle> handles;
    for (auto& window : rt.windows)
        handles.push_back(window->handle());
    rt.windows.clear();
    if (std::exchange(rt.platform_open, false)) {
        for (WindowHandle handle : handles)
            rt.platform->destroy_window(handle);
        rt.platform->close();
    }
}

} // namespace toolkit
