#pragma once

// The toolkit's own message box: a second window over the program's window,
// a modal dialog of it, with its own modal loop. While it is open the program's windows take no
// input but go on repainting and animating. OK, Enter, Space, Esc and the
// close button dismiss it. Laid out in design pixels like a window, it is
// composed at the display scale. Internal to the runtime: the program calls
// message_box (operations.h), fatal_error shows its error box.

#include "toolkit/look/system_look.h"

#include <string_view>

namespace toolkit {

// Shows the box and returns when it is dismissed (1, for OK). A box that
// cannot be shown returns 1 at once.
int show_message_box(std::string_view text, std::string_view caption, int style, MessageBoxIcon icon);

} // namespace toolkit
