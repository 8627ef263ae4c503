#include "toolkit/platform/x11/sdl_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace toolkit {

namespace {

// Environment variables set for a scope and put back as they were after it.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->value)
                setenv(it->name, it->value->c_str(), 1);
            else
                unsetenv(it->name);
        }
    }

    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value, 1);
    }
    void set_if_unset(const char* name, const char* value)
    {
        if (!std::getenv(name))
            set(name, value);
    }

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> m_saved;
};

std::string to_hex(unsigned long value)
{
    char text[2 * sizeof value + 1];
    std::snprintf(text, sizeof text, "%lx", value);
    return text;
}

} // namespace

bool start_sdl_without_text_input(std::optional<unsigned long> visual)
{
    // Set anew each time: SDL_Quit forgets them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing a window is the toolkit's business; SDL_QUIT then only comes from a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Always SDL's X11 driver, whatever SDL_VIDEODRIVER says: its other
    // drivers either show nothing or cannot show a software surface.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);

    ScopedEnvironment environment;
    if (visual)
        environment.set("SDL_VIDEO_X11_VISUALID", ("0x" + to_hex(*visual)).c_str());
    // libX11's own input method, with no compose sequences to read: no server
    // is asked, and no Compose table (the user's or the locale's) is parsed.
    environment.set("XMODIFIERS", "@im=none");
    environment.set("XCOMPOSEFILE", "/dev/null");
    // SDL switches to the user's locale while it opens that input method,
    // which makes libX11 read its locale tables for it; the program draws its
    // texts with Pango, whatever the locale, and keeps the "C" locale itself.
    environment.set("LC_ALL", "C");
    // No input method over D-Bus: SDL tries IBus unless Fcitx is asked for,
    // and an address that is no transport libdbus knows fails at once.
    environment.set("SDL_IM_MODULE", "none");
    environment.set("IBUS_ADDRESS", "disabled:");
    // Where there is no session bus, none is started for us.
    environment.set_if_unset("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
}

} // namespace toolkit
