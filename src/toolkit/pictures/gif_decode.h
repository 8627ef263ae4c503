#pragma once

// GIF half of decode_picture. The frames are composed here, so the caller
// only ever sees opaque frames of the GIF's screen size:
// - one frame: drawn on white without transparency (a transparent index shows
//   its palette colour);
// - several frames: drawn in turn on a canvas that starts white, transparent
//   pixels left out; a frame disposed "to background" clears its area to
//   white afterwards, one disposed "to previous" puts back what was under it.
//   Each composed canvas is one frame shown for delay × 10 ms, 0 meaning
//   kZeroDelayMs.
// Frames are clipped to the screen. A pixel whose index lies outside its
// frame's colour map is left out like a transparent one, so the canvas shows
// through. A frame with no colour map at all, a malformed control block, a
// screen or frame over 8192 pixels a side, or a frame larger than its coded
// data could possibly hold (found before any pixel is decoded) makes the
// whole GIF undecodable.

#include "toolkit/pictures/picture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace toolkit {

std::optional<Picture> decode_gif(std::span<const std::uint8_t> bytes);

// The same for bytes that outlive every copy of the picture and are known to
// decode (the program's own pictures): an animation's frames after the first
// are read from the bytes only when first composed, and one that cannot be
// read then stays without an image.
std::optional<Picture> decode_lasting_gif(std::span<const std::uint8_t> bytes);

// False when a frame declares more pixels than its LZW data could hold at
// the densest coding there is (8192 / 3 pixels a byte). Never false for a GIF
// that decodes.
bool gif_can_hold_declared_frames(std::span<const std::uint8_t> bytes);

} // namespace toolkit
