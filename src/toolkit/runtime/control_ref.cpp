/*
 * Assigning a ControlRef checks only its kind: any kind other than picture box, including a null
 * reference of the window kind, ends the process with runtime error 5.
 */
#include "toolkit/runtime/control_ref.h"

#include "toolkit/runtime/fatal_error.h"

namespace toolkit {

PictureBoxRef& PictureBoxRef::operator=(const ControlRef& ref)
{
    if (ref.kind != ControlKind::picture_box)
        raise_runtime_error(5);
    m_ref = ref;
    return *this;
}

} // namespace toolkit
