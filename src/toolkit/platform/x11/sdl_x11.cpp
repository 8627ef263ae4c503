#include "toolkit/platform/x11/sdl_x11.h"

#include "toolkit/platform/x11/window_icon_property.h"
#include "toolkit/platform/x11/xlib.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace toolkit {

namespace {

// Words of the _MOTIF_WM_HINTS property.
constexpr long kMotifFunctionsAndDecorations = 1 | 2;
constexpr long kMotifFunctionMove = 1 << 2;
constexpr long kMotifFunctionClose = 1 << 5;
constexpr long kMotifDecorBorder = 1 << 1;
constexpr long kMotifDecorTitle = 1 << 3;
constexpr long kMotifDecorMenu = 1 << 4;

// The 18 words of WM_NORMAL_HINTS: the position is the client area's own
// (static gravity: the frame goes around it) and the size is fixed.
std::array<long, 18> fixed_size_hints(Point client_position, Size client_size)
{
    std::array<long, 18> hints{};
    hints[0] = USPosition | PMinSize | PMaxSize | PWinGravity;
    hints[1] = client_position.x;
    hints[2] = client_position.y;
    hints[5] = hints[7] = client_size.width;
    hints[6] = hints[8] = client_size.height;
    hints[17] = StaticGravity;
    return hints;
}

// The X window SDL made for a window; nothing on other video drivers.
std::optional<std::pair<Display*, ::Window>> x_window_of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return std::pair{info.info.x11.display, info.info.x11.window};
}

} // namespace

unsigned long x_window_id(SDL_Window* window)
{
    auto x = x_window_of(window);
    return x ? x->second : 0;
}

unsigned long destroyed_x_window(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return 0;
    const XEvent& x_event = event.syswm.msg->msg.x11.event;
    return x_event.type == DestroyNotify ? x_event.xdestroywindow.window : 0;
}

void set_window_manager_hints(SDL_Window* window, SDL_Window* owner, const WindowOptions& options)
{
    auto x = x_window_of(window);
    const Xlib* xlib = toolkit::xlib();
    if (!x || !xlib)
        return;
    auto [display, x_window] = *x;
    auto atom = [&](const char* name) { return xlib->intern_atom(display, name, False); };
    auto replace = [&](Atom property, Atom type, int format, const void* data, std::size_t count) {
        xlib->change_property(display, x_window, property, type, format, PropModeReplace,
                              static_cast<const unsigned char*>(data), static_cast<int>(count));
    };

    long motif[5] = {kMotifFunctionsAndDecorations, kMotifFunctionMove | kMotifFunctionClose,
                     kMotifDecorBorder | kMotifDecorTitle | kMotifDecorMenu, 0, 0};
    replace(atom("_MOTIF_WM_HINTS"), atom("_MOTIF_WM_HINTS"), 32, motif, std::size(motif));

    if (auto owner_x = x_window_of(owner)) {
        // A modal dialog of its owner: the window manager keeps it above the
        // owner and, where it can, gives it the focus the owner is offered.
        long transient_for = static_cast<long>(owner_x->second);
        replace(XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, &transient_for, 1);
        long type = static_cast<long>(atom("_NET_WM_WINDOW_TYPE_DIALOG"));
        replace(atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, &type, 1);
    } else {
        // SDL marks a window transient for the root when the server had no Motif
        // hints atom yet; with the hints set that would only make it look like a dialog.
        xlib->delete_property(display, x_window, XA_WM_TRANSIENT_FOR);
    }
    // The initial state, read by the window manager when the window is first
    // mapped; it replaces the one SDL set from the window's flags.
    std::vector<long> state;
    if (owner)
        state.push_back(static_cast<long>(atom("_NET_WM_STATE_MODAL")));
    if (!options.show_in_taskbar) {
        state.push_back(static_cast<long>(atom("_NET_WM_STATE_SKIP_TASKBAR")));
        state.push_back(static_cast<long>(atom("_NET_WM_STATE_SKIP_PAGER")));
    }
    replace(atom("_NET_WM_STATE"), XA_ATOM, 32, state.data(), state.size());

    std::array<long, 18> size_hints = fixed_size_hints(options.client_position, options.client_size);
    replace(XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, size_hints.data(), size_hints.size());

    if (!options.window_class.instance.empty() || !options.window_class.class_name.empty()) {
        // Both names, each ending in a null byte.
        std::string names = options.window_class.instance + '\0' + options.window_class.class_name + '\0';
        replace(XA_WM_CLASS, XA_STRING, 8, names.data(), names.size());
    }
    // SDL stores the old-style name as UTF-8 bytes labelled Latin-1, which
    // garbles a Chinese title; labelled UTF-8 it is read right (xdotool too).
    replace(XA_WM_NAME, atom("UTF8_STRING"), 8, options.title.data(), options.title.size());
    xlib->flush(display);
}

void set_window_icons(SDL_Window* window, const std::vector<ByteString>& pictures)
{
    if (auto x = x_window_of(window))
        write_window_icons(x->first, x->second, pictures);
}

} // namespace toolkit
