#include "renditions.h"

#include "toolkit/base/invariant.h"

#include <algorithm>

namespace toolkit {

namespace {

const PictureRenditions* built_in(std::span<const std::uint8_t> bytes, std::span<const PictureRenditions> renditions)
{
    for (const PictureRenditions& candidate : renditions) {
        std::span<const std::uint8_t> own = byte_string_contents(candidate.picture);
        if (own.size() == bytes.size() && std::equal(own.begin(), own.end(), bytes.begin()))
            return &candidate;
    }
    return nullptr;
}

} // namespace

std::optional<Picture> decode_for_display(std::span<const std::uint8_t> bytes, int scale,
                                          std::span<const PictureRenditions> renditions)
{
    VERIFY(scale >= 1 && scale <= kMaxDisplayScale, "a display scale is 1, 2 or 3");
    const PictureRenditions* found = scale > 1 ? built_in(bytes, renditions) : nullptr;
    if (!found || !found->larger[scale - 2])
        return decode_picture(bytes);

    std::optional<Picture> picture = decode_picture(byte_string_contents(found->larger[scale - 2]));
    VERIFY(picture && picture->width % scale == 0 && picture->height % scale == 0,
           "a picture's rendition is not a picture of whole design pixels at its scale");
    picture->width /= scale;
    picture->height /= scale;
    for (PictureFrame& frame : picture->frames)
        frame.scale = scale;
    return picture;
}

} // namespace toolkit
