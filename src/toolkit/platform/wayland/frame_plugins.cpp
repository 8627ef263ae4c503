/*
 * Predicts whether libdecor will find a frame plugin by walking each colon-separated folder for
 * .so files that load and export the plugin description symbol. The first such file ends the
 * search with nothing to report.
 */
#include "toolkit/platform/wayland/frame_plugins.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace toolkit::wayland {

namespace {

bool loads_as_plugin(const std::filesystem::path& file)
{
    // RTLD_NOW makes a library with unresolved symbols fail here, as it would for libdecor; the
    // handle is closed either way.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    bool described = dlsym(library, "libdecor_plugin_description") != nullptr;
    dlclose(library);
    return described;
}

} // namespace

std::optional<std::string> missing_frame_plugin()
{
    // The folders libdecor looks in: its variable's, else its own.
    const char* variable = std::getenv("LIBDECOR_PLUGIN_DIR");
    std::string folders = variable ? variable : XINGLAN_LIBDECOR_PLUGIN_DIR;
    std::istringstream each(folders);
    for (std::string folder; std::getline(each, folder, ':');) {
        std::error_code error;
        // The error_code form turns a missing or unreadable folder into an empty walk instead of
        // an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".so" && loads_as_plugin(entry.path()))
                return std::nullopt;
        }
    }
    return "no window frame plugin of libdecor loads from " + folders;
}

} // namespace toolkit::wayland
