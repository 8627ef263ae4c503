/*
 * Turns platform events into hover, press, focus and click changes on one window's controls.
 * update_hover tracks the control under the pointer, the cursor, and whether the held button still
 * shows pressed. Mouse press and release pair through m_pressed_button, while the space bar pairs
 * with the focused button through m_space_held. Every state change invalidates the affected
 * control so that the window repaints it. Handlers may destroy the window, so press checks that
 * the window still exists before going on.
 */
#include "toolkit/runtime/window_input.h"

#include "toolkit/runtime/command_line.h"
#include "toolkit/runtime/runtime.h"
#include "toolkit/runtime/window.h"

#include <string>
#include <utility>

namespace toolkit {

namespace {

constexpr int kLeftButtonKeyState = 1;

void click(Control& button)
{
    if (button.design.on_clicked)
        button.design.on_clicked();
}

} // namespace

void WindowInput::handle(const PlatformEvent& event)
{
    switch (event.type) {
    case PlatformEvent::Type::mouse_moved:
        update_hover(event.position, true);
        break;
    case PlatformEvent::Type::mouse_left:
        update_hover(event.position, false);
        break;
    case PlatformEvent::Type::button_pressed:
        // A press first updates hover, so the control under the pointer and the held-button state
        // match the press position.
        update_hover(event.position, true);
        press(event.position);
        break;
    case PlatformEvent::Type::button_released:
        release(event.position);
        break;
    case PlatformEvent::Type::key_pressed:
        key_pressed(event.key);
        break;
    case PlatformEvent::Type::key_released:
        key_released(event.key);
        break;
    default:
        break;
    }
}

void WindowInput::forget(Control& control)
{
    // Every reference the input holds to the control is cleared, so none points at a hidden
    // control afterwards.
    if (m_focused == &control)
        set_focus(nullptr);
    if (m_pressed_button == &control)
        m_pressed_button = nullptr;
    control.pressed = false;
    if (m_hovered == &control) {
        m_hovered = nullptr;
        control.hovered = false;
    }
}

void WindowInput::refresh_hover()
{
    // While runtime().open_box is set, the hover is left as it is.
    if (m_pointer_inside && !runtime().open_box)
        update_hover(m_pointer, true);
}

void WindowInput::update_hover(Point point, bool inside)
{
    m_pointer = point;
    m_pointer_inside = inside;
    Control* under = inside ? m_window.control_at(point) : nullptr;
    if (under != m_hovered) {
        // Both the old and the new control are updated; only hyperlink boxes track hover and are
        // redrawn for it.
        for (Control* control : {m_hovered, under}) {
            if (control && control->kind() == ControlKind::hyperlink_box) {
                control->hovered = control == under;
                m_window.invalidate(*control);
            }
        }
        m_hovered = under;
    }
    // Disabled controls and empty space show the arrow cursor.
    runtime().platform->set_cursor(under && under->design.enabled ? under->design.cursor : Cursor::arrow);

    // A held button shows pressed only while the pointer is over it: dragging off lifts it, and
    // dragging back presses it again, without a click.
    if (Control* button = m_pressed_button)
        set_pressed(*button, inside && button->rect().contains(point));
}

void WindowInput::set_pressed(Control& button, bool pressed)
{
    if (button.pressed == pressed)
        return;
    button.pressed = pressed;
    m_window.invalidate(button);
}

void WindowInput::set_focus(Control* control)
{
    if (m_focused == control)
        return;
    if (m_focused)
        m_window.invalidate(*m_focused);
    m_focused = control;
    // Moving the focus cancels a space-bar hold, so a later release of space clicks nothing.
    m_space_held = false;
    if (control)
        m_window.invalidate(*control);
}

void WindowInput::focus_next_tab_stop()
{
    auto& controls = m_window.controls();
    std::size_t start = 0;
    if (m_focused)
        start = static_cast<std::size_t>(m_focused - controls.data()) + 1;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Control& candidate = controls[(start + i) % controls.size()];
        if (candidate.design.tab_stop && candidate.takes_input()) {
            set_focus(&candidate);
            return;
        }
    }
}

void WindowInput::press(Point point)
{
    Control* target = m_window.control_at(point);
    if (!target || !target->design.enabled)
        return;
    // x and y are relative to the control's top left corner, and the handler receives them that
    // way.
    int x = point.x - target->rect().x;
    int y = point.y - target->rect().y;
    switch (target->kind()) {
    case ControlKind::picture_box:
    case ControlKind::hyperlink_box: {
        // The handle is kept before the handler runs, so the window can be looked up again in case
        // the handler closed it.
        WindowHandle handle = m_window.handle();
        if (target->design.on_left_pressed)
            target->design.on_left_pressed(x, y, kLeftButtonKeyState);
        // The program's handlers answer nothing, so the box's own handling
        // goes on, if the handler left the window and the box in place.
        if (target->kind() == ControlKind::hyperlink_box && find_window_by_handle(handle) && target->visible)
            open_link(*target);
        break;
    }
    case ControlKind::button:
        if (target->design.tab_stop)
            set_focus(target);
        // The button is remembered as held, so the release and later pointer moves know which
        // button they concern.
        m_pressed_button = target;
        set_pressed(*target, true);
        break;
    default:
        break;
    }
}

void WindowInput::release(Point point)
{
    // The held button is cleared whatever follows, so a second release does nothing.
    Control* button = std::exchange(m_pressed_button, nullptr);
    if (!button)
        return;
    // pressed is false when the pointer was dragged off, so releasing elsewhere gives no click.
    bool over = button->pressed && button->rect().contains(point);
    set_pressed(*button, false);
    if (over && button->takes_input())
        click(*button);
}

void WindowInput::key_pressed(Key key)
{
    switch (key) {
    case Key::escape:
        if (m_window.design().escape_closes)
            destroy_window(m_window);
        break;
    case Key::tab:
        focus_next_tab_stop();
        break;
    case Key::space:
        // Space only holds down a focused push button that takes input.
        if (m_focused && m_focused->kind() == ControlKind::button && m_focused->takes_input()) {
            m_space_held = true;
            set_pressed(*m_focused, true);
        }
        break;
    default:
        break;
    }
}

void WindowInput::key_released(Key key)
{
    // Only a space release that matches a press holding the button counts.
    if (key != Key::space || !m_space_held)
        return;
    m_space_held = false;
    Control* button = m_focused;
    if (!button || button->kind() != ControlKind::button)
        return;
    set_pressed(*button, false);
    if (button->takes_input())
        click(*button);
}

void WindowInput::open_link(Control& link)
{
    const auto& style = std::get<HyperlinkStyle>(link.design.style);
    std::string address = style.link_kind == LinkKind::mail ? "mailto:" + style.mail_address : style.web_address;
    // visited is set only when there is an address and launching it succeeded; a failed launch
    // clears it.
    link.visited = !address.empty() && runtime().platform->launch({std::string(kSystemOpener), address});
    m_window.invalidate(link);
}

} // namespace toolkit
