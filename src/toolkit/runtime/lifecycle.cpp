/*
 * Starts, runs and ends the toolkit through the shared runtime() state. start_toolkit needs an
 * installed platform or platform makers; it opens a display, checks the window designs and picks
 * the display scale. load_start_window then creates the first window with its controls, and
 * run_message_loop delivers events until no window is left. end_process calls the registered
 * clean-up at most once and exits with the given status.
 */
#include "toolkit/runtime/lifecycle.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/base/invariant.h"
#include "toolkit/base/program_folder.h"
#include "toolkit/look/fonts.h"
#include "toolkit/runtime/animation.h"
#include "toolkit/runtime/event_loop.h"
#include "toolkit/runtime/fatal_error.h"
#include "toolkit/runtime/operations.h"
#include "toolkit/runtime/runtime.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace toolkit {

namespace {

void move_to_program_folder()
{
    // Where the folder cannot be entered, the program runs on in the one it was started in.
    const std::string folder = program_folder();
    if (!folder.empty())
        [[maybe_unused]] const int entered = chdir(folder.c_str());
}

bool style_fits_kind(const ControlDesign& control)
{
    // Each control kind must carry its own style alternative; a control of the window kind is
    // never valid inside a design.
    switch (control.kind) {
    case ControlKind::label:
        return std::holds_alternative<LabelStyle>(control.style);
    case ControlKind::picture_box:
        return std::holds_alternative<PictureBoxStyle>(control.style);
    case ControlKind::button:
        return std::holds_alternative<ButtonStyle>(control.style);
    case ControlKind::hyperlink_box:
        return std::holds_alternative<HyperlinkStyle>(control.style);
    case ControlKind::window:
        return false;
    }
    return false;
}

bool designs_readable(const std::vector<const WindowDesign*>& designs)
{
    std::set<std::int32_t> window_ids;
    for (const WindowDesign* design : designs) {
        // Window ids must be non-zero and unique across all designs, and a null design fails the
        // check too.
        if (!design || design->id == 0 || !window_ids.insert(design->id).second)
            return false;
        if (design->client_size.width <= 0 || design->client_size.height <= 0)
            return false;
        // The set starts with the window's own id, so no control may reuse it. Control ids need
        // only be unique within their window.
        std::set<std::int32_t> ids{design->id};
        for (const ControlDesign& control : design->controls) {
            if (control.id == 0 || !ids.insert(control.id).second || !style_fits_kind(control))
                return false;
        }
    }
    // A list with no designs at all also counts as unreadable.
    return !designs.empty();
}

const WindowDesign* design_of(std::int32_t window_id)
{
    for (const WindowDesign* design : runtime().designs) {
        if (design->id == window_id)
            return design;
    }
    return nullptr;
}

// The frame the designs' outer sizes allow for; it does not grow with the scale.
Size design_frame(const WindowDesign& design)
{
    // An outer size of 420×330 with a 400×300 client gives a frame of 20×30.
    return {design.outer_size.width - design.client_size.width, design.outer_size.height - design.client_size.height};
}

Size outer_size_at(const WindowDesign& design, int scale)
{
    Size frame = design_frame(design);
    // Only the client is scaled: at scale 2 that 400×300 client becomes 800×600 and the outer size
    // 820×630.
    Size client = scaled(design.client_size, scale);
    return {client.width + frame.width, client.height + frame.height};
}

// Where a window's outer frame of that size starts: centred on the primary
// monitor (each offset truncated toward zero), then moved into the monitor's
// work area where a panel or dock would cover part of it.
Point centred_on_primary_monitor(Platform& platform, Size outer)
{
    Rect monitor = platform.primary_monitor();
    // A 1920×1080 monitor at (0, 0) and an outer size of 820×630 give (550, 225). An outer size
    // wider than the monitor gives a negative offset.
    Point at{monitor.x + (monitor.width - outer.width) / 2, monitor.y + (monitor.height - outer.height) / 2};
    Rect usable = platform.work_area();
    // An empty work area leaves the centred position unchanged.
    if (usable.empty())
        return at;
    // min comes before max, so a window larger than the work area is pinned to its left or top
    // edge.
    at.x = std::max(usable.x, std::min(at.x, usable.right() - outer.width));
    at.y = std::max(usable.y, std::min(at.y, usable.bottom() - outer.height));
    return at;
}

// Every window must fit: the largest client area and the largest frame decide.
void choose_scale(Runtime& rt, const std::vector<const WindowDesign*>& designs)
{
    // Widths and heights are maximised separately, so the limits can pair one design's width with
    // another design's height.
    ScaleLimits limits;
    for (const WindowDesign* design : designs) {
        limits.client = {std::max(limits.client.width, design->client_size.width),
                         std::max(limits.client.height, design->client_size.height)};
        limits.frame = {std::max(limits.frame.width, design_frame(*design).width),
                        std::max(limits.frame.height, design_frame(*design).height)};
    }
    Rect work_area = rt.platform->work_area();
    limits.work_area = {work_area.width, work_area.height};
    // The warnings of the choice go to diagnostics, and the platform is told the chosen scale.
    ScaleChoice choice = choose_display_scale(rt.scale_request, rt.platform->desktop_scale(), limits);
    for (const std::string& warning : choice.warnings)
        diagnose(warning);
    rt.scale = choice.scale;
    rt.scale_fixed = choice.fixed;
    rt.platform->set_display_scale(rt.scale);
}

} // namespace

void install_platform(std::unique_ptr<Platform> platform)
{
    runtime().platform = std::move(platform);
    // A directly installed platform discards any makers, so start_toolkit tries no other platform.
    runtime().platform_makers.clear();
}

void install_platforms(std::vector<PlatformMaker> makers)
{
    VERIFY(!makers.empty(), "at least one platform is installed");
    // With no current platform, start_toolkit builds one from the makers, in order.
    runtime().platform = nullptr;
    runtime().platform_makers = std::move(makers);
}

Platform& platform()
{
    VERIFY(runtime().platform != nullptr, "no platform is installed");
    return *runtime().platform;
}

void set_control_painter(ControlPainter* painter) { runtime().painter = painter; }

void start_toolkit(const ProgramResources& resources)
{
    Runtime& rt = runtime();
    rt.gui_thread = std::this_thread::get_id();
    move_to_program_folder();
    register_face_aliases();
    VERIFY(rt.platform != nullptr || !rt.platform_makers.empty(), "start_toolkit needs an installed platform");
    std::string reasons;
    // The installed platform is tried first, then each maker in turn. A maker that yields null, or
    // a platform that fails to open, adds its reason; two failures "A" and "B" give "A; B".
    for (std::size_t next = 0;;) {
        std::string reason;
        if (rt.platform) {
            if (rt.platform->open(resources.pictures, reason))
                break;
            reasons += (reasons.empty() ? "" : "; ") + reason;
        }
        // next reaches the maker count only after every maker has been tried.
        if (next == rt.platform_makers.size())
            fatal_no_display(reasons);
        reason.clear();
        // Assigning the new platform destroys the one that failed to open.
        rt.platform = rt.platform_makers[next++](reason);
        if (!rt.platform)
            reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    rt.platform_makers.clear();
    // From here on, fatal_error can show its box.
    rt.platform_open = true;
    // Checked once the display is open, so that the error box can show.
    if (!designs_readable(resources.designs))
        fatal_error("载入窗口模板数据段出错!");
    // The scale is chosen before the pictures are prepared, because DisplayPictures is built for
    // rt.scale.
    choose_scale(rt, resources.designs);
    rt.designs = resources.designs;
    rt.window_class = resources.window_class;
    rt.renditions = resources.renditions;
    rt.pictures = DisplayPictures(rt.renditions, rt.scale);
    // A painter given in the resources replaces one set through set_control_painter; without one,
    // the earlier painter stays.
    if (resources.painter)
        rt.painter = resources.painter;
}

void request_display_scale(ScaleRequest request) { runtime().scale_request = std::move(request); }

int display_scale() { return runtime().scale; }

// Only one routine is kept, and a later registration replaces an earlier one.
void register_cleanup(CleanupRoutine routine) { runtime().cleanup = routine; }

void load_start_window(std::int32_t window_id)
{
    require_gui_thread();
    Runtime& rt = runtime();
    const WindowDesign* design = design_of(window_id);
    // An unknown window id, or a toolkit whose display is not open, is fatal.
    if (!design || !rt.platform_open)
        fatal_error("载入启动窗口失败");

    // 1. The window, hidden, with its outer frame centred on the primary monitor.
    FrameExtents frame = rt.platform->frame_extents();
    Point outer = centred_on_primary_monitor(*rt.platform, outer_size_at(*design, rt.scale));
    // Windows are placed by their client area, so the frame's left and top extents are added to
    // the outer position.
    Point client{outer.x + frame.left, outer.y + frame.top};
    WindowHandle handle = rt.platform->create_window({.title = design->title,
                                                      .window_class = rt.window_class,
                                                      .client_size = scaled(design->client_size, rt.scale),
                                                      .client_position = client,
                                                      .modal_for = 0,
                                                      .show_in_taskbar = true});
    if (!handle)
        fatal_error("载入启动窗口失败");

    // 2, 3. The controls, hidden, with their design pictures; the control
    // order is the stacking order.
    auto window = std::make_unique<Window>(*design, handle, rt.scale);
    // The reference stays valid after the unique_ptr moves into rt.windows, because the Window
    // object itself does not move.
    Window& loaded = *window;
    rt.windows.push_back(std::move(window));
    for (Control& control : loaded.controls()) {
        // Design pictures are set while every control is still hidden, before visibility is
        // applied.
        if (const auto* style = std::get_if<PictureBoxStyle>(&control.design.style); style && style->picture)
            set_picture({design->id, control.design.id, control.kind()}, style->picture);
    }

    // 4. Every control that is visible at load is shown.
    for (Control& control : loaded.controls())
        control.visible = control.design.visible;
    // Animations are scheduled after visibility is set, because only visible controls animate.
    for (Control& control : loaded.controls())
        schedule_animation(control);

    // 5. The created event.
    if (design->on_created)
        design->on_created();

    // 6. Shown and activated.
    if (Window* still_open = find_window(window_id)) {
        still_open->show();
        rt.platform->show_window(handle, true);
        repaint_windows();
    }
}

void run_message_loop()
{
    require_gui_thread();
    deliver_events(UntilInputEnds::close_windows);
}

void end_process(int code)
{
    Runtime& rt = runtime();
    rt.ending = true;
    // std::exchange clears the routine before calling it, so a fatal error or end_process inside
    // the clean-up does not run it a second time.
    if (CleanupRoutine cleanup = std::exchange(rt.cleanup, nullptr))
        cleanup();
    shut_down_toolkit();
    std::fflush(nullptr);
    std::_Exit(code);
}

void run_program(int (*program_main)())
{
    // The program's return value becomes the exit status, after the clean-up has run.
    int code = program_main();
    end_process(code);
}

} // namespace toolkit
