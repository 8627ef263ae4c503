#pragma once

// A cursor of the desktop's cursor theme (the arrow), read from its Xcursor file
// alone. Loading a whole theme (wl_cursor_theme_load reads every cursor of
// it, each at the size asked) costs ten times the program's own start and
// megabytes of shared memory for the one picture we show; the theme's other
// cursors are never needed.
//
// Themes are folders named after them in the icon folders (XCURSOR_PATH, or
// the usual ones), with the cursors in cursors/ and the themes they inherit
// from named in index.theme.

#include "toolkit/base/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toolkit::wayland {

struct CursorImage {
    Size size;
    Point hot_spot;
    std::vector<std::uint32_t> pixels; // premultiplied ARGB, row after row
};

// The picture of cursor `name` in `theme` (or a theme it inherits from) whose
// size is nearest to `size`; the first frame of an animated one. Nothing when
// no file of the theme has it.
std::optional<CursorImage> load_theme_cursor(const std::vector<std::string>& icon_folders, const std::string& theme,
                                             const std::string& name, int size);

// The folders cursor themes are looked for in, from XCURSOR_PATH, else the usual ones.
std::vector<std::string> cursor_theme_folders();

// The Xcursor file's pictures of the size nearest to `size`; its first. Nothing for a broken file.
std::optional<CursorImage> read_xcursor(const std::vector<std::uint8_t>& file, int size);

} // namespace toolkit::wayland
