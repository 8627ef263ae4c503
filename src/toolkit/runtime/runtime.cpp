#include "toolkit/runtime/runtime.h"

#include "toolkit/base/invariant.h"

namespace toolkit {

Runtime& runtime()
{
    static Runtime state;
    return state;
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
    if (rt.platform_open) {
        for (auto& window : rt.windows)
            rt.platform->destroy_window(window->handle());
        rt.platform->close();
        rt.platform_open = false;
    }
    rt.windows.clear();
}

} // namespace toolkit
