// Windows are plain SDL windows without a renderer: the toolkit composes
// each one into a cairo image and we copy the rectangles that changed into
// the window's surface. SDL's framebuffer acceleration is switched off before
// the first window, so SDL never loads an OpenGL stack nor recreates the X
// window (which would drop the X properties set on it, sdl_x11.h).

#include "toolkit/platform/x11/x11_platform.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/base/invariant.h"
#include "toolkit/platform/connection_failure.h"
#include "toolkit/platform/process_launch.h"
#include "toolkit/platform/standard_error_capture.h"
#include "toolkit/platform/x11/quit_signals.h"
#include "toolkit/platform/x11/sdl_handles.h"
#include "toolkit/platform/x11/sdl_pictures.h"
#include "toolkit/platform/x11/sdl_start.h"
#include "toolkit/platform/x11/sdl_x11.h"
#include "toolkit/platform/x11/x11_errors.h"
#include "toolkit/platform/x11/x_display_probe.h"
#include "toolkit/platform/x11/x_resources.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace toolkit {

namespace {

// --- The platform -----------------------------------------------------------

bool same_pixel_layout_as_cairo(Uint32 format)
{
    // Both are 32-bit words of alpha (or padding), red, green, blue.
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

// Whether SDL can convert our frames to the display's pixels: it has no window
// surface for a format it does not know, and a palette or fewer than 15 bits
// would band or scramble the colours. (An 8-bit display, as old VNC servers
// offer, is of these.)
bool drawable_pixels()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return true; // nothing known against it
    return mode.format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(mode.format) &&
           SDL_BITSPERPIXEL(mode.format) >= 15;
}

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override { close(); }

    bool open(const PlatformPictures& pictures, std::string& error) override
    {
        if (m_open)
            return true;
        const char* display_name = std::getenv("DISPLAY");
        if (!display_name) {
            error = "cannot open the display (DISPLAY is not set)";
            return false;
        }
        if (!open_display(display_name, error))
            return false;
        quit_signals::set_event_queue_open(true);
        SDL_StopTextInput();
        // X events of our windows, to learn of one destroyed behind our back.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);

        // The cursors are made when first shown: until then SDL's own arrow shows.
        m_pictures = pictures;
        m_cursor = Cursor::arrow;
        m_open = true;
        return true;
    }

    void set_display_scale(int scale) override
    {
        if (scale == m_scale)
            return;
        m_scale = scale;
        m_hand.reset();
        if (m_cursor == Cursor::hand)
            SDL_SetCursor(hand_cursor());
    }

    Rect work_area() override
    {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            return Platform::work_area();
        return {usable.x, usable.y, usable.w, usable.h};
    }

    // The desktop's X resource Xft.dpi, as GTK and Qt read it.
    std::optional<int> desktop_scale() override
    {
        std::optional<std::string> dpi = m_x_resources ? x_resource_value(*m_x_resources, "Xft.dpi") : std::nullopt;
        return dpi ? scale_for_dpi(*dpi) : std::nullopt;
    }

    // Marked closed first: whatever happens inside SDL's shut-down, it never runs twice.
    void close() override
    {
        if (!std::exchange(m_open, false))
            return;
        while (!m_windows.empty())
            destroy_window(m_windows.begin()->first);
        close_sdl();
    }

    // A window destroyed by another client is only forgotten: SDL would wait
    // for it to be unmapped, which never comes.
    void destroy_window(WindowHandle handle) override
    {
        auto found = m_windows.find(handle);
        if (found == m_windows.end())
            return;
        if (m_vanished.erase(handle)) {
            [[maybe_unused]] SDL_Window* abandoned = found->second.release();
            m_abandoned = true;
        }
        m_windows.erase(found);
        m_x_windows.erase(handle);
        m_icons_to_follow.erase(handle);
    }

    std::optional<Point> client_position(WindowHandle handle) override
    {
        auto found = m_windows.find(handle);
        if (found == m_windows.end())
            return std::nullopt;
        Point position;
        SDL_GetWindowPosition(found->second.get(), &position.x, &position.y);
        return position;
    }

    // SDL lists the primary output first: display 0 is the primary monitor.
    Rect primary_monitor() override
    {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) != 0)
            return {};
        return {bounds.x, bounds.y, bounds.w, bounds.h};
    }

    WindowHandle create_window(const WindowOptions& options) override
    {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!options.show_in_taskbar)
            flags |= SDL_WINDOW_SKIP_TASKBAR;
        SdlWindow owned(SDL_CreateWindow(options.title.c_str(), options.client_position.x, options.client_position.y,
                                         options.client_size.width, options.client_size.height, flags));
        if (!owned)
            return 0;
        SDL_Window* window = owned.get();
        SDL_SetWindowMinimumSize(window, options.client_size.width, options.client_size.height);
        SDL_SetWindowMaximumSize(window, options.client_size.width, options.client_size.height);
        if (SdlSurface icon = first_window_icon())
            SDL_SetWindowIcon(window, icon.get());
        SDL_Window* owner = options.modal_for ? sdl_window(options.modal_for) : nullptr;
        if (owner)
            SDL_SetWindowModalFor(window, owner);
        set_window_manager_hints(window, owner, options);
        if (m_windows.empty())
            guard_x_connection_of(window);

        WindowHandle handle = m_next_handle++;
        m_windows[handle] = std::move(owned);
        m_icons_to_follow.insert(handle);
        m_x_windows[handle] = x_window_id(window);
        return handle;
    }

    void show_window(WindowHandle handle, bool activate) override
    {
        SDL_Window* window = sdl_window(handle);
        SDL_ShowWindow(window);
        if (activate) {
            SDL_RaiseWindow(window);
            SDL_SetWindowInputFocus(window); // the window manager may refuse
        }
    }

    void present(WindowHandle handle, cairo_surface_t* frame, std::span<const Rect> changed) override
    {
        SDL_Window* window = sdl_window(handle);
        cairo_format_t format = cairo_image_surface_get_format(frame);
        VERIFY(format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24, "the frame to present is not a 32-bit cairo image");
        // Fetched every time: SDL replaces the surface when the window's size changes.
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!target)
            return;

        cairo_surface_flush(frame);
        int frame_width = cairo_image_surface_get_width(frame);
        int frame_height = cairo_image_surface_get_height(frame);
        int stride = cairo_image_surface_get_stride(frame);
        unsigned char* pixels = cairo_image_surface_get_data(frame);
        Rect bounds{0, 0, std::min(frame_width, target->w), std::min(frame_height, target->h)};
        std::vector<SDL_Rect> rects;
        for (const Rect& rect : changed) {
            Rect clipped = intersect(rect, bounds);
            if (!clipped.empty())
                rects.push_back({clipped.x, clipped.y, clipped.width, clipped.height});
        }
        if (rects.empty())
            return;

        if (same_pixel_layout_as_cairo(target->format->format)) {
            if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
                return;
            auto* destination = static_cast<unsigned char*>(target->pixels);
            for (const SDL_Rect& rect : rects) {
                for (int y = rect.y; y < rect.y + rect.h; ++y)
                    std::memcpy(destination + y * target->pitch + rect.x * 4, pixels + y * stride + rect.x * 4,
                                static_cast<std::size_t>(rect.w) * 4);
            }
            if (SDL_MUSTLOCK(target))
                SDL_UnlockSurface(target);
        } else {
            SdlSurface source(SDL_CreateRGBSurfaceWithFormatFrom(pixels, frame_width, frame_height, 32, stride,
                                                                 SDL_PIXELFORMAT_ARGB8888));
            if (!source)
                return;
            SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
            for (SDL_Rect rect : rects) {
                SDL_Rect destination = rect;
                SDL_BlitSurface(source.get(), &rect, target, &destination);
            }
        }
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
        if (m_icons_to_follow.erase(handle))
            set_window_icons(window, m_pictures.icons);
    }

    void set_cursor(Cursor cursor) override
    {
        if (cursor == m_cursor)
            return;
        m_cursor = cursor;
        if (cursor == Cursor::hand) {
            SDL_SetCursor(hand_cursor());
        } else {
            if (!m_arrow)
                m_arrow.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
            SDL_SetCursor(m_arrow.get());
        }
    }

    std::optional<PlatformEvent> wait_event(int timeout_ms) override
    {
        std::uint64_t deadline = SDL_GetTicks64() + static_cast<std::uint64_t>(std::max(timeout_ms, 0));
        for (;;) {
            if (quit_signals::take_request()) {
                SDL_FlushEvent(SDL_QUIT); // the wake-up that came with it
                return PlatformEvent{PlatformEvent::Type::quit_requested, 0, {}, Key::other};
            }
            SDL_Event event;
            int received;
            if (timeout_ms < 0) {
                received = SDL_WaitEvent(&event);
            } else {
                std::uint64_t now = SDL_GetTicks64();
                received = SDL_WaitEventTimeout(&event, now < deadline ? static_cast<int>(deadline - now) : 0);
            }
            if (!received) {
                // Timeout or error: the caller rechecks its deadlines. An error
                // without a deadline must not turn the caller's loop into a spin.
                if (timeout_ms < 0)
                    SDL_Delay(10);
                return std::nullopt;
            }
            if (std::optional<PlatformEvent> translated = translate(event))
                return translated;
        }
    }

    std::uint64_t now_ms() override { return SDL_GetTicks64(); }

    std::uint32_t uptime_ms() override
    {
        timespec since_boot{};
        clock_gettime(CLOCK_BOOTTIME, &since_boot);
        std::uint64_t ms = static_cast<std::uint64_t>(since_boot.tv_sec) * 1000 + since_boot.tv_nsec / 1000000;
        return static_cast<std::uint32_t>(ms);
    }

    bool launch(const std::vector<std::string>& argv) override { return spawn_detached(argv); }

private:
    // SDL on the X display, or the reason in words why not: no server there,
    // one that refuses us, no descriptors left, pixels SDL has no format for.
    bool open_display(const char* display_name, std::string& error)
    {
        const std::string display = "the X display \"" + std::string(display_name) + "\"";
        if (std::optional<std::string> shortage = descriptor_shortage(kDescriptorsToStart)) {
            error = "cannot open " + display + ": " + *shortage;
            return false;
        }
        if (int failure = quit_signals::take_over(); failure != 0) {
            error = "cannot open " + display + ": no descriptors for the quit signals' pipe (" +
                    std::strerror(failure) + ")";
            return false;
        }
        XDisplayProbe probe = probe_x_display(display_name);
        if (!probe.facts) {
            error = "cannot open " + display + ": " + probe.failure;
            quit_signals::give_back();
            return false;
        }
        if (!connect_sdl(display_name, std::nullopt, error))
            return false;
        if (!drawable_pixels() && probe.facts->rgb_visual) {
            // SDL has no format for the default visual's pixels (those 30
            // bits deep), but the screen offers a visual of 8 bits a colour
            // too: the X server converts what is drawn in it.
            SDL_Quit();
            if (!connect_sdl(display_name, probe.facts->rgb_visual, error))
                return false;
        }
        probe.connection.reset();
        if (!drawable_pixels()) {
            error = "cannot draw on " + display + ": its default visual, " +
                    x_visual_class_name(probe.facts->visual_class) + " of depth " +
                    std::to_string(probe.facts->depth) +
                    ", has no pixel format the program can draw in (TrueColor or DirectColor of depth 15, 16 or 24)";
            close_sdl();
            return false;
        }
        m_x_resources = std::move(probe.facts->resources);
        return true;
    }

    // With the probe's connection still open: SDL's connection then finds
    // the descriptors as they are, and a server without other clients does
    // not reset in between.
    static bool connect_sdl(const char* display_name, std::optional<unsigned long> visual, std::string& error)
    {
        install_x_error_handlers();
        StandardErrorCapture capture;
        bool started = start_sdl_without_text_input(visual);
        std::string said = capture.finish();
        if (!started) {
            error = "cannot open the X display \"" + std::string(display_name) +
                    "\": " + x_connection_failure(x_server_address(display_name), said);
            quit_signals::give_back();
            return false;
        }
        pass_on_notes(said); // SDL's and Xlib's own notes on the way
        install_x_error_handlers();
        return true;
    }

    SDL_Window* sdl_window(WindowHandle handle) const
    {
        auto found = m_windows.find(handle);
        VERIFY(found != m_windows.end(), "no open window has this handle");
        return found->second.get();
    }

    WindowHandle handle_of(Uint32 window_id) const
    {
        for (const auto& [handle, window] : m_windows) {
            if (SDL_GetWindowID(window.get()) == window_id)
                return handle;
        }
        return 0;
    }

    // The hand of the display scale, or the system's when there is none.
    SDL_Cursor* hand_cursor()
    {
        if (m_hand)
            return m_hand.get();
        CursorPicture picture = hand_cursor_for_scale(m_pictures, m_scale);
        if (picture.picture) {
            CairoSurface hand = decode_png(picture.picture);
            SdlSurface hand_copy = hand ? sdl_copy(hand.get()) : nullptr;
            if (hand_copy)
                m_hand.reset(SDL_CreateColorCursor(hand_copy.get(), picture.hot_spot.x, picture.hot_spot.y));
            else
                diagnose("cannot decode the hand cursor for display scale " + std::to_string(m_scale) +
                         "; the system's hand shows");
        }
        if (!m_hand)
            m_hand.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
        return m_hand.get();
    }

    // The icon the window manager shows first, ready with the window: the
    // 32-pixel one at the display scale (64 at 2x), else the smallest there
    // is. The other sizes are only decoded once the window's first frame is
    // on the screen.
    SdlSurface first_window_icon() const
    {
        const std::vector<ByteString>& icons = m_pictures.icons;
        if (icons.empty())
            return nullptr;
        auto icon = std::find_if(icons.begin(), icons.end(),
                                 [this](ByteString png) { return png_width(png) == 32 * m_scale; });
        CairoSurface decoded = decode_png(icon != icons.end() ? *icon : icons.front());
        if (!decoded) {
            diagnose("cannot decode the program icon; the window has none");
            return nullptr;
        }
        return sdl_copy(decoded.get());
    }

    // Nothing for the events the toolkit has no use for and for windows not ours.
    std::optional<PlatformEvent> translate(const SDL_Event& event)
    {
        using Type = PlatformEvent::Type;
        auto for_window = [this](Uint32 window_id, Type type, Point position = {},
                                 Key key = Key::other) -> std::optional<PlatformEvent> {
            WindowHandle handle = handle_of(window_id);
            if (!handle)
                return std::nullopt;
            return PlatformEvent{type, handle, position, key};
        };

        switch (event.type) {
        case SDL_MOUSEMOTION:
            return for_window(event.motion.windowID, Type::mouse_moved, {event.motion.x, event.motion.y});
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            return for_window(event.button.windowID,
                              event.type == SDL_MOUSEBUTTONDOWN ? Type::button_pressed : Type::button_released,
                              {event.button.x, event.button.y});
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return for_window(event.key.windowID, event.type == SDL_KEYDOWN ? Type::key_pressed : Type::key_released,
                              {}, key_of(event.key.keysym.sym));
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                return for_window(event.window.windowID, Type::close_requested);
            case SDL_WINDOWEVENT_LEAVE:
                return for_window(event.window.windowID, Type::mouse_left);
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                return for_window(event.window.windowID, Type::activated);
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                return for_window(event.window.windowID, Type::exposed);
            default:
                return std::nullopt;
            }
        case SDL_SYSWMEVENT:
            return vanished_window(destroyed_x_window(event));
        case SDL_QUIT:
            // An interrupt or termination signal (quit_signals.h), or SDL's own request.
            quit_signals::take_request();
            return PlatformEvent{Type::quit_requested, 0, {}, Key::other};
        default:
            return std::nullopt;
        }
    }

    // The X window of one of ours was destroyed, and not by us: the window
    // manager or another client took it away.
    std::optional<PlatformEvent> vanished_window(unsigned long x_window)
    {
        for (const auto& [handle, id] : m_x_windows) {
            if (x_window == 0 || id != x_window || !m_vanished.insert(handle).second)
                continue;
            char line[96];
            std::snprintf(line, sizeof line, "window 0x%lx was destroyed by another client; closing it", x_window);
            diagnose(line);
            return PlatformEvent{PlatformEvent::Type::vanished, handle, {}, Key::other};
        }
        return std::nullopt;
    }

    static Key key_of(SDL_Keycode key)
    {
        switch (key) {
        case SDLK_ESCAPE:
            return Key::escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::enter;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_TAB:
            return Key::tab;
        default:
            return Key::other;
        }
    }

    void close_sdl()
    {
        m_hand.reset();
        m_arrow.reset();
        quit_signals::set_event_queue_open(false);
        // SDL_Quit would destroy an abandoned window and wait for it forever;
        // the process is ending, and the system takes back what SDL holds.
        if (!m_abandoned)
            SDL_Quit();
        quit_signals::give_back();
    }

    bool m_open = false;
    std::optional<std::string> m_x_resources; // read as the display was opened
    PlatformPictures m_pictures;
    int m_scale = 1;
    std::set<WindowHandle> m_icons_to_follow; // windows given one icon size until their first frame
    SdlCursor m_arrow;
    SdlCursor m_hand;
    Cursor m_cursor = Cursor::arrow;
    std::map<WindowHandle, SdlWindow> m_windows;
    std::map<WindowHandle, unsigned long> m_x_windows; // 0 on other video drivers
    std::set<WindowHandle> m_vanished;                 // destroyed by another client
    bool m_abandoned = false;                          // SDL still holds a vanished window
    WindowHandle m_next_handle = 1;
};

} // namespace

std::unique_ptr<Platform> make_x11_platform() { return std::make_unique<SdlPlatform>(); }

} // namespace toolkit
