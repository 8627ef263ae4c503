#include "toolkit/platform/x11/sdl_start.h"

#include <SDL.h>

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

} // namespace

bool start_sdl_without_text_input()
{
    ScopedEnvironment environment;
    // libX11's own input method, with no compose sequences to read: no server
    // is asked, and no Compose table (the user's or the locale's) is parsed.
    environment.set("XMODIFIERS", "@im=none");
    environment.set("XCOMPOSEFILE", "/dev/null");
    // No input method over D-Bus: SDL tries IBus unless Fcitx is asked for,
    // and an address that is no transport libdbus knows fails at once.
    environment.set("SDL_IM_MODULE", "none");
    environment.set("IBUS_ADDRESS", "disabled:");
    // Where there is no session bus, none is started for us.
    environment.set_if_unset("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
}

} // namespace toolkit
