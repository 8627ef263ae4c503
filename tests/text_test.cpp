// The one text module: layouts made once for what they are made from, every
// part of that mattering, one context for every text.

#include "toolkit/look/fonts.h"
#include "toolkit/look/text.h"

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace toolkit {
namespace {

// Face aliases are registered before every test, so they are in place ahead of any text_layout
// call.
class TextModule : public testing::Test {
protected:
    void SetUp() override { register_face_aliases(); }
};

// kBase holds one line break, so it lays out as two lines unless single_line is set; each field
// here is one that EveryPartOfWhatATextIsMadeFromCounts varies.
const TextRequest kBase{.text = "一二\n三",
                     .font = {"黑体", 16, false, false},
                     .wrap_width = -1,
                     .alignment = PANGO_ALIGN_LEFT,
                     .single_line = false,
                     .line_spacing = LineSpacing::font};

// A text in the system GUI font, with nothing else asked for.
TextRequest gui_text(std::string text)
{
    TextRequest request;
    request.text = std::move(text);
    return request;
}

TEST_F(TextModule, AnUnchangedTextIsLaidOutOnce)
{
    // The pointer itself is compared: a second request equal to kBase must return the very same
    // layout object even after 20 different texts were laid out in between.
    PangoLayout* first = text_layout(kBase);
    for (int i = 0; i < 20; ++i)
        text_layout(gui_text("其他 " + std::to_string(i)));
    EXPECT_EQ(text_layout(kBase), first);
}

// The layout given for each request is the request's own, whichever came before.
TEST_F(TextModule, EveryPartOfWhatATextIsMadeFromCounts)
{
    // Request 0 is kBase itself and requests 1 to 8 each differ from it in one part; the list is
    // run twice so that the second round is served from what was kept and must still match each
    // request.
    std::vector<TextRequest> requests(7, kBase);
    requests[1].text = "一二\n四";
    requests[2].font.pixel_height = 20;
    requests[3].font.bold = true;
    requests[4].wrap_width = 40;
    requests[5].alignment = PANGO_ALIGN_CENTER;
    requests[6].single_line = true;
    requests.push_back(kBase);
    requests.back().line_spacing = LineSpacing::character_height;
    requests.push_back(kBase);
    requests.back().font.face = "";

    for (int round = 0; round < 2; ++round) {
        for (const TextRequest& request : requests) {
            SCOPED_TRACE(request.text + " " + std::to_string(request.font.pixel_height));
            PangoLayout* layout = text_layout(request);
            EXPECT_EQ(pango_layout_get_text(layout), request.text);
            const PangoFontDescription* font = pango_layout_get_font_description(layout);
            // An empty face is the whole system GUI font: "Sans", 12 pixels.
            EXPECT_EQ(pango_font_description_get_family(font), request.font.face.empty() ? "Sans" : request.font.face);
            // With an empty face the size is 12 px whatever pixel_height says, so request 8
            // expects 12 * PANGO_SCALE = 12288 rather than 16 * 1024.
            EXPECT_EQ(pango_font_description_get_size(font), (request.font.face.empty() ? 12 : request.font.pixel_height) * PANGO_SCALE);
            EXPECT_EQ(pango_font_description_get_weight(font), request.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            // A negative wrap width means no wrapping, which Pango reports as -1; request 4's 40
            // px becomes 40 * 1024 = 40960 Pango units.
            EXPECT_EQ(pango_layout_get_width(layout), request.wrap_width < 0 ? -1 : request.wrap_width * PANGO_SCALE);
            EXPECT_EQ(pango_layout_get_alignment(layout), request.alignment);
            EXPECT_EQ(pango_layout_get_single_paragraph_mode(layout), request.single_line);
            // single_line turns on Pango's single-paragraph mode, so the text's newline no longer
            // starts a second line.
            EXPECT_EQ(pango_layout_get_line_count(layout), request.single_line ? 1 : 2);
        }
    }
}

TEST_F(TextModule, LinesAtTheCharacterHeightAdvanceByIt)
{
    TextRequest own = kBase;
    TextRequest character = kBase;
    character.line_spacing = LineSpacing::character_height;
    // Two lines that advance by the 16 px character height give exactly 32 px of logical height.
    EXPECT_EQ(logical_extents(text_layout(character)).height, 2 * 16);
    EXPECT_GT(logical_extents(text_layout(own)).height, 2 * 16) << "the stand-in face's own lines are taller";
}

TEST_F(TextModule, MoreTextsThanItKeepsStillGiveTheirOwnLayouts)
{
    for (int round = 0; round < 2; ++round) {
        // 600 distinct texts, twice over, so a second-round text may already have been dropped;
        // each must still come back with its own text.
        for (int i = 0; i < 600; ++i) {
            std::string text = "文本 " + std::to_string(i);
            ASSERT_EQ(pango_layout_get_text(text_layout(gui_text(text))), text);
        }
    }
}

TEST_F(TextModule, OneContextServesEveryText)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(surface);
    // One layout is made without a cairo context and one for a drawing context; both must hang off
    // the same PangoContext.
    PangoContext* measured = pango_layout_get_context(text_layout(kBase));
    PangoContext* drawn = pango_layout_get_context(text_layout(cr, gui_text("标签")));
    EXPECT_EQ(measured, drawn);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A layout's serial moves on whenever Pango lays it out again.
TEST_F(TextModule, DrawingAgainAnywhereLaysNothingOutAgainButAScaleDoes)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);
    // Draws kBase at the given offset and scale, then lays out another text on the same context
    // before reading kBase's serial, so work on a second text must not count as laying out the
    // first again.
    auto serial_drawn_at = [cr](double x, double y, double scale) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        PangoLayout* layout = text_layout(cr, kBase);
        show_layout(cr, layout, {0, 0}, kBlack);
        text_layout(cr, gui_text("另一个标签"));
        guint serial = pango_layout_get_serial(layout);
        cairo_restore(cr);
        return serial;
    };
    guint first = serial_drawn_at(0, 0, 1);
    EXPECT_EQ(serial_drawn_at(0, 0, 1), first);
    EXPECT_EQ(serial_drawn_at(30, 17, 1), first);
    // Only the scale changes what Pango has to lay out; a translation alone leaves the serial, and
    // so the layout, as it was.
    EXPECT_NE(serial_drawn_at(30, 17, 2), first) << "a scaled target must be followed";
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Registering face aliases replaces the default font map; layouts made after
// must use the new one, or the aliases would not reach them.
TEST_F(TextModule, FollowsANewDefaultFontMap)
{
    text_layout(kBase);
    // Unsetting the default makes Pango create a fresh font map on the next get, so current
    // differs from the map the first layout was made with.
    pango_cairo_font_map_set_default(nullptr);
    PangoFontMap* current = pango_cairo_font_map_get_default();
    EXPECT_EQ(pango_context_get_font_map(pango_layout_get_context(text_layout(kBase))), current);
}

} // namespace
} // namespace toolkit
