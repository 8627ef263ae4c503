#pragma once

// Built-in pictures in more than one size. The program's own pictures are
// drawn again at 2 and 3 times their size for high-density screens; a box
// whose picture has the bytes of one of them shows, at display scale N, the
// rendition for N in its place: the same picture, its frames N times as fine.
// Every other picture is shown from its own pixels, enlarged when drawn.

#include "toolkit/pictures/picture.h"

#include "toolkit/base/byte_string.h"
#include "toolkit/base/display_scale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace toolkit {

struct PictureRenditions {
    ByteString picture = nullptr;                          // the bytes programs set
    std::array<ByteString, kMaxDisplayScale - 1> larger{}; // drawn at 2x, 3x, ...
};

// Pictures decoded for display at one scale. The built-in ones are decoded
// once, from their rendition for the scale where they have one, and every
// box that shows one shares its frames (drawing only reads them, and a
// picture scaled once for a size serves every box of that size). Other bytes
// are decoded each time. Animations are decoded on demand: the runtime
// composes each later frame as it comes due.
class DisplayPictures {
public:
    DisplayPictures() = default;
    DisplayPictures(std::vector<PictureRenditions> built_in, int scale);

    int scale() const { return m_scale; }

    // The built-in picture's own bytes when these are equal to them: they
    // last as long as the process.
    std::optional<std::span<const std::uint8_t>> built_in_bytes(std::span<const std::uint8_t> bytes) const;

    // Nothing for bytes that are not a picture. A rendition that does not
    // decode to whole picture pixels at its scale is a broken invariant of the
    // program's built-in data.
    std::optional<Picture> decode(std::span<const std::uint8_t> bytes);

private:
    // Which built-in picture has exactly these bytes.
    std::optional<std::size_t> find_built_in(std::span<const std::uint8_t> bytes) const;

    std::vector<PictureRenditions> m_built_in;
    std::vector<std::optional<Picture>> m_decoded; // by built-in picture, once decoded
    int m_scale = 1;
};

} // namespace toolkit
