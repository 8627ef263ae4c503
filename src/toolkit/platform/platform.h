#pragma once

// The platform layer: the one seam between the toolkit and the system that
// shows its windows, and the launching of other programs. It links base; its
// implementations each have a folder and a library of their own: x11/
// (real windows on an X display) and headless/ (the same pixels composed in memory for tests,
// with injected input, a fake clock and records of launches and message
// boxes).
//
// This header is the platform interface. Everything the platform sees is in
// device pixels: window sizes and places, event positions and the composed
// frames. At display scale N a design pixel is N x N device pixels; the
// toolkit does that arithmetic, the platform only shows its own pictures (the
// hand cursor, the window icon) at the scale it is told.

#include "toolkit/base/byte_string.h"
#include "toolkit/base/cairo_handles.h"
#include "toolkit/base/design.h"
#include "toolkit/base/geometry.h"

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace toolkit {

using WindowHandle = int; // 0 is no window

// The exit status when the connection to the display breaks under the running
// program (EX_UNAVAILABLE of sysexits.h: the display service went away).
// Distinct from 0 (closed or farewell) and 255 (fatal error).
inline constexpr int kDisplayLostStatus = 69;

enum class Key { escape, enter, space, tab, other };

struct PlatformEvent {
    enum class Type {
        mouse_moved,
        mouse_left,      // the pointer left the window
        button_pressed,  // left button only
        button_released,
        key_pressed,
        key_released,
        close_requested, // close button or system menu
        activated,       // the window got the keyboard focus
        vanished,        // the window was destroyed by someone else: it is gone
        exposed,         // the window's contents were lost and must be presented again
        quit_requested,  // the process was asked to end (a signal): close everything
        scale_changed,   // the desktop now asks for display scale `scale` (the window moved to another output)
        end_of_input,    // headless only: the injected input has run out
    };
    Type type = Type::mouse_moved;
    WindowHandle window = 0;
    Point position;
    Key key = Key::other;
    int scale = 1; // scale_changed only
};

// The names the desktop groups a program's windows by and finds their desktop
// entry with: X11's WM_CLASS (the instance and the class name) and Wayland's
// app_id (the desktop entry's id). Empty names leave the platform's own.
struct WindowClass {
    std::string instance;
    std::string class_name;
    std::string app_id;
    friend bool operator==(const WindowClass&, const WindowClass&) = default;
};

struct WindowOptions {
    std::string title;
    WindowClass window_class;
    Size client_size;
    Point client_position;
    WindowHandle modal_for = 0; // a message box names the window it blocks
    bool show_in_taskbar = true;
};

// Pictures the platform needs for itself, PNG bytes in byte-string form.
struct PlatformPictures {
    std::vector<ByteString> icons; // the program icon at its sizes, smallest first
    // The hand cursor drawn for display scale 1, 2, 3 ... in that order; the
    // rendition for scale N is N times as large, its hot spot N times as far in.
    std::vector<ByteString> hand_cursors;
    Point hand_hot_spot; // at scale 1
};

struct CursorPicture {
    ByteString picture = nullptr;
    Point hot_spot;
};

// The hand cursor to show at a display scale: its rendition for that scale, or
// the largest one below it where the pictures stop short.
CursorPicture hand_cursor_for_scale(const PlatformPictures& pictures, int scale);

// Where the client area lies inside a window's outer frame: the classic
// 3-pixel border on every side, and a 22-pixel title bar under the top one.
struct FrameExtents {
    int left = 3;
    int top = 3 + 22;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Connects to the display. Returns false and says why when there is none.
    virtual bool open(const PlatformPictures& pictures, std::string& error) = 0;
    virtual void close() = 0;

    // The primary monitor: where it lies on the screen and how large it is;
    // windows open centred on it. On a desktop of several monitors it need
    // not start at the screen's left top corner. Empty where unknown.
    virtual Rect primary_monitor() = 0;
    // The part of the primary monitor that windows may cover (without panels
    // and docks), in the same screen coordinates.
    virtual Rect work_area() { return primary_monitor(); }
    // The frame around a client area; the classic one where unknown.
    virtual FrameExtents frame_extents() { return {}; }

    // The display scale the desktop asks its programs to draw at (1, 2, 3 ...);
    // nothing when it does not say.
    virtual std::optional<int> desktop_scale() { return std::nullopt; }
    // Chosen after open, before any window, and again after a scale_changed
    // event unless the user fixed the scale: from then on every frame presented
    // is `scale` times the window's size at scale 1, and the platform's own
    // pictures (the hand cursor) follow it.
    virtual void set_display_scale(int /*scale*/) {}

    // Where a window's client area lies on the screen now (the user may have
    // moved it); nothing when the platform cannot tell.
    virtual std::optional<Point> client_position(WindowHandle /*window*/) { return std::nullopt; }

    // Windows are created hidden and not resizable; 0 when one cannot be made.
    virtual WindowHandle create_window(const WindowOptions& options) = 0;
    virtual void show_window(WindowHandle window, bool activate) = 0;
    virtual void destroy_window(WindowHandle window) = 0;
    // The pixels the platform shows a window from, as an ARGB32 image of the
    // window's size in device pixels that its frame may be composed in
    // directly; none where the platform keeps no such pixels, or not in that
    // layout (the frame is then composed in memory of its own and copied by
    // present). The image stays valid until the window is destroyed, and the
    // caller lets go of it before that.
    virtual CairoSurface window_buffer(WindowHandle /*window*/, Size /*device_size*/) { return {}; }
    // Puts the changed rectangles of a composed ARGB32 frame on the screen;
    // a frame composed in the window's buffer is only shown.
    virtual void present(WindowHandle window, cairo_surface_t* frame, std::span<const Rect> changed) = 0;
    virtual void set_cursor(Cursor cursor) = 0;

    // Waits until the next event or until timeout_ms have passed (-1: no
    // deadline). Returns nothing on timeout.
    virtual std::optional<PlatformEvent> wait_event(int timeout_ms) = 0;
    // A monotonic clock for animation deadlines.
    virtual std::uint64_t now_ms() = 0;
    // Milliseconds since the system started, truncated to 32 bits.
    virtual std::uint32_t uptime_ms() = 0;

    // Starts a program with these words as its arguments, without a shell.
    // False when it cannot be started.
    virtual bool launch(const std::vector<std::string>& argv) = 0;

    // Told of every message box the toolkit shows (the headless platform records them).
    virtual void message_box_opened(std::string_view /*caption*/, std::string_view /*text*/, int /*style*/) {}
};

} // namespace toolkit
