// screenshot [--scale=N] <file.png>
//
// Writes the main window's client area at the user's first sight as a PNG:
// the real program started on the headless platform, which composes the
// same pixels as the real window. The deal is the one the headless
// platform's fixed clock gives, so every run writes the same picture.
// With --scale=N (1, 2 or 3) the desktop asks for display scale N, and the
// picture is the client area composed at that scale, as a real window on
// such a desktop shows it.

#include "app/globals.h"
#include "app/program.h"
#include "toolkit/base/display_scale.h"
#include "toolkit/platform/headless/headless_platform.h"
#include "toolkit/testing/testing.h"

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

int main(int argc, char** argv)
{
    constexpr std::string_view kScaleOption = "--scale=";
    std::optional<int> scale;
    if (argc == 3 && std::string_view(argv[1]).starts_with(kScaleOption))
        scale = toolkit::parse_display_scale(std::string_view(argv[1]).substr(kScaleOption.size()));
    if ((argc != 2 && argc != 3) || (argc == 3 && !scale)) {
        std::fprintf(stderr, "usage: %s [--scale=1|2|3] <file.png>\n", argv[0]);
        return 2;
    }
    const char* file = argv[argc - 1];
    auto owned = std::make_unique<toolkit::HeadlessPlatform>();
    toolkit::HeadlessPlatform& headless = *owned;
    if (scale) {
        // A screen on which the window fits at every scale.
        headless.set_primary_monitor({0, 0, 3840, 2160});
        headless.set_desktop_scale(*scale);
    }
    app::start_program({.platform = std::move(owned)});
    toolkit::process_events_for_testing();

    constexpr toolkit::WindowHandle kMainWindow = 1; // the first window the platform made
    cairo_surface_t* pixels = headless.window(kMainWindow).pixels.get();
    const cairo_status_t status =
        pixels ? cairo_surface_write_to_png(pixels, file) : CAIRO_STATUS_NULL_POINTER;
    app::free_globals();
    toolkit::reset_for_testing();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "screenshot: cannot write %s: %s\n", file,
                     pixels ? cairo_status_to_string(status) : "the main window was never presented");
        return 1;
    }
    return 0;
}
