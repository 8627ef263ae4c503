/*
 * Draws a label. It fills the background, lays the text out with the label's font, wrapping and
 * alignment, then shows it, first as a white engraved copy when the effect asks for one.
 */
#include "ui/label_drawing.h"

#include "toolkit/look/text.h"
#include "ui/alignment.h"
#include "ui/background_fill.h"

namespace ui {

namespace {

// Maps the design's horizontal alignment to Pango's, so each line of a multi-line block is aligned
// within the block.
PangoAlignment pango_alignment(toolkit::HorizontalAlign align)
{
    switch (align) {
    case toolkit::HorizontalAlign::left:
        return PANGO_ALIGN_LEFT;
    case toolkit::HorizontalAlign::center:
        return PANGO_ALIGN_CENTER;
    case toolkit::HorizontalAlign::right:
        return PANGO_ALIGN_RIGHT;
    }
    return PANGO_ALIGN_LEFT;
}

} // namespace

void draw_label(cairo_t* cr, const toolkit::LabelStyle& style, toolkit::Size inner)
{
    fill_background(cr, style.background, inner);
    if (style.text.empty())
        return;

    PangoLayout* layout = toolkit::text_layout(cr, {.text = style.text,
                                                    .font = style.font,
                                                    .wrap_width = style.word_wrap ? inner.width : -1,
                                                    .alignment = pango_alignment(style.horizontal_align),
                                                    .single_line = false,
                                                    .line_spacing = toolkit::LineSpacing::character_height});

    // A wrapped layout already places its lines across the inner width.
    toolkit::Point origin;
    if (!style.word_wrap) {
        toolkit::Rect block = toolkit::logical_extents(layout);
        origin.x = aligned_offset(inner.width, block.width, style.horizontal_align) - block.x;
        origin.y = aligned_offset(inner.height, block.height, style.vertical_align) - block.y;
    }

    // The white copy goes down first so the coloured text covers it, leaving a one-pixel white
    // edge below and to the right.
    if (style.effect == toolkit::TextEffect::engraved)
        toolkit::show_layout(cr, layout, {origin.x + 1, origin.y + 1}, toolkit::kWhite);
    toolkit::show_layout(cr, layout, origin, style.text_color);
}

} // namespace ui
