/*
 * Builds a live control bound to its design and reads the design's tag text into a number once, at
 * construction.
 */
#include "toolkit/runtime/control.h"

#include "toolkit/runtime/tag_value.h"

namespace toolkit {

Control::Control(const ControlDesign& design)
    : design(design)
    , tag(tag_value(design.tag))
{
}

} // namespace toolkit
