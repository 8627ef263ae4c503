#pragma once

// Where the text of a label or the hyperlink box goes in its inner area.

#include "toolkit/base/design.h"

namespace ui {

// Where a block of `used` pixels starts in `available` pixels; centring
// rounds toward zero, and a block wider than the room overhangs both sides.
int aligned_offset(int available, int used, toolkit::HorizontalAlign align);
int aligned_offset(int available, int used, toolkit::VerticalAlign align);

} // namespace ui
