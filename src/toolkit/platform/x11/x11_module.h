#pragma once

// The X11 platform as a module of its own (xinglan-x11.so), which the program
// loads only when X11 is the platform it tries: SDL, the X libraries and what
// SDL links in turn come into the process with it and not before. The module
// keeps all its symbols to itself but this one entry; the caller owns the
// platform it makes, and the module stays loaded for the rest of the process.

namespace toolkit {
class Platform;
}

extern "C" toolkit::Platform* xinglan_make_x11_platform();

namespace toolkit {

inline constexpr const char* kX11ModuleEntry = "xinglan_make_x11_platform";

} // namespace toolkit
