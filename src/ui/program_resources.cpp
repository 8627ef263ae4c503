/*
 * Assembles what the toolkit receives at start-up: the main window design, icon and cursor
 * pictures, the painter, the window class and the high-density renditions of pictures.
 */
#include "ui/program_resources.h"

#include "ui/main_window_design.h"
#include "ui/painter.h"
#include "ui/pictures.h"

#include "symbols/pictures.h"

namespace ui {

toolkit::ProgramResources program_resources()
{
    // Static, so the pointer stored in resources stays valid after this function returns.
    static Painter painter; // serves the whole process

    toolkit::ProgramResources resources;
    resources.designs = {&main_window_design()};
    resources.pictures.icons = {icon_32_picture, icon_48_picture, icon_64_picture, icon_96_picture,
                                icon_256_picture};
    resources.pictures.hand_cursors = {hand_cursor_picture, hand_cursor_picture_2x, hand_cursor_picture_3x};
    resources.pictures.hand_hot_spot = kHandHotSpot;
    resources.painter = &painter;
    resources.window_class = {"xinglan", "Xinglan", XINGLAN_APP_ID};
    resources.renditions = {{ball_picture, {ball_picture_2x, ball_picture_3x}},
                            {banner_picture, {banner_picture_2x, banner_picture_3x}}};
    // The built-in symbol renditions are appended after those of the ball and banner.
    for (const toolkit::PictureRenditions& symbol : symbols::built_in_symbol_renditions())
        resources.renditions.push_back(symbol);
    return resources;
}

} // namespace ui
