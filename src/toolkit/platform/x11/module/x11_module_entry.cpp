/*
 * Unmangled, exported entry that makes the X11 platform; the caller owns it.
 */
#include "toolkit/platform/x11/x11_module.h"

#include "toolkit/platform/x11/x11_platform.h"

extern "C" __attribute__((visibility("default"))) toolkit::Platform* xinglan_make_x11_platform()
{
    return toolkit::make_x11_platform().release();
}
