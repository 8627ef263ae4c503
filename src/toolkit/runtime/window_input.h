#pragma once

// Input for one of the program's windows. A press reaches the topmost
// visible control under the pointer; a disabled control takes the press and
// does nothing with it. Picture boxes and hyperlink boxes report a left press
// at once; a push button reports its click when the press is released over it
// (or when the space bar is released while it has the focus). The pointer's
// control, the held button and the focus are the window's own state, changed
// only here.

#include "toolkit/base/geometry.h"
#include "toolkit/platform/platform.h"

namespace toolkit {

class Window;
struct Control;

class WindowInput {
public:
    explicit WindowInput(Window& window) : m_window(window) {}
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // The pointer, the left button and the keys. The program's handlers run
    // from here and may close the window, and this object with it.
    void handle(const PlatformEvent& event);

    // Hiding a control drops the focus, press and hover it held.
    void forget(Control& control);
    // Looks up the control under the pointer and its cursor again, where the
    // pointer still lies (after controls were shown or hidden).
    void refresh_hover();

    const Control* focused() const { return m_focused; }

private:
    void update_hover(Point point, bool inside);
    void set_pressed(Control& button, bool pressed);
    void set_focus(Control* control);
    void focus_next_tab_stop();
    void press(Point point);
    void release(Point point);
    void key_pressed(Key key);
    void key_released(Key key);
    void open_link(Control& link);

    Window& m_window;
    Control* m_hovered = nullptr;
    Control* m_pressed_button = nullptr; // held down by the mouse
    Control* m_focused = nullptr;
    bool m_space_held = false; // the space bar holds the focused button down
    Point m_pointer;
    bool m_pointer_inside = false;
};

} // namespace toolkit
