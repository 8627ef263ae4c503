#pragma once

// The one shape of owning handle for a C library's objects: a unique_ptr
// whose deleter calls the library's own destroy function for that kind of
// object. Each library's handles are named in one header of their own
// (cairo_handles.h, look/pango_handles.h, platform/x11/sdl_handles.h).

#include <memory>

namespace toolkit {

template <auto destroy>
struct DestroyWith {
    template <typename Object>
    void operator()(Object* object) const
    {
        destroy(object);
    }
};

template <typename Object, auto destroy>
using OwningHandle = std::unique_ptr<Object, DestroyWith<destroy>>;

} // namespace toolkit
