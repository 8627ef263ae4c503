#include "app/x11_platform_module.h"

#include "toolkit/base/program_folder.h"
#include "toolkit/platform/x11/x11_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace app {

namespace {

// The module's file: beside the program, when there is one there, else the
// installed one.
std::string module_path()
{
    const std::string folder = toolkit::program_folder();
    if (!folder.empty()) {
        const std::string beside = folder + XINGLAN_X11_MODULE_FILE;
        if (access(beside.c_str(), F_OK) == 0)
            return beside;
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

} // namespace

std::unique_ptr<toolkit::Platform> load_x11_platform(std::string& reason)
{
    const std::string path = module_path();
    // Never unloaded: the platform's code and SDL's threads live as long as the process.
    // Functions are bound when first called, as for the libraries loaded at start:
    // binding all of SDL's and its libraries' at once costs a third of a start-up.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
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

} // namespace app
