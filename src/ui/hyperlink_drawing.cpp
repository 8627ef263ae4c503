/*
 * Draws the hyperlink box. It fills the background, then shows its text on a single line centred
 * in the inner area, coloured by link_color from the hover and visited state.
 */
#include "ui/hyperlink_drawing.h"

#include "toolkit/look/text.h"
#include "ui/alignment.h"
#include "ui/background_fill.h"

namespace ui {

toolkit::Color link_color(const toolkit::HyperlinkStyle& style, toolkit::LinkLook look)
{
    // Hover is checked first, so a visited link under the mouse still shows the hover colour.
    if (look.hovered)
        return style.hover_color;
    if (look.visited)
        return style.visited_color;
    return style.normal_color;
}

void draw_hyperlink(cairo_t* cr, const toolkit::HyperlinkStyle& style, toolkit::LinkLook look, toolkit::Size inner)
{
    fill_background(cr, style.background, inner);
    const std::string& text = style.caption.empty() ? style.web_address : style.caption;
    if (text.empty())
        return;

    PangoLayout* layout = toolkit::text_layout(cr, {.text = text,
                                                    .font = style.font,
                                                    .wrap_width = -1,
                                                    .alignment = PANGO_ALIGN_LEFT,
                                                    .single_line = true,
                                                    .line_spacing = toolkit::LineSpacing::character_height});
    toolkit::Rect block = toolkit::logical_extents(layout);
    // Subtracting the logical rectangle's x and y shifts the layout origin, so the text's logical
    // box lands at the centred offset rather than the origin itself.
    toolkit::Point origin{aligned_offset(inner.width, block.width, toolkit::HorizontalAlign::center) - block.x,
                          aligned_offset(inner.height, block.height, toolkit::VerticalAlign::center) - block.y};
    toolkit::show_layout(cr, layout, origin, link_color(style, look));
}

} // namespace ui
