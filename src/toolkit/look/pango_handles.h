#pragma once

// Owning handles for Pango's objects, all from here: the GObjects (contexts,
// layouts, font maps) let go of their reference, a font description is freed.

#include "toolkit/base/owning_handle.h"

#include <pango/pango.h>

namespace toolkit {

template <typename Object>
using GObjectPtr = OwningHandle<Object, g_object_unref>;
using FontDescription = OwningHandle<PangoFontDescription, pango_font_description_free>;

} // namespace toolkit
