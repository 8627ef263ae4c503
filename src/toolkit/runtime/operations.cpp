/*
 * Carries out the program's operations on its windows and controls, each against the shared
 * runtime() state. Windows are found by design id and controls by id or tag; a missing window or
 * control goes to fatal_error. A picture operation on a control that is not a picture box raises
 * runtime error 5. After a visibility or picture change, the control's area is invalidated and its
 * animation rescheduled so the next repaint shows it. Message boxes and launching processes are
 * passed on to the message box and the installed platform.
 */
#include "toolkit/runtime/operations.h"

#include "toolkit/runtime/animation.h"
#include "toolkit/runtime/command_line.h"
#include "toolkit/runtime/fatal_error.h"
#include "toolkit/runtime/message_box.h"
#include "toolkit/runtime/runtime.h"
#include "toolkit/runtime/tag_value.h"

#include <string>
#include <vector>

namespace toolkit {

namespace {

Window& window_of(std::int32_t window_id)
{
    Window* window = find_window(window_id);
    if (!window)
        fatal_error("指定的窗口不存在");
    return *window;
}

struct Located {
    Window& window;
    Control& control;
};

// The GUI thread is checked before any window is looked up, so every operation built on this one
// is checked as well.
Located locate(const ControlRef& ref)
{
    require_gui_thread();
    Window& window = window_of(ref.window_id);
    Control* control = window.find(ref.control_id);
    if (!control)
        fatal_error("指定的组件不存在");
    return {window, *control};
}

// The window is handed back through the out-parameter so the caller can invalidate the box in it.
Control& picture_box(const ControlRef& ref, Window*& window)
{
    Located located = locate(ref);
    if (located.control.kind() != ControlKind::picture_box)
        raise_runtime_error(5);
    window = &located.window;
    return located.control;
}

} // namespace

ControlRef find_control_by_tag(std::int32_t window_id, int tag)
{
    require_gui_thread();
    Window& window = window_of(window_id);
    // The window's own tag is tried before any control's, so when a window and a control share a
    // tag the window wins, with control id 0.
    if (tag_value(window.design().tag) == tag)
        return {window_id, 0, ControlKind::window};
    for (const Control& control : window.controls()) {
        if (control.tag == tag)
            return {window_id, control.design.id, control.kind()};
    }
    fatal_error("未找到指定标记的组件");
}

ControlRef control(std::int32_t window_id, std::int32_t control_id)
{
    Located located = locate({window_id, control_id, ControlKind::window});
    return {window_id, control_id, located.control.kind()};
}

void set_visible(const ControlRef& ref, bool visible)
{
    Located located = locate(ref);
    Control& control = located.control;
    // Setting the same visibility again returns here, with no repaint and no hover refresh.
    if (control.visible == visible)
        return;
    control.visible = visible;
    located.window.invalidate(control);
    if (!visible)
        located.window.input().forget(control);
    schedule_animation(control);
    // Hover is refreshed last, after the visibility flag has changed, so a pointer resting over a
    // control that has just been shown or hidden is judged against its new state.
    located.window.input().refresh_hover();
}

void set_picture(const ControlRef& ref, ByteString bytes)
{
    Window* window = nullptr;
    Control& box = picture_box(ref, window);
    std::span<const std::uint8_t> data = byte_string_bytes(bytes);
    DisplayPictures& pictures = runtime().pictures;
    // Built-in bytes last as long as the process and are only referred to; any other bytes are
    // copied, because the program may free its byte string.
    if (std::optional<std::span<const std::uint8_t>> lasting = pictures.built_in_bytes(data))
        box.picture_bytes.refer_to_lasting(*lasting);
    else
        box.picture_bytes.copy(data);
    // Empty bytes skip decoding; bytes that fail to decode are cleared next, so get_picture then
    // returns null rather than bytes the box cannot show.
    box.picture = box.picture_bytes.empty() ? std::nullopt : pictures.decode(box.picture_bytes.view());
    if (!box.picture)
        box.picture_bytes.clear();
    // An animated picture starts again from its first frame.
    box.frame_index = 0;
    schedule_animation(box);
    window->invalidate(box);
}

std::uint8_t* get_picture(const ControlRef& ref)
{
    Window* window = nullptr;
    Control& box = picture_box(ref, window);
    if (box.picture_bytes.empty())
        return nullptr;
    return make_byte_string(box.picture_bytes.view());
}

int message_box(std::string_view text, int style, std::string_view caption)
{
    require_gui_thread();
    return show_message_box(text, caption, style, MessageBoxIcon::none);
}

// The program never waits for a launched process to end, and every process
// is shown normally: wait and show only keep the operation's shape.
bool run_command(std::string_view command_line, bool /*wait*/, bool /*show*/)
{
    require_gui_thread();
    // The user is leaving (a logout, a shutdown): nothing they did not ask
    // for opens in their way, such as the site after a farewell the quit
    // request took away.
    if (runtime().quit_pending)
        return false;
    // For example, the line a "b c" d splits into three words: a, b c and d.
    std::vector<std::string> words = split_command_line(command_line);
    if (words.empty())
        return false;
    // The system's file explorer, given a web address, opens it.
    if (words.front() == "explorer" || words.front() == "explorer.exe")
        words.front() = kSystemOpener;
    return runtime().platform->launch(words);
}

std::uint32_t uptime_ms() { return runtime().platform->uptime_ms(); }

} // namespace toolkit
