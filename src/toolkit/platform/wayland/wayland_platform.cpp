// Everything happens on the GUI thread. The compositor's events are
// dispatched only inside wait_event (and the short bounded waits for a
// window's first configure and for an activation token); the listeners
// below turn them into PlatformEvents on a queue that wait_event hands out
// one at a time. Every libwayland call that can find the connection broken
// goes through checked() (display_loss.h).

#include "toolkit/platform/wayland/wayland_platform.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/base/invariant.h"
#include "toolkit/platform/connection_failure.h"
#include "toolkit/platform/process_launch.h"
#include "toolkit/platform/standard_error_capture.h"
#include "toolkit/platform/wayland/compositor_scale.h"
#include "toolkit/platform/wayland/display_loss.h"
#include "toolkit/platform/wayland/frame_plugins.h"
#include "toolkit/platform/wayland/keyboard_keys.h"
#include "toolkit/platform/wayland/pointer_cursor.h"
#include "toolkit/platform/wayland/quit_signal_pipe.h"
#include "toolkit/platform/wayland/wayland_window.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <numeric>

namespace toolkit::wayland {

namespace {

// How long show_window lets the first configure take; past it the window is left to show whenever
// the compositor configures it.
constexpr int kConfigureWaitMs = 5000;
// How long activation_token waits for the compositor's done event before it gives up on a token.
constexpr int kTokenWaitMs = 2000;
// Past this many queued damage rectangles present merges them into one, so a window that is not
// configured yet does not collect them without bound.
constexpr std::size_t kMostUnsentRects = 64;

// Milliseconds on the monotonic clock, which changes of the wall clock cannot move; every deadline
// here is measured with it.
std::uint64_t monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

// One bound wl_output; name is its registry name, the only thing global_remove gives to find it
// again.
struct Output {
    Owned<wl_output> output;
    std::uint32_t name = 0;
    std::optional<int> scale; // nothing until the output says
    Size mode;                // in device pixels
};

// Binds at the lower of the offered and the wanted version: offered 6 and wanted 4 binds 4,
// offered 2 and wanted 3 binds 2.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

} // namespace

class WaylandPlatform final : public Platform {
public:
    // Takes the connected display; nothing is bound until open.
    explicit WaylandPlatform(Owned<wl_display> display) : m_display(std::move(display)) {}
    // close releases the objects of an open platform while the display is still connected;
    // m_display, declared first, is destroyed last.
    ~WaylandPlatform() override { close(); }

    bool open(const PlatformPictures& pictures, std::string& error) override;
    void close() override;

    Rect primary_monitor() override;
    Rect work_area() override { return {}; } // unknown: the window's size sets no limit on the scale
    std::optional<int> desktop_scale() override;
    void set_display_scale(int scale) override;

    WindowHandle create_window(const WindowOptions& options) override;
    void show_window(WindowHandle handle, bool activate) override;
    void destroy_window(WindowHandle handle) override;
    void present(WindowHandle handle, cairo_surface_t* frame, std::span<const Rect> changed) override;
    void set_cursor(Cursor cursor) override;

    std::optional<PlatformEvent> wait_event(int timeout_ms) override;
    std::uint64_t now_ms() override { return monotonic_ms(); }
    std::uint32_t uptime_ms() override;
    bool launch(const std::vector<std::string>& argv) override;

private:
    // --- Waiting and dispatching
    bool dispatch_once(int timeout_ms, bool watch_quit_requests);
    // Dispatches until done() holds or timeout_ms has passed, and is false on timeout; quit
    // requests are not watched, so a signal during the wait stays in the pipe for wait_event.
    bool dispatch_until(const std::function<bool()>& done, int timeout_ms);
    // Returns once the compositor has handled every request sent so far and the events they caused
    // have been dispatched.
    void roundtrip() { checked(wl_display_roundtrip(m_display.get()), m_display.get()); }
    void post(PlatformEvent::Type type, WindowHandle window, Point position = {}, Key key = Key::other)
    {
        // Events wait here in arrival order; wait_event hands them out one per call.
        m_events.push_back(PlatformEvent{type, window, position, key});
    }

    // --- Windows
    WaylandWindow& window(WindowHandle handle);
    WaylandWindow* window_of(wl_surface* surface);
    void make_xdg_toplevel(WaylandWindow& window, const WindowOptions& options);
    void make_decorated_frame(WaylandWindow& window, const WindowOptions& options);
    void on_configured(WaylandWindow& window);
    void show_waiting_frame(WaylandWindow& window);
    void apply_buffer_scale(WaylandWindow& window);
    void update_window_scale(WaylandWindow& window);
    Point device_position(WindowHandle handle, wl_fixed_t x, wl_fixed_t y);

    // --- Activation
    std::optional<std::string> activation_token(WaylandWindow* window, std::uint32_t serial);
    WaylandWindow* input_window();
    void activate_with(WaylandWindow& window, const std::string& token);

    // --- Listeners
    static void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t version);
    static void on_global_remove(void* data, wl_registry* registry, std::uint32_t name);
    static void on_seat_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static const wl_registry_listener kRegistryListener;
    static const wl_output_listener kOutputListener;
    static const wl_seat_listener kSeatListener;
    static const wl_pointer_listener kPointerListener;
    static const wl_keyboard_listener kKeyboardListener;
    static const wl_surface_listener kSurfaceListener;
    static const xdg_wm_base_listener kShellListener;
    static const xdg_surface_listener kShellSurfaceListener;
    static const xdg_toplevel_listener kToplevelListener;
    static const wp_fractional_scale_v1_listener kFractionalScaleListener;
    static libdecor_interface s_decor_listener;
    static libdecor_frame_interface s_frame_listener;

    // Declared in the order they are made, released in reverse.
    Owned<wl_display> m_display;
    Owned<xkb_context> m_xkb;
    Owned<wl_registry> m_registry;
    Owned<wl_compositor> m_compositor;
    Owned<wl_shm> m_shm;
    Owned<xdg_wm_base> m_shell;
    Owned<zxdg_decoration_manager_v1> m_decoration_manager;
    Owned<xdg_activation_v1> m_activation;
    Owned<wp_viewporter> m_viewporter;
    Owned<wp_fractional_scale_manager_v1> m_fractional_manager;
    // In the order the registry announced them; primary_monitor takes the first with a known mode.
    std::vector<Output> m_outputs;
    Owned<wl_seat> m_seat;
    std::uint32_t m_seat_name = 0;
    Owned<wl_pointer> m_pointer;
    Owned<wl_keyboard> m_keyboard;
    Owned<xkb_keymap> m_keymap;
    Owned<xkb_state> m_key_state;
    Owned<libdecor> m_decor;
    // Made in open once the outputs' scales are in; null before open and after close.
    std::unique_ptr<PointerCursor> m_cursor_pictures;
    // Ordered by handle, so begin() is the oldest window still open; each window stays at one heap
    // address, which the listeners' data pointers rely on.
    std::map<WindowHandle, std::unique_ptr<WaylandWindow>> m_windows;

    bool m_open = false;
    // The scale the rest of the program draws at, set by set_display_scale; new windows start with
    // it.
    int m_scale = 1;
    Cursor m_cursor = Cursor::arrow;
    // The latest non-empty app_id a window was created with, used for later windows and for
    // activation tokens.
    std::string m_app_id;
    // Handles start at 1, so 0 means no window in every focus field below.
    WindowHandle m_next_handle = 1;
    WindowHandle m_pointer_window = 0;
    Point m_pointer_position;
    std::uint32_t m_pointer_serial = 0; // of the pointer's entering, for its picture
    WindowHandle m_keyboard_window = 0;
    std::uint32_t m_input_serial = 0; // of the latest press or key, for activation
    WindowHandle m_input_window = 0;
    std::deque<PlatformEvent> m_events;
};

// --- Opening and closing ------------------------------------------------------

bool WaylandPlatform::open(const PlatformPictures& pictures, std::string& error)
{
    // Opening twice is harmless: the second call returns at once.
    if (m_open)
        return true;
    m_xkb.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    m_registry.reset(wl_display_get_registry(m_display.get()));
    // The listener's data is this platform; the roundtrip below delivers every global, so
    // on_global has bound what it wants before the check.
    wl_registry_add_listener(m_registry.get(), &kRegistryListener, this);
    roundtrip();
    if (!m_compositor || !m_shm || !m_shell) {
        error = "the compositor offers no wl_compositor (version 4), wl_shm or xdg_wm_base";
        return false;
    }
    // The outputs' scales and the seat's devices.
    roundtrip();

    // libdecor is started only when the compositor cannot draw the frames itself through the
    // decoration manager.
    if (!m_decoration_manager) {
        if (std::optional<std::string> missing = missing_frame_plugin())
            diagnose(*missing + "; the windows have no frame");
        m_decor.reset(libdecor_new(m_display.get(), &s_decor_listener));
        if (!m_decor)
            diagnose("libdecor cannot start; the windows have no frame");
    }
    // Made after both roundtrips so that the outputs' scales are known; set_scale then prepares
    // the pictures at m_scale.
    m_cursor_pictures = std::make_unique<PointerCursor>(m_compositor.get(), m_shm.get(), pictures);
    if (!m_cursor_pictures->set_scale(m_scale)) {
        error = "cannot decode the hand cursor";
        return false;
    }
    // Last, so that a platform that does not open leaves the signals to the next one.
    if (!quit_signals::take_over()) {
        error = std::string("cannot watch for quit signals: ") + std::strerror(errno);
        return false;
    }
    // Set only after every step succeeded; a failed open leaves it false, so close does nothing
    // and the members' destructors release what was bound.
    m_open = true;
    return true;
}

void WaylandPlatform::close()
{
    // Closing twice, or without opening, does nothing.
    if (!std::exchange(m_open, false))
        return;
    // Windows go first because their surfaces, frames and viewports were made from the globals and
    // libdecor released below; the rest follow the reverse of declaration order.
    m_windows.clear();
    m_cursor_pictures.reset();
    m_decor.reset();
    m_key_state.reset();
    m_keymap.reset();
    m_keyboard.reset();
    m_pointer.reset();
    m_seat.reset();
    m_outputs.clear();
    m_fractional_manager.reset();
    m_viewporter.reset();
    m_activation.reset();
    m_decoration_manager.reset();
    m_shell.reset();
    m_shm.reset();
    m_compositor.reset();
    m_registry.reset();
    // Whatever is still queued is of no use; a broken connection changes nothing now.
    wl_display_flush(m_display.get());
    // The signals get their default action back only once the platform's objects are gone.
    quit_signals::give_back();
}

// --- The desktop ----------------------------------------------------------------

// The compositor places the windows; only the first output's size is known.
Rect WaylandPlatform::primary_monitor()
{
    // The compositor gives no positions, so the first output with a current mode is taken, at the
    // origin, in logical pixels: a 3840x2160 mode at scale 2 gives 1920x1080, and an output with
    // no scale yet counts as 1.
    for (const Output& output : m_outputs) {
        int scale = output.scale.value_or(1);
        if (output.mode.width > 0)
            return {0, 0, output.mode.width / scale, output.mode.height / scale};
    }
    return {};
}

std::optional<int> WaylandPlatform::desktop_scale()
{
    // Only outputs that have sent a scale take part; before any has, the vector is empty.
    std::vector<int> scales;
    for (const Output& output : m_outputs) {
        if (output.scale)
            scales.push_back(*output.scale);
    }
    return scale_of_outputs(scales);
}

void WaylandPlatform::set_display_scale(int scale)
{
    // An unchanged scale does nothing, so the cursor is not loaded again.
    if (scale == m_scale)
        return;
    m_scale = scale;
    // A hand that does not decode at the new scale is only reported; the platform stays open and
    // the arrow stands in for it.
    if (m_cursor_pictures && !m_cursor_pictures->set_scale(scale))
        diagnose("cannot decode the hand cursor for display scale " + std::to_string(scale) + "; the arrow shows");
    // A pointer already over a window gets its picture again with its entering serial, so the new
    // scale shows without the pointer having to leave and come back.
    if (m_pointer_window)
        m_cursor_pictures->show(m_pointer.get(), m_pointer_serial, m_cursor);
}

std::uint32_t WaylandPlatform::uptime_ms()
{
    timespec since_boot{};
    // CLOCK_BOOTTIME counts time spent in suspend too, unlike now_ms.
    clock_gettime(CLOCK_BOOTTIME, &since_boot);
    std::uint64_t ms = static_cast<std::uint64_t>(since_boot.tv_sec) * 1000 + since_boot.tv_nsec / 1000000;
    // Truncated to 32 bits, it wraps to 0 about every 49.7 days (2^32 ms).
    return static_cast<std::uint32_t>(ms);
}

// --- Windows ----------------------------------------------------------------------

WaylandWindow& WaylandPlatform::window(WindowHandle handle)
{
    auto found = m_windows.find(handle);
    // A handle that names no open window fails VERIFY; callers that may hold a stale handle look
    // in m_windows first.
    VERIFY(found != m_windows.end(), "no open window has this handle");
    return *found->second;
}

WaylandWindow* WaylandPlatform::window_of(wl_surface* surface)
{
    for (auto& [handle, window] : m_windows) {
        // A null surface matches nothing, and neither does a surface libdecor made for a frame:
        // both give null.
        if (surface && window->surface.get() == surface)
            return window.get();
    }
    return nullptr;
}

WindowHandle WaylandPlatform::create_window(const WindowOptions& options)
{
    auto made = std::make_unique<WaylandWindow>();
    WaylandWindow& window = *made;
    window.platform = this;
    window.handle = m_next_handle;
    window.title = options.title;
    // The window is drawn at the display scale until the compositor asks another; reported_scale
    // starts equal, so no scale_changed is posted for it.
    window.draw_scale = window.reported_scale = m_scale;
    // The client size is in device pixels and the logical size divides it by the scale, at least
    // 1: 800x600 gives 400x300 at scale 2 and 266x200 at scale 3.
    window.logical = {std::max(1, options.client_size.width / m_scale), std::max(1, options.client_size.height / m_scale)};
    if (!options.window_class.app_id.empty())
        m_app_id = options.window_class.app_id;

    window.surface.reset(wl_compositor_create_surface(m_compositor.get()));
    // The window itself is the listener's data; it stays on the heap behind unique_ptr, so moving
    // made into the map below does not move it.
    wl_surface_add_listener(window.surface.get(), &kSurfaceListener, &window);
    // Every pixel of a frame is opaque: the compositor need not draw what lies beneath.
    if (Owned<wl_region> opaque{wl_compositor_create_region(m_compositor.get())}) {
        // In logical coordinates, as surface regions are; the region is destroyed at the end of
        // the block, after the surface has taken it.
        wl_region_add(opaque.get(), 0, 0, window.logical.width, window.logical.height);
        wl_surface_set_opaque_region(window.surface.get(), opaque.get());
    }
    // Fractional scaling needs both globals: the fractional-scale object tells the scale and the
    // viewport sets the logical size.
    if (m_fractional_manager && m_viewporter) {
        window.viewport.reset(wp_viewporter_get_viewport(m_viewporter.get(), window.surface.get()));
        window.fractional.reset(
            wp_fractional_scale_manager_v1_get_fractional_scale(m_fractional_manager.get(), window.surface.get()));
        wp_fractional_scale_v1_add_listener(window.fractional.get(), &kFractionalScaleListener, &window);
    }
    // A libdecor frame is tried first; with no libdecor, or when decorating fails, a plain xdg
    // toplevel is made instead.
    if (m_decor)
        make_decorated_frame(window, options);
    if (!window.frame)
        make_xdg_toplevel(window, options);

    m_windows[m_next_handle] = std::move(made);
    // Returns the handle just stored and only then advances the counter.
    return m_next_handle++;
}

void WaylandPlatform::make_xdg_toplevel(WaylandWindow& window, const WindowOptions& options)
{
    window.shell_surface.reset(xdg_wm_base_get_xdg_surface(m_shell.get(), window.surface.get()));
    xdg_surface_add_listener(window.shell_surface.get(), &kShellSurfaceListener, &window);
    window.toplevel.reset(xdg_surface_get_toplevel(window.shell_surface.get()));
    xdg_toplevel_add_listener(window.toplevel.get(), &kToplevelListener, &window);
    xdg_toplevel* toplevel = window.toplevel.get();
    xdg_toplevel_set_title(toplevel, options.title.c_str());
    if (!m_app_id.empty())
        xdg_toplevel_set_app_id(toplevel, m_app_id.c_str());
    // Equal minimum and maximum fix the window at its one logical size.
    xdg_toplevel_set_min_size(toplevel, window.logical.width, window.logical.height);
    xdg_toplevel_set_max_size(toplevel, window.logical.width, window.logical.height);
    // A modal owner is used only while it is still open; an unknown handle makes a window without
    // a parent.
    if (options.modal_for && m_windows.count(options.modal_for)) {
        WaylandWindow& owner = this->window(options.modal_for);
        // A decorated owner's toplevel belongs to its libdecor frame; a null toplevel sets no
        // parent.
        xdg_toplevel* parent = owner.frame ? libdecor_frame_get_xdg_toplevel(owner.frame.get()) : owner.toplevel.get();
        if (parent)
            xdg_toplevel_set_parent(toplevel, parent);
    }
    // Asks for a frame drawn by the compositor; the mode is a request to it.
    if (m_decoration_manager) {
        window.decoration.reset(
            zxdg_decoration_manager_v1_get_toplevel_decoration(m_decoration_manager.get(), toplevel));
        zxdg_toplevel_decoration_v1_set_mode(window.decoration.get(), ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
}

// libdecor draws the frame; of its buttons only the close button is left.
void WaylandPlatform::make_decorated_frame(WaylandWindow& window, const WindowOptions& options)
{
    window.frame.reset(libdecor_decorate(m_decor.get(), window.surface.get(), &s_frame_listener, &window));
    libdecor_frame* frame = window.frame.get();
    // On failure window.frame stays null, and create_window makes an xdg toplevel instead.
    if (!frame)
        return;
    libdecor_frame_set_title(frame, options.title.c_str());
    if (!m_app_id.empty())
        libdecor_frame_set_app_id(frame, m_app_id.c_str());
    libdecor_frame_unset_capabilities(frame, static_cast<libdecor_capabilities>(
                                                 LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_MINIMIZE | LIBDECOR_ACTION_FULLSCREEN));
    libdecor_frame_set_min_content_size(frame, window.logical.width, window.logical.height);
    libdecor_frame_set_max_content_size(frame, window.logical.width, window.logical.height);
    // Only an owner with a libdecor frame can be a libdecor parent; an owner with a plain toplevel
    // gives none.
    if (options.modal_for && m_windows.count(options.modal_for)) {
        WaylandWindow& owner = this->window(options.modal_for);
        if (owner.frame)
            libdecor_frame_set_parent(frame, owner.frame.get());
    }
}

void WaylandPlatform::show_window(WindowHandle handle, bool activate)
{
    WaylandWindow& shown = window(handle);
    // The first show maps the window: the commit without a buffer asks the compositor for the
    // first configure, which present's frame then waits on.
    if (!shown.committed) {
        shown.committed = true;
        if (shown.frame)
            libdecor_frame_map(shown.frame.get());
        else
            wl_surface_commit(shown.surface.get());
        WindowHandle waited = handle;
        // The window is looked up by handle at each check, so destroying it during the wait ends
        // the wait instead of reading a freed window.
        bool configured = dispatch_until(
            [this, waited] {
                auto found = m_windows.find(waited);
                return found == m_windows.end() || found->second->configured;
            },
            kConfigureWaitMs);
        // Not fatal: on_configured shows the waiting frame whenever the configure arrives.
        if (!configured)
            diagnose("the compositor has not configured the window \"" + shown.title + "\" after " +
                     std::to_string(kConfigureWaitMs / 1000) + " s; it shows once it does");
        // Started by a program that passed its activation on to us: used
        // once, and not handed on to the programs we start.
        if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"); activate && token) {
            // An empty token, or no activation global, still clears both variables, so programs we
            // start never inherit them.
            if (*token && m_activation)
                activate_with(shown, token);
            unsetenv("XDG_ACTIVATION_TOKEN");
            unsetenv("DESKTOP_STARTUP_ID");
        }
        // The first show asks for no new token; only the inherited one is used.
        return;
    }
    // The token names the window the input went to, which has the focus to hand on.
    if (activate) {
        // Later shows ask the compositor for a token tied to the latest press or key; without one
        // the window is not activated.
        if (std::optional<std::string> token = activation_token(input_window(), m_input_serial))
            activate_with(shown, *token);
    }
}

void WaylandPlatform::destroy_window(WindowHandle handle)
{
    auto found = m_windows.find(handle);
    if (found == m_windows.end())
        return;
    // Any focus field naming the window goes back to 0, so later events never name a destroyed
    // window.
    for (WindowHandle* focus : {&m_pointer_window, &m_keyboard_window, &m_input_window}) {
        if (*focus == handle)
            *focus = 0;
    }
    m_windows.erase(found);
    // Flushed so the destruction reaches the compositor now rather than with the next request.
    wl_display_flush(m_display.get());
}

void WaylandPlatform::present(WindowHandle handle, cairo_surface_t* frame, std::span<const Rect> changed)
{
    WaylandWindow& target = window(handle);
    // Both formats are 32 bits a pixel; any other format fails VERIFY.
    VERIFY(cairo_image_surface_get_format(frame) == CAIRO_FORMAT_ARGB32 ||
               cairo_image_surface_get_format(frame) == CAIRO_FORMAT_RGB24,
           "the frame to present is not a 32-bit cairo image");
    Size size{cairo_image_surface_get_width(frame), cairo_image_surface_get_height(frame)};
    // New buffers whenever the frame's size differs from theirs, the first present included.
    if (!target.buffers || target.buffers->frame_size() != size) {
        // A frame of a new size (the display scale changed): new buffers, all of it shown.
        target.buffers = std::make_unique<WindowBuffers>(m_shm.get(), size);
        // The scale is read back from the frame: 800 device pixels over 400 logical give 2, and a
        // frame narrower than the logical width still counts as 1.
        target.draw_scale = std::max(1, size.width / target.logical.width);
        // Rectangles from before the size change no longer apply.
        target.unsent.clear();
    }
    // The newest frame replaces any still waiting, holding a reference of its own, and its
    // rectangles add to those not yet sent.
    target.waiting_frame.reset(cairo_surface_reference(frame));
    target.unsent.insert(target.unsent.end(), changed.begin(), changed.end());
    // From 65 rectangles on, they become one: their union, folded with unite from an empty Rect.
    if (target.unsent.size() > kMostUnsentRects) // a window the compositor has not configured yet
        target.unsent = {std::accumulate(target.unsent.begin(), target.unsent.end(), Rect{}, unite)};
    show_waiting_frame(target);
}

void WaylandPlatform::show_waiting_frame(WaylandWindow& window)
{
    // Nothing may be attached before the first configure; on_configured calls this again then.
    if (!window.configured || !window.waiting_frame)
        return;
    std::optional<WindowBuffers::Attachment> attachment =
        window.buffers->prepare(window.waiting_frame.get(), window.unsent);
    // The rectangles have been handed to prepare and are cleared even when nothing is attached.
    window.unsent.clear();
    if (!attachment) {
        // Nothing changed, or every buffer is held: then it waits for a release.
        if (window.buffers->any_released())
            window.waiting_frame.reset();
        return;
    }
    window.waiting_frame.reset();
    wl_surface* surface = window.surface.get();
    // The scale or viewport is set before the commit, so it takes effect together with the buffer.
    apply_buffer_scale(window);
    wl_surface_attach(surface, attachment->buffer, 0, 0);
    for (const Rect& rect : attachment->damage)
        wl_surface_damage_buffer(surface, rect.x, rect.y, rect.width, rect.height);
    wl_surface_commit(surface);
    // A full socket (EAGAIN) keeps the rest for the next dispatch_once, whose poll also waits for
    // POLLOUT; any other failure goes to end_for_lost_display.
    if (wl_display_flush(m_display.get()) < 0 && errno != EAGAIN)
        end_for_lost_display(m_display.get());
}

// With fractional scaling the buffer's size says nothing of the scale: the
// viewport brings it to the logical size. Otherwise the buffer scale does.
void WaylandPlatform::apply_buffer_scale(WaylandWindow& window)
{
    if (window.viewport) {
        wl_surface_set_buffer_scale(window.surface.get(), 1);
        wp_viewport_set_destination(window.viewport.get(), window.logical.width, window.logical.height);
    } else {
        // A buffer 800 device pixels wide at draw_scale 2 appears 400 logical pixels wide.
        wl_surface_set_buffer_scale(window.surface.get(), window.draw_scale);
    }
}

void WaylandPlatform::on_configured(WaylandWindow& window)
{
    // The first configure releases the frame present left waiting.
    if (!window.configured) {
        window.configured = true;
        show_waiting_frame(window);
        return;
    }
    // The acknowledgement (and libdecor's frame) take effect with a commit.
    if (window.buffers)
        wl_surface_commit(window.surface.get());
}

// The scale the compositor asks of a window: its fractional scale where the
// compositor gives one, else that of the outputs it is on.
void WaylandPlatform::update_window_scale(WaylandWindow& window)
{
    std::optional<int> asked;
    // A fractional scale, once the compositor has sent one, takes precedence over the outputs'.
    if (window.fractional_scale) {
        asked = window.fractional_scale;
    } else {
        std::vector<int> scales;
        for (const Output& output : m_outputs) {
            // Only outputs the surface has entered count; one without a scale yet counts as 1.
            if (std::find(window.entered.begin(), window.entered.end(), output.output.get()) != window.entered.end())
                scales.push_back(output.scale.value_or(1));
        }
        asked = scale_of_outputs(scales);
    }
    // No answer yet, or the same scale as last reported, posts nothing, so repeated done or enter
    // events stay quiet.
    if (!asked || *asked == window.reported_scale)
        return;
    window.reported_scale = *asked;
    // Posted only when the asked scale differs from the display scale: with m_scale 1, entering a
    // scale-2 output posts 2; moving back asks 1, which is recorded but posts nothing.
    if (*asked != m_scale)
        m_events.push_back(PlatformEvent{.type = PlatformEvent::Type::scale_changed, .window = window.handle, .position = {}, .key = Key::other,
                                           .scale = *asked});
}

Point WaylandPlatform::device_position(WindowHandle handle, wl_fixed_t x, wl_fixed_t y)
{
    // Logical coordinates times the window's draw scale, rounded down: 10.75 at scale 2 gives 21;
    // an unknown handle counts as scale 1.
    int scale = m_windows.count(handle) ? window(handle).draw_scale : 1;
    return {static_cast<int>(std::floor(wl_fixed_to_double(x) * scale)),
            static_cast<int>(std::floor(wl_fixed_to_double(y) * scale))};
}

void WaylandPlatform::set_cursor(Cursor cursor)
{
    // An unchanged cursor sends nothing to the compositor.
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    // With the pointer outside our windows the choice is only stored; the next enter shows it.
    if (m_pointer_window && m_cursor_pictures)
        m_cursor_pictures->show(m_pointer.get(), m_pointer_serial, cursor);
}

// --- Waiting ------------------------------------------------------------------------

// Flushes, waits for the connection (and the quit requests) at most
// timeout_ms (-1: no limit), reads and dispatches. Returns whether a quit
// request is waiting.
bool WaylandPlatform::dispatch_once(int timeout_ms, bool watch_quit_requests)
{
    wl_display* display = m_display.get();
    // libwayland prepares a read only when the queue is empty, so pending events are dispatched
    // until prepare_read succeeds; every path below then either reads or cancels.
    while (wl_display_prepare_read(display) != 0)
        checked(wl_display_dispatch_pending(display), display);
    bool unsent = false;
    // EAGAIN means the socket is full: the rest stays queued, and poll also waits for the socket
    // to become writable.
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            // The prepared read is cancelled before the program ends for the lost display.
            wl_display_cancel_read(display);
            end_for_lost_display(display);
        }
        unsent = true;
    }
    // The pipe's slot is counted only when quit requests are watched; before take_over its
    // descriptor is -1.
    pollfd watched[2] = {{wl_display_get_fd(display), static_cast<short>(POLLIN | (unsent ? POLLOUT : 0)), 0},
                         {quit_signals::request_fd(), POLLIN, 0}};
    int ready = poll(watched, watch_quit_requests ? 2 : 1, timeout_ms);
    if (ready < 0) {
        wl_display_cancel_read(display);
        // A signal that interrupts poll costs nothing: its byte stays in the pipe and the next
        // call polls again.
        if (errno != EINTR)
            end_for_lost_display(display);
        return false;
    }
    // Error and hang-up are read too, so read_events reports a broken connection through checked.
    if (watched[0].revents & (POLLIN | POLLERR | POLLHUP))
        checked(wl_display_read_events(display), display);
    else
        wl_display_cancel_read(display);
    checked(wl_display_dispatch_pending(display), display);
    // The events just dispatched may have released buffers, letting frames that show_waiting_frame
    // held back go out now.
    for (auto& [handle, window] : m_windows) {
        if (window->waiting_frame && window->buffers && window->buffers->any_released())
            show_waiting_frame(*window);
    }
    // True only when the pipe became readable; the caller drains it with take_request.
    return watch_quit_requests && (watched[1].revents & POLLIN);
}

bool WaylandPlatform::dispatch_until(const std::function<bool()>& done, int timeout_ms)
{
    // A deadline rather than a wait per step: however many events arrive during a 5000 ms wait, it
    // still ends 5000 ms after the start.
    std::uint64_t deadline = monotonic_ms() + static_cast<std::uint64_t>(timeout_ms);
    while (!done()) {
        std::uint64_t now = monotonic_ms();
        if (now >= deadline)
            return false;
        dispatch_once(static_cast<int>(deadline - now), false);
    }
    return true;
}

std::optional<PlatformEvent> WaylandPlatform::wait_event(int timeout_ms)
{
    // A negative timeout waits without limit, and the deadline then goes unused.
    std::uint64_t deadline = monotonic_ms() + static_cast<std::uint64_t>(std::max(timeout_ms, 0));
    while (m_events.empty()) {
        int left = -1;
        if (timeout_ms >= 0) {
            std::uint64_t now = monotonic_ms();
            // A passed deadline polls without waiting, so each pass still reads whatever has
            // arrived.
            left = now < deadline ? static_cast<int>(deadline - now) : 0;
        }
        // A drained pipe posts quit_requested once, however many signals came, and the event names
        // no window (0).
        if (dispatch_once(left, true) && quit_signals::take_request())
            post(PlatformEvent::Type::quit_requested, 0);
        // With timeout 0 this is a single pass without waiting; with -1 the loop runs until an
        // event is queued.
        if (m_events.empty() && timeout_ms >= 0 && monotonic_ms() >= deadline)
            return std::nullopt;
    }
    // First in, first out.
    PlatformEvent event = m_events.front();
    m_events.pop_front();
    return event;
}

// --- Activation and launching --------------------------------------------------------

std::optional<std::string> WaylandPlatform::activation_token(WaylandWindow* window, std::uint32_t serial)
{
    // Without the activation global no token can be asked for.
    if (!m_activation)
        return std::nullopt;
    // The answer lands on this stack object, which the static listener finds through its data
    // pointer; the token object is destroyed when the function returns.
    struct Request {
        std::optional<std::string> token;
    } request;
    static const xdg_activation_token_v1_listener listener{
        .done = [](void* data, xdg_activation_token_v1*, const char* token) {
            static_cast<Request*>(data)->token = token;
        }};
    Owned<xdg_activation_token_v1> token(xdg_activation_v1_get_activation_token(m_activation.get()));
    xdg_activation_token_v1_add_listener(token.get(), &listener, &request);
    // A serial of 0 means no press or key yet and is left out.
    if (serial && m_seat)
        xdg_activation_token_v1_set_serial(token.get(), serial, m_seat.get());
    // The surface the input went to, as input_window picks it.
    if (window)
        xdg_activation_token_v1_set_surface(token.get(), window->surface.get());
    if (!m_app_id.empty())
        xdg_activation_token_v1_set_app_id(token.get(), m_app_id.c_str());
    xdg_activation_token_v1_commit(token.get());
    // Other events dispatched during the wait are queued as usual and not lost.
    if (!dispatch_until([&request] { return request.token.has_value(); }, kTokenWaitMs)) {
        diagnose("the compositor gave no activation token within " + std::to_string(kTokenWaitMs / 1000) + " s");
        return std::nullopt;
    }
    return request.token;
}

void WaylandPlatform::activate_with(WaylandWindow& window, const std::string& token)
{
    xdg_activation_v1_activate(m_activation.get(), token.c_str(), window.surface.get());
    // Flushed so the activation goes out now rather than with the next frame.
    wl_display_flush(m_display.get());
}

// The window of the latest press or key, else the first one.
WaylandWindow* WaylandPlatform::input_window()
{
    // A destroyed window, or no input yet (0), falls back to the lowest handle still open; with no
    // windows the result is null.
    if (auto found = m_windows.find(m_input_window); found != m_windows.end())
        return found->second.get();
    return m_windows.empty() ? nullptr : m_windows.begin()->second.get();
}

bool WaylandPlatform::launch(const std::vector<std::string>& argv)
{
    std::vector<std::string> environment;
    // Without a token the program still starts, only without the two variables.
    if (std::optional<std::string> token = activation_token(input_window(), m_input_serial)) {
        environment.push_back("XDG_ACTIVATION_TOKEN=" + *token);
        // The same token under both names, for programs that read either.
        environment.push_back("DESKTOP_STARTUP_ID=" + *token);
    }
    return spawn_detached(argv, environment);
}

// --- Listeners -------------------------------------------------------------------------

void WaylandPlatform::on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                                std::uint32_t version)
{
    auto* self = static_cast<WaylandPlatform*>(data);
    std::string_view offered = interface;
    // A wl_compositor older than version 4 is not bound, so open then reports it missing.
    if (offered == wl_compositor_interface.name && version >= 4) {
        self->m_compositor.reset(bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4));
    } else if (offered == wl_shm_interface.name) {
        self->m_shm.reset(bind<wl_shm>(registry, name, &wl_shm_interface, version, 1));
    } else if (offered == xdg_wm_base_interface.name) {
        self->m_shell.reset(bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2));
        // The ping listener must answer every ping; its data is the platform.
        xdg_wm_base_add_listener(self->m_shell.get(), &kShellListener, self);
    } else if (offered == zxdg_decoration_manager_v1_interface.name) {
        self->m_decoration_manager.reset(
            bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1));
    } else if (offered == xdg_activation_v1_interface.name) {
        self->m_activation.reset(bind<xdg_activation_v1>(registry, name, &xdg_activation_v1_interface, version, 1));
    } else if (offered == wp_viewporter_interface.name) {
        self->m_viewporter.reset(bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1));
    } else if (offered == wp_fractional_scale_manager_v1_interface.name) {
        self->m_fractional_manager.reset(bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1));
    } else if (offered == wl_output_interface.name && version >= 2) {
        // wl_output is bound only from version 2, the first with scale and done events, and at
        // most at 3. The listener's data is the platform, not the Output, because emplace_back may
        // move the vector's elements.
        Output& output = self->m_outputs.emplace_back();
        output.name = name;
        output.output.reset(bind<wl_output>(registry, name, &wl_output_interface, version, 3));
        wl_output_add_listener(output.output.get(), &kOutputListener, self);
    } else if (offered == wl_seat_interface.name && !self->m_seat) {
        self->m_seat_name = name;
        self->m_seat.reset(bind<wl_seat>(registry, name, &wl_seat_interface, version, 5));
        wl_seat_add_listener(self->m_seat.get(), &kSeatListener, self);
    }
}

void WaylandPlatform::on_global_remove(void* data, wl_registry*, std::uint32_t name)
{
    auto* self = static_cast<WaylandPlatform*>(data);
    auto gone = std::find_if(self->m_outputs.begin(), self->m_outputs.end(),
                             [name](const Output& output) { return output.name == name; });
    // The removal of any other global is ignored.
    if (gone == self->m_outputs.end())
        return;
    for (auto& [handle, window] : self->m_windows)
        std::erase(window->entered, gone->output.get());
    self->m_outputs.erase(gone);
    for (auto& [handle, window] : self->m_windows)
        self->update_window_scale(*window);
}

const wl_registry_listener WaylandPlatform::kRegistryListener{.global = on_global, .global_remove = on_global_remove};

const wl_output_listener WaylandPlatform::kOutputListener{
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
                   const char*, std::int32_t) {},
    .mode =
        [](void* data, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
            auto* self = static_cast<WaylandPlatform*>(data);
            for (Output& known : self->m_outputs) {
                // Only the current mode is kept; the other modes an output lists are ignored.
                if (known.output.get() == output && (flags & WL_OUTPUT_MODE_CURRENT))
                    known.mode = {width, height};
            }
        },
    .done =
        [](void* data, wl_output*) {
            auto* self = static_cast<WaylandPlatform*>(data);
            // done closes a batch of output events, so the windows' scales are reviewed once per
            // batch rather than after each field.
            for (auto& [handle, window] : self->m_windows)
                self->update_window_scale(*window);
        },
    .scale =
        [](void* data, wl_output* output, std::int32_t factor) {
            auto* self = static_cast<WaylandPlatform*>(data);
            for (Output& known : self->m_outputs) {
                if (known.output.get() == output)
                    known.scale = factor;
            }
        },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

void WaylandPlatform::on_seat_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities)
{
    auto* self = static_cast<WaylandPlatform*>(data);
    bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    // Pointer and keyboard come and go with the seat's capabilities; losing one also clears the
    // window it was over.
    if (pointer && !self->m_pointer) {
        self->m_pointer.reset(wl_seat_get_pointer(seat));
        wl_pointer_add_listener(self->m_pointer.get(), &kPointerListener, self);
    } else if (!pointer && self->m_pointer) {
        self->m_pointer.reset();
        self->m_pointer_window = 0;
    }
    if (keyboard && !self->m_keyboard) {
        self->m_keyboard.reset(wl_seat_get_keyboard(seat));
        wl_keyboard_add_listener(self->m_keyboard.get(), &kKeyboardListener, self);
    } else if (!keyboard && self->m_keyboard) {
        self->m_keyboard.reset();
        self->m_keyboard_window = 0;
    }
}

const wl_seat_listener WaylandPlatform::kSeatListener{.capabilities = on_seat_capabilities,
                                                      .name = [](void*, wl_seat*, const char*) {}};

const wl_pointer_listener WaylandPlatform::kPointerListener{
    .enter =
        [](void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
            auto* self = static_cast<WaylandPlatform*>(data);
            WaylandWindow* window = self->window_of(surface); // null over libdecor's frame
            self->m_pointer_window = window ? window->handle : 0;
            // The serial is kept even over libdecor's frame.
            self->m_pointer_serial = serial;
            if (!window)
                return;
            // The enter serial is what the compositor takes a cursor picture for this pointer
            // with.
            self->m_cursor_pictures->show(pointer, serial, self->m_cursor);
            self->m_pointer_position = self->device_position(window->handle, x, y);
            // Entering is reported as a move to the point of entry.
            self->post(PlatformEvent::Type::mouse_moved, window->handle, self->m_pointer_position);
        },
    .leave =
        [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
            auto* self = static_cast<WaylandPlatform*>(data);
            // Posts only when the pointer was over one of our windows, and clears it.
            if (WindowHandle left = std::exchange(self->m_pointer_window, 0))
                self->post(PlatformEvent::Type::mouse_left, left);
        },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
            auto* self = static_cast<WaylandPlatform*>(data);
            // Motion over libdecor's frame is ignored.
            if (!self->m_pointer_window)
                return;
            self->m_pointer_position = self->device_position(self->m_pointer_window, x, y);
            self->post(PlatformEvent::Type::mouse_moved, self->m_pointer_window, self->m_pointer_position);
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button, std::uint32_t state) {
            auto* self = static_cast<WaylandPlatform*>(data);
            // Only the left button is reported; other buttons, and presses over the frame, are
            // dropped.
            if (!self->m_pointer_window || button != BTN_LEFT)
                return;
            bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
            if (pressed) {
                // A press records its serial and window for activation tokens; a release does not.
                self->m_input_serial = serial;
                self->m_input_window = self->m_pointer_window;
            }
            // The position is the last motion's, since button events carry none.
            self->post(pressed ? PlatformEvent::Type::button_pressed : PlatformEvent::Type::button_released,
                       self->m_pointer_window, self->m_pointer_position);
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_keyboard_listener WaylandPlatform::kKeyboardListener{
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
            auto* self = static_cast<WaylandPlatform*>(data);
            // Owned at once, so the descriptor is closed on every return below.
            OwnedFd owned(fd);
            // Only xkb text keymaps are read; any other format leaves the previous keymap in use.
            if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self->m_xkb)
                return;
            // A read-only private mapping, unmapped when text goes out of scope, after xkbcommon
            // has compiled the keymap.
            Mapping text(mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0), size);
            if (!text)
                return;
            const char* keymap_text = reinterpret_cast<const char*>(text.bytes());
            // strnlen stops at a terminating NUL found within size and never reads past the
            // mapping.
            Owned<xkb_keymap> keymap(xkb_keymap_new_from_buffer(self->m_xkb.get(), keymap_text,
                                                                strnlen(keymap_text, size), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                                XKB_KEYMAP_COMPILE_NO_FLAGS));
            // A keymap that does not compile leaves the previous keymap and state in use.
            if (!keymap)
                return;
            // A fresh state for the new keymap replaces the old one.
            self->m_key_state.reset(xkb_state_new(keymap.get()));
            self->m_keymap = std::move(keymap);
        },
    .enter =
        [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
            auto* self = static_cast<WaylandPlatform*>(data);
            WaylandWindow* window = self->window_of(surface);
            // Focus on a surface not ours, such as libdecor's, clears the keyboard window; only
            // ours posts activated.
            self->m_keyboard_window = window ? window->handle : 0;
            if (window)
                self->post(PlatformEvent::Type::activated, window->handle);
        },
    .leave = [](void* data, wl_keyboard*, std::uint32_t,
                wl_surface*) { static_cast<WaylandPlatform*>(data)->m_keyboard_window = 0; },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t key, std::uint32_t state) {
            auto* self = static_cast<WaylandPlatform*>(data);
            // Keys while none of our windows has the focus are ignored.
            if (!self->m_keyboard_window)
                return;
            bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
            if (pressed) {
                self->m_input_serial = serial;
                self->m_input_window = self->m_keyboard_window;
            }
            // Wayland's key codes are the kernel's; xkb's are 8 more.
            xkb_keysym_t keysym = self->m_key_state ? xkb_state_key_get_one_sym(self->m_key_state.get(), key + 8)
                                                    : XKB_KEY_NoSymbol;
            // Before any keymap has arrived, key_of_keysym receives XKB_KEY_NoSymbol.
            self->post(pressed ? PlatformEvent::Type::key_pressed : PlatformEvent::Type::key_released,
                       self->m_keyboard_window, {}, key_of_keysym(keysym));
        },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
           std::uint32_t group) {
            auto* self = static_cast<WaylandPlatform*>(data);
            // The modifier state feeds later key lookups, so Shift changes the keysym a key gives.
            if (self->m_key_state)
                xkb_state_update_mask(self->m_key_state.get(), depressed, latched, locked, 0, 0, group);
        },
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

const wl_surface_listener WaylandPlatform::kSurfaceListener{
    .enter =
        [](void* data, wl_surface*, wl_output* output) {
            auto* window = static_cast<WaylandWindow*>(data);
            // Outputs are kept as pointers and compared with those in m_outputs when the scale is
            // worked out.
            window->entered.push_back(output);
            window->platform->update_window_scale(*window);
        },
    .leave =
        [](void* data, wl_surface*, wl_output* output) {
            auto* window = static_cast<WaylandWindow*>(data);
            std::erase(window->entered, output);
            window->platform->update_window_scale(*window);
        },
};

const xdg_wm_base_listener WaylandPlatform::kShellListener{
    .ping = [](void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }};

const xdg_surface_listener WaylandPlatform::kShellSurfaceListener{
    .configure =
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
            auto* window = static_cast<WaylandWindow*>(data);
            // Acknowledged first, so the commit that on_configured makes carries the
            // acknowledgement.
            xdg_surface_ack_configure(surface, serial);
            window->platform->on_configured(*window);
        },
};

// The size the compositor suggests is ignored: the window has one size.
const xdg_toplevel_listener WaylandPlatform::kToplevelListener{
    .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    .close =
        [](void* data, xdg_toplevel*) {
            auto* window = static_cast<WaylandWindow*>(data);
            // The window is only asked to close; it stays until the program destroys it.
            window->platform->post(PlatformEvent::Type::close_requested, window->handle);
        },
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const wp_fractional_scale_v1_listener WaylandPlatform::kFractionalScaleListener{
    .preferred_scale =
        [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
            auto* window = static_cast<WaylandWindow*>(data);
            // Stored through scale_of_fraction; once set, update_window_scale prefers it to the
            // outputs.
            window->fractional_scale = scale_of_fraction(scale);
            window->platform->update_window_scale(*window);
        },
};

// libdecor's reserved slots stay empty.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
libdecor_interface WaylandPlatform::s_decor_listener{
    .error =
        [](libdecor*, libdecor_error, const char* message) {
            // libdecor's errors are only reported; the windows stay open.
            diagnose(std::string("the window frame: ") + message);
        },
};

libdecor_frame_interface WaylandPlatform::s_frame_listener{
    .configure =
        [](libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
            auto* window = static_cast<WaylandWindow*>(data);
            // The content size is always the window's logical size, whatever the configuration
            // suggests.
            Owned<libdecor_state> state(libdecor_state_new(window->logical.width, window->logical.height));
            // Applies the state for this configuration before on_configured shows the frame or
            // commits the surface.
            libdecor_frame_commit(frame, state.get(), configuration);
            window->platform->on_configured(*window);
        },
    .close =
        [](libdecor_frame*, void* data) {
            auto* window = static_cast<WaylandWindow*>(data);
            window->platform->post(PlatformEvent::Type::close_requested, window->handle);
        },
    .commit = [](libdecor_frame*, void* data) { wl_surface_commit(static_cast<WaylandWindow*>(data)->surface.get()); },
    .dismiss_popup = [](libdecor_frame*, const char*, void*) {},
};
#pragma GCC diagnostic pop

} // namespace toolkit::wayland

namespace toolkit {

namespace {

// Why libwayland could not connect to the compositor `name`, in words, with
// its errno: the socket is the name itself when absolute, else in
// XDG_RUNTIME_DIR.
std::string compositor_failure(const std::string& name, int error)
{
    // Running out of descriptors is checked first, since it explains any failure whatever the
    // socket.
    if (error == EMFILE || error == ENFILE)
        return "out of file descriptors (" + std::string(std::strerror(error)) + ")";
    // A socket handed over through WAYLAND_SOCKET is used instead of any name, so its failure is
    // reported alone.
    if (std::getenv("WAYLAND_SOCKET"))
        return "the socket WAYLAND_SOCKET hands over cannot be used (" + std::string(std::strerror(error)) + ")";
    // An absolute name is the socket's own path.
    if (name.starts_with('/'))
        return unix_socket_failure(name, "compositor");
    const char* runtime_folder = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime_folder || !*runtime_folder)
        return "no such display (XDG_RUNTIME_DIR, the folder of the compositor's socket, is not set)";
    // Otherwise the socket is the name inside XDG_RUNTIME_DIR, e.g. that folder plus /wayland-0.
    return unix_socket_failure(std::string(runtime_folder) + "/" + name, "compositor");
}

} // namespace

std::unique_ptr<Platform> connect_wayland_platform(std::string& error)
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // An unset or empty WAYLAND_DISPLAY ends here, before any connection is tried.
    if (!name || !*name) {
        error = "WAYLAND_DISPLAY is not set";
        return nullptr;
    }
    const std::string compositor = "the Wayland compositor \"" + std::string(name) + "\"";
    // A shortage of descriptors is reported before connecting.
    if (std::optional<std::string> shortage = descriptor_shortage(kDescriptorsToStart)) {
        error = "cannot connect to " + compositor + ": " + *shortage;
        return nullptr;
    }
    wayland::route_wayland_messages();
    // libwayland says on standard error, in its own voice, what the reason below says in ours.
    StandardErrorCapture capture;
    wl_display* display = wl_display_connect(nullptr);
    // errno is read at once, before the capture's own calls can change it.
    int connect_error = errno;
    std::string said = capture.finish();
    if (!display) {
        error = "cannot connect to " + compositor + ": " + compositor_failure(name, connect_error);
        return nullptr;
    }
    // libwayland's own lines are passed on only when connecting succeeded; on failure the reason
    // above takes their place.
    pass_on_notes(said);
    // The platform owns the display from here, and open binds the globals.
    return std::make_unique<wayland::WaylandPlatform>(wayland::Owned<wl_display>(display));
}

} // namespace toolkit
