#pragma once

// Fonts by the face names of the design. The design's Windows face names are
// registered with fontconfig as aliases of the Debian faces (the real face
// first, so a machine that has it uses it); sizes are character heights in
// pixels.

#include "toolkit/base/design.h"
#include "toolkit/look/pango_handles.h"

#include <pango/pango.h>

#include <memory>

namespace toolkit {

// Registers the face aliases on top of the system configuration. Called once
// by start_toolkit, before any text is laid out; later calls do nothing.
void register_face_aliases();

// "Sans", 12 pixels.
const Font& system_gui_font();

// The Pango description of a font; an empty face gives the system GUI font.
FontDescription font_description(const Font& font);

} // namespace toolkit
