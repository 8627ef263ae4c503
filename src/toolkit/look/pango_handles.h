#pragma once

// Owning handles for Pango's objects, all from here: the GObjects (contexts,
// layouts, font maps) let go of their reference, a font description is freed.

#include <pango/pango.h>

#include <memory>

namespace toolkit {

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename Object>
using GObjectPtr = std::unique_ptr<Object, GObjectDeleter>;

struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

} // namespace toolkit
