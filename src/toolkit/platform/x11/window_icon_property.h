#pragma once

// _NET_WM_ICON, the window's icon at every size for the window manager to
// choose from: for each size its width, its height and its straight ARGB
// pixels row by row, each in a long as Xlib takes format-32 properties.
//
// The whole set is large (the 256-pixel size alone is 64 Ki words, half a
// megabyte of longs) and is written just after the first frame, when the
// program is at its largest. So the sizes are decoded one at a time and their
// words sent a piece at a time, appended to a staging property of the window.
// Once complete, the set is swapped into _NET_WM_ICON by rotating the two
// properties, which the server does in one request: a window manager reading
// the icon on its PropertyNotify finds the old set or the new one, never a
// part. The staging property, then holding the old set, is deleted.

#include "toolkit/base/byte_string.h"

#include <X11/Xlib.h>

#include <vector>

namespace toolkit {

// Sets the window's icon to the sizes among the PNG pictures that decode, in
// their order; when none does, the window's icon stays as it is.
void write_window_icons(Display* display, ::Window window, const std::vector<ByteString>& pictures);

} // namespace toolkit
