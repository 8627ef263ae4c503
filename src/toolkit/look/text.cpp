#include "toolkit/look/text.h"

#include "toolkit/base/cairo_handles.h"
#include "toolkit/look/cairo_color.h"
#include "toolkit/look/fonts.h"

#include <pango/pangocairo.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace toolkit {

namespace {

struct TextRequestHash {
    std::size_t operator()(const TextRequest& request) const
    {
        std::size_t hash = std::hash<std::string>{}(request.text);
        auto mix = [&hash](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15 + (hash << 6) + (hash >> 2); };
        mix(std::hash<std::string>{}(request.font.face));
        mix(static_cast<std::size_t>(request.font.pixel_height) << 2 | request.font.bold << 1 | request.font.italic);
        mix(static_cast<std::size_t>(request.wrap_width));
        mix(static_cast<std::size_t>(request.alignment) << 2 | request.single_line << 1 |
            (request.line_spacing == LineSpacing::character_height));
        return hash;
    }
};

// Grey antialiasing, slight hinting, whole-pixel glyph advances.
void set_rendering_options(PangoContext* context)
{
    CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options.get());
}

GObjectPtr<PangoLayout> make_layout(PangoContext* context, const TextRequest& request)
{
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    FontDescription description = font_description(request.font);
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_single_paragraph_mode(layout.get(), request.single_line);
    pango_layout_set_alignment(layout.get(), request.alignment);
    if (request.wrap_width >= 0) {
        pango_layout_set_width(layout.get(), request.wrap_width * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    PangoAttrList* attributes = pango_attr_list_new();
    // The stand-in faces' ascents and descents are taller than the design's
    // faces' character cells, which have no internal leading.
    if (request.line_spacing == LineSpacing::character_height)
        pango_attr_list_insert(attributes,
                               pango_attr_line_height_new_absolute(pango_font_description_get_size(description.get())));
    // Lines break between characters without the hyphen Pango would add.
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout.get(), request.text.data(), static_cast<int>(request.text.size()));
    return layout;
}

// The context and the layouts made in it. Past kCapacity layouts the one
// used longest ago goes.
class TextLayouts {
public:
    PangoLayout* layout(const TextRequest& request)
    {
        PangoContext* in = context();
        auto found = m_entries.find(request);
        if (found == m_entries.end()) {
            if (m_entries.size() == kCapacity)
                forget_oldest();
            found = m_entries.emplace(request, Entry{make_layout(in, request), 0}).first;
        }
        found->second.last_use = ++m_uses;
        return found->second.layout.get();
    }

    // Pango takes every update of the context as a change and lays every
    // layout out again, so the context is updated only when what layouts
    // depend on has changed: the target's font options and the scale and
    // rotation of the transformation (not its translation).
    void follow(cairo_t* cr)
    {
        PangoContext* in = context();
        Target target(cr);
        if (m_followed && target == *m_followed)
            return;
        pango_cairo_update_context(cr, in);
        m_followed.emplace(std::move(target));
    }

private:
    static constexpr std::size_t kCapacity = 256;

    struct Entry {
        GObjectPtr<PangoLayout> layout;
        std::uint64_t last_use = 0;
    };

    // What the context follows of a cairo context.
    class Target {
    public:
        explicit Target(cairo_t* cr) : m_options(cairo_font_options_create())
        {
            cairo_matrix_t matrix;
            cairo_get_matrix(cr, &matrix);
            m_linear = {matrix.xx, matrix.yx, matrix.xy, matrix.yy};
            cairo_surface_get_font_options(cairo_get_target(cr), m_options.get());
        }
        friend bool operator==(const Target& a, const Target& b)
        {
            return a.m_linear == b.m_linear && cairo_font_options_equal(a.m_options.get(), b.m_options.get());
        }

    private:
        std::array<double, 4> m_linear;
        CairoFontOptions m_options;
    };

    // Made on first use, after start-up has registered the face aliases, and
    // made again when registering them has replaced the default font map.
    PangoContext* context()
    {
        PangoFontMap* font_map = pango_cairo_font_map_get_default();
        if (!m_context || pango_context_get_font_map(m_context.get()) != font_map) {
            m_entries.clear();
            m_followed.reset();
            m_context.reset(pango_font_map_create_context(font_map));
            set_rendering_options(m_context.get());
        }
        return m_context.get();
    }

    void forget_oldest()
    {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->second.last_use < oldest->second.last_use)
                oldest = it;
        }
        m_entries.erase(oldest);
    }

    // Declared first, so that the layouts go before the context they hold.
    GObjectPtr<PangoContext> m_context;
    std::unordered_map<TextRequest, Entry, TextRequestHash> m_entries;
    std::uint64_t m_uses = 0;
    std::optional<Target> m_followed;
};

TextLayouts& layouts()
{
    thread_local TextLayouts layouts;
    return layouts;
}

} // namespace

PangoLayout* text_layout(const TextRequest& request) { return layouts().layout(request); }

PangoLayout* text_layout(cairo_t* cr, const TextRequest& request)
{
    layouts().follow(cr);
    return layouts().layout(request);
}

Rect logical_extents(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return {logical.x, logical.y, logical.width, logical.height};
}

void show_layout(cairo_t* cr, PangoLayout* layout, Point origin, Color color)
{
    set_source_color(cr, color);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout);
}

} // namespace toolkit
