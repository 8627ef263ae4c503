// Windows are plain SDL windows without a renderer: the toolkit composes
// each one into a cairo image and we copy the rectangles that changed into
// the window's surface. SDL's framebuffer acceleration is switched off before
// the first window, so SDL never loads an OpenGL stack nor recreates the X
// window (which would drop the X properties set on it, sdl_x11.h).

#include "toolkit/platform/x11/x11_platform.h"

#include "toolkit/base/invariant.h"
#include "toolkit/platform/process_launch.h"
#include "toolkit/platform/x11/quit_signals.h"
#include "toolkit/platform/x11/sdl_pictures.h"
#include "toolkit/platform/x11/sdl_start.h"
#include "toolkit/platform/x11/sdl_x11.h"
#include "toolkit/platform/x11/x11_errors.h"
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

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override { close(); }

    bool open(const PlatformPictures& pictures, std::string& error) override
    {
        if (m_open)
            return true;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Closing a window is the toolkit's business; SDL_QUIT then only comes from a signal.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (!std::getenv("DISPLAY")) {
            error = "cannot open the display (DISPLAY is not set)";
            return false;
        }
        // Always SDL's X11 driver, whatever SDL_VIDEODRIVER says: its other
        // drivers either show nothing or cannot show a software surface.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        quit_signals::take_over();
        install_x_error_handlers();
        if (!start_sdl_without_text_input()) {
            error = std::string("cannot open the display: ") + SDL_GetError();
            quit_signals::give_back();
            return false;
        }
        install_x_error_handlers();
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
        if (m_hand)
            SDL_FreeCursor(std::exchange(m_hand, nullptr));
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
        std::optional<std::string> dpi = x_resource("Xft.dpi");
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
        if (m_vanished.erase(handle))
            m_abandoned = true;
        else
            SDL_DestroyWindow(found->second);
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
        SDL_GetWindowPosition(found->second, &position.x, &position.y);
        return position;
    }

    Size screen_size() override
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return {};
        return {mode.w, mode.h};
    }

    WindowHandle create_window(const WindowOptions& options) override
    {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!options.show_in_taskbar)
            flags |= SDL_WINDOW_SKIP_TASKBAR;
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), options.client_position.x, options.client_position.y,
                                              options.client_size.width, options.client_size.height, flags);
        if (!window)
            return 0;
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
        m_windows[handle] = window;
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
            set_window_icons(window, all_window_icons());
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
                m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
            SDL_SetCursor(m_arrow);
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
    SDL_Window* sdl_window(WindowHandle handle) const
    {
        auto found = m_windows.find(handle);
        VERIFY(found != m_windows.end(), "no open window has this handle");
        return found->second;
    }

    WindowHandle handle_of(Uint32 window_id) const
    {
        for (const auto& [handle, window] : m_windows) {
            if (SDL_GetWindowID(window) == window_id)
                return handle;
        }
        return 0;
    }

    // The hand of the display scale, or the system's when there is none.
    SDL_Cursor* hand_cursor()
    {
        if (m_hand)
            return m_hand;
        CursorPicture picture = hand_cursor_for_scale(m_pictures, m_scale);
        if (picture.picture) {
            CairoSurface hand = decode_png(picture.picture);
            SdlSurface hand_copy = hand ? sdl_copy(hand.get()) : nullptr;
            if (hand_copy)
                m_hand = SDL_CreateColorCursor(hand_copy.get(), picture.hot_spot.x, picture.hot_spot.y);
            else
                std::fprintf(stderr, "%s: cannot decode the hand cursor for display scale %d; the system's hand shows\n",
                             program_invocation_short_name, m_scale);
        }
        if (!m_hand)
            m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        return m_hand;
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
            std::fprintf(stderr, "%s: cannot decode the program icon; the window has none\n", program_invocation_short_name);
            return nullptr;
        }
        return sdl_copy(decoded.get());
    }

    std::vector<CairoSurface> all_window_icons() const
    {
        std::vector<CairoSurface> icons;
        for (ByteString png : m_pictures.icons) {
            if (CairoSurface icon = decode_png(png))
                icons.push_back(std::move(icon));
        }
        return icons;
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
            std::fprintf(stderr, "%s: window 0x%lx was destroyed by another client; closing it\n",
                         program_invocation_short_name, x_window);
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
        if (m_hand)
            SDL_FreeCursor(m_hand);
        if (m_arrow)
            SDL_FreeCursor(m_arrow);
        m_hand = m_arrow = nullptr;
        quit_signals::set_event_queue_open(false);
        // SDL_Quit would destroy an abandoned window and wait for it forever;
        // the process is ending, and the system takes back what SDL holds.
        if (!m_abandoned)
            SDL_Quit();
        quit_signals::give_back();
    }

    bool m_open = false;
    PlatformPictures m_pictures;
    int m_scale = 1;
    std::set<WindowHandle> m_icons_to_follow; // windows given one icon size until their first frame
    SDL_Cursor* m_arrow = nullptr;
    SDL_Cursor* m_hand = nullptr;
    Cursor m_cursor = Cursor::arrow;
    std::map<WindowHandle, SDL_Window*> m_windows;
    std::map<WindowHandle, unsigned long> m_x_windows; // 0 on other video drivers
    std::set<WindowHandle> m_vanished;                 // destroyed by another client
    bool m_abandoned = false;                          // SDL still holds a vanished window
    WindowHandle m_next_handle = 1;
};

} // namespace

std::unique_ptr<Platform> make_x11_platform() { return std::make_unique<SdlPlatform>(); }

} // namespace toolkit
