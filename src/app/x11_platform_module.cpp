#include "app/x11_platform_module.h"

#include "toolkit/base/invariant.h"
#include "toolkit/platform/x11/x11_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace app {

namespace {

// The module's file: beside the program, when there is one there, else the
// installed one.
std::string module_path()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path() / XINGLAN_X11_MODULE_FILE;
        if (std::filesystem::exists(beside, error))
            return beside.string();
    }
    return XINGLAN_X11_MODULE_DIR "/" XINGLAN_X11_MODULE_FILE;
}

// dlerror's text, without the file's name where it begins with it: the
// message names the file already.
std::string load_error(const std::string& path)
{
    const char* text = dlerror();
    std::string error = text ? text : "unknown error";
    const std::string named = path + ": ";
    if (error.starts_with(named))
        error.erase(0, named.size());
    return error;
}

std::unique_ptr<toolkit::Platform> load_module(std::string& reason)
{
    const std::string path = module_path();
    // Never unloaded: the platform's code and SDL's threads live as long as the process.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        reason = "cannot load the X11 platform " + path + ": " + load_error(path);
        return nullptr;
    }
    auto* make = reinterpret_cast<decltype(&xinglan_make_x11_platform)>(dlsym(module, toolkit::kX11ModuleEntry));
    if (!make) {
        reason = "cannot load the X11 platform " + path + ": it has no entry " + toolkit::kX11ModuleEntry;
        return nullptr;
    }
    return std::unique_ptr<toolkit::Platform>(make());
}

// Stands for the module's platform, which it loads on open and passes every
// call to after that: each method of the interface, those with a default
// included, is passed on, so that X11 behaves as the module's platform alone.
class X11ModulePlatform final : public toolkit::Platform {
public:
    bool open(const toolkit::PlatformPictures& pictures, std::string& error) override
    {
        if (!loaded_ && !(loaded_ = load_module(error)))
            return false;
        return loaded_->open(pictures, error);
    }
    void close() override
    {
        if (loaded_)
            loaded_->close();
    }

    toolkit::Rect primary_monitor() override { return x11().primary_monitor(); }
    toolkit::Rect work_area() override { return x11().work_area(); }
    toolkit::FrameExtents frame_extents() override { return x11().frame_extents(); }
    std::optional<int> desktop_scale() override { return x11().desktop_scale(); }
    void set_display_scale(int scale) override { x11().set_display_scale(scale); }
    std::optional<toolkit::Point> client_position(toolkit::WindowHandle window) override
    {
        return x11().client_position(window);
    }

    toolkit::WindowHandle create_window(const toolkit::WindowOptions& options) override
    {
        return x11().create_window(options);
    }
    void show_window(toolkit::WindowHandle window, bool activate) override { x11().show_window(window, activate); }
    void destroy_window(toolkit::WindowHandle window) override { x11().destroy_window(window); }
    void present(toolkit::WindowHandle window, cairo_surface_t* frame, std::span<const toolkit::Rect> changed) override
    {
        x11().present(window, frame, changed);
    }
    void set_cursor(toolkit::Cursor cursor) override { x11().set_cursor(cursor); }

    std::optional<toolkit::PlatformEvent> wait_event(int timeout_ms) override { return x11().wait_event(timeout_ms); }
    std::uint64_t now_ms() override { return x11().now_ms(); }
    std::uint32_t uptime_ms() override { return x11().uptime_ms(); }
    bool launch(const std::vector<std::string>& argv) override { return x11().launch(argv); }
    void message_box_opened(std::string_view caption, std::string_view text, int style) override
    {
        x11().message_box_opened(caption, text, style);
    }

private:
    toolkit::Platform& x11()
    {
        VERIFY(loaded_ != nullptr, "the X11 platform is used only once its module is loaded and opened");
        return *loaded_;
    }

    std::unique_ptr<toolkit::Platform> loaded_;
};

} // namespace

std::unique_ptr<toolkit::Platform> x11_platform_from_module() { return std::make_unique<X11ModulePlatform>(); }

} // namespace app
