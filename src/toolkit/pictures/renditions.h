#pragma once

// Built-in pictures in more than one size. The program's own pictures are
// drawn again at 2 and 3 times their size for high-density screens; a box
// whose picture has the bytes of one of them shows, at display scale N, the
// rendition for N in its place: the same picture, its frames N times as fine.
// Every other picture is shown from its own pixels, enlarged when drawn.

#include "picture.h"

#include "toolkit/base/byte_string.h"
#include "toolkit/base/display_scale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace toolkit {

struct PictureRenditions {
    ByteString picture = nullptr;                          // the bytes programs set
    std::array<ByteString, kMaxDisplayScale - 1> larger{}; // drawn at 2x, 3x, ...
};

// Decodes bytes for display at a scale: the rendition for that scale when the
// bytes are those of a built-in picture that has one, else the bytes
// themselves. Nothing for bytes that are not a picture. A rendition that
// does not decode to whole picture pixels at its scale is a broken invariant
// of the program's built-in data.
std::optional<Picture> decode_for_display(std::span<const std::uint8_t> bytes, int scale,
                                          std::span<const PictureRenditions> renditions);

} // namespace toolkit
