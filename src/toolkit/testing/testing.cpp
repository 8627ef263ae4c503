/*
 * Thin wrappers give tests access to event delivery, repainting and window lookup.
 * reset_for_testing returns each listed runtime field to its starting value, including scale 1 and
 * an empty picture set.
 */
#include "toolkit/testing/testing.h"

#include "toolkit/runtime/event_loop.h"
#include "toolkit/runtime/runtime.h"

namespace toolkit {

void process_events_for_testing() { deliver_events(UntilInputEnds::stop); }

void repaint_for_testing() { repaint_windows(); }

Window* window_for_testing(std::int32_t window_id) { return find_window(window_id); }

void reset_for_testing()
{
    Runtime& rt = runtime();
    rt.windows.clear();
    rt.platform.reset();
    rt.platform_makers.clear();
    rt.platform_open = false;
    rt.designs.clear();
    rt.window_class = {};
    rt.cleanup = nullptr;
    rt.painter = nullptr;
    rt.open_box = nullptr;
    rt.ending = false;
    rt.quit_pending = false;
    rt.scale_request = {};
    rt.scale = 1;
    rt.pictures = {};
}

} // namespace toolkit
