#pragma once

// JPEG half of decode_picture: one opaque frame, or nothing for bytes that are
// not a complete JPEG of at most 8192 pixels a side. Truncated or corrupt
// data, which the JPEG library would pad and decode with a warning, is
// refused. So is a header that declares more pixels than the coded data could
// possibly hold, before any pixel is decoded, and arithmetic coding, for which
// no such bound exists (the program's pictures are baseline; progressive
// Huffman-coded pictures decode too).

#include "toolkit/pictures/picture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace toolkit {

std::optional<Picture> decode_jpeg(std::span<const std::uint8_t> bytes);

// False when the header can be read and the bytes cannot hold the picture it
// declares: each 8 x 8 block that the first scan covers needs a bit at least.
// Never false for a picture that decodes.
bool jpeg_can_hold_declared_size(std::span<const std::uint8_t> bytes);

} // namespace toolkit
