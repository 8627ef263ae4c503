#pragma once

#include "toolkit/base/design.h"
#include "toolkit/pictures/picture.h"
#include "toolkit/runtime/picture_bytes.h"

#include <cstdint>
#include <optional>

namespace toolkit {

// A live control: its design and the state that changes at run time.
struct Control {
    explicit Control(const ControlDesign& design);

    const ControlDesign& design;
    long long tag; // the design's tag text read as a number (find_control_by_tag)
    bool visible = false;

    // Picture boxes: the bytes of the box's picture, decoded.
    PictureBytes picture_bytes;
    std::optional<Picture> picture;
    std::size_t frame_index = 0;
    std::uint64_t next_frame_at = 0; // animation deadline while visible

    // Hyperlink boxes.
    bool hovered = false;
    bool visited = false;

    // Push buttons.
    bool pressed = false;

    const Rect& rect() const { return design.rect; }
    ControlKind kind() const { return design.kind; }
    bool takes_input() const { return visible && design.enabled; }
    bool animating() const { return visible && picture && picture->animated(); }
};

} // namespace toolkit
