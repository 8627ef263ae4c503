// screenshot <file.png>
//
// Writes the main window's client area at the user's first sight as a PNG:
// the real program started on the headless platform, which composes the
// same pixels as the real window. The deal is the one the headless
// platform's fixed clock gives, so every run writes the same picture.

#include "app/globals.h"
#include "app/program.h"
#include "toolkit/platform/headless/headless_platform.h"
#include "toolkit/testing/testing.h"

#include <cairo.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    auto owned = std::make_unique<toolkit::HeadlessPlatform>();
    toolkit::HeadlessPlatform& headless = *owned;
    app::start_program({.platform = std::move(owned)});
    toolkit::process_events_for_testing();

    constexpr toolkit::WindowHandle kMainWindow = 1; // the first window the platform made
    cairo_surface_t* pixels = headless.window(kMainWindow).pixels.get();
    const cairo_status_t status =
        pixels ? cairo_surface_write_to_png(pixels, argv[1]) : CAIRO_STATUS_NULL_POINTER;
    app::free_globals();
    toolkit::reset_for_testing();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "screenshot: cannot write %s: %s\n", argv[1],
                     pixels ? cairo_status_to_string(status) : "the main window was never presented");
        return 1;
    }
    return 0;
}
