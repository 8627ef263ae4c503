/*
 * Builds the text of fatal errors and ends the process with status 255 after reporting it.
 * fatal_error writes the text to standard error and may show it in a box on the GUI thread; it
 * then shuts the toolkit down without calling the registered clean-up. fatal_no_display does the
 * same without a box. raise_runtime_error first looks up the message for a code.
 */
#include "toolkit/runtime/fatal_error.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/runtime/message_box.h"
#include "toolkit/runtime/runtime.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace toolkit {

std::string fatal_error_text(std::string_view message, int code)
{
    std::string text = "运行时出错!\r\n\r\n";
    // Code 0 leaves out the code line, so fatal_error(message) shows only the heading and the
    // message.
    if (code != 0)
        text += "错误代码：" + std::to_string(code) + "\r\n\r\n";
    if (!message.empty())
        text += "错误信息：" + std::string(message) + "\r\n";
    return text;
}

std::string_view runtime_error_message(int code)
{
    switch (code) {
    case 1:
        return "数组成员引用下标超出定义范围";
    case 4:
        return "数组成员引用下标必须大于等于1";
    case 5:
        return "数据或数组类型不匹配";
    default:
        // An unknown code gets an empty message, so only the heading and the code line remain.
        return "";
    }
}

void fatal_error(std::string_view message, int code)
{
    Runtime& rt = runtime();
    std::string text = fatal_error_text(message, code);

    std::string console;
    // Dropping '\r' turns the box's "\r\n" line ends into plain newlines for the console.
    for (char c : text) {
        if (c != '\r')
            console += c;
    }
    diagnose("fatal error, ending with status 255:", console);

    // The registered clean-up is dropped here without being called.
    rt.cleanup = nullptr;
    // A failure while the box itself is up, or while the process is already
    // ending, must not show another box.
    bool show_box = rt.platform_open && !rt.ending && std::this_thread::get_id() == rt.gui_thread;
    // This is set before the box opens, so a fatal error raised while the box is up sees ending
    // and shows no second box.
    rt.ending = true;
    if (show_box)
        show_message_box(text, "错误", 0x10, MessageBoxIcon::stop);
    shut_down_toolkit();
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors; the flush above is what gets buffered
    // output written out.
    std::_Exit(255);
}

void fatal_no_display(std::string_view reasons)
{
    diagnose(reasons);
    runtime().cleanup = nullptr;
    shut_down_toolkit();
    std::fflush(nullptr);
    std::_Exit(255);
}

void raise_runtime_error(int code) { fatal_error(runtime_error_message(code), code); }

} // namespace toolkit
