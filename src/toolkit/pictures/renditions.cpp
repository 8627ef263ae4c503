/*
 * Decodes pictures for one display scale, putting a built-in picture's rendition for that scale in
 * place of bytes equal to that picture. Each built-in picture's decoding is cached per built-in
 * index. decode looks the bytes up with find_built_in and decodes a built-in once through
 * decode_built_in. Every later caller then gets a copy of the cached Picture, whose later_frames
 * pointer is shared. Bytes that match no built-in picture go to the on-demand decoder on every
 * call.
 */
#include "toolkit/pictures/renditions.h"

#include "toolkit/base/invariant.h"

#include <algorithm>

namespace toolkit {

namespace {

// The rendition of a built-in picture for a scale: its own bytes at 1, or
// where it has none.
Picture decode_built_in(const PictureRenditions& renditions, int scale)
{
    // Scale 2 reads larger[0] and scale 3 reads larger[1], and the constructor's check keeps scale
    // inside the array. A null entry falls back to the scale-1 bytes, whose frames keep scale 1.
    ByteString larger = scale > 1 ? renditions.larger[scale - 2] : nullptr;
    if (!larger) {
        std::optional<Picture> picture = decode_lasting_picture_on_demand(byte_string_contents(renditions.picture));
        VERIFY(picture.has_value(), "a built-in picture does not decode");
        return *picture;
    }
    std::optional<Picture> picture = decode_lasting_picture_on_demand(byte_string_contents(larger));
    VERIFY(picture && picture->width % scale == 0 && picture->height % scale == 0,
           "a picture's rendition is not a picture of whole design pixels at its scale");
    // At scale 3 a 64 x 48 rendition fails the check. At scale 2 it becomes a 32 x 24 picture
    // whose frames carry scale 2.
    picture->width /= scale;
    picture->height /= scale;
    for (PictureFrame& frame : picture->frames)
        frame.scale = scale;
    return *picture;
}

} // namespace

DisplayPictures::DisplayPictures(std::vector<PictureRenditions> built_in, int scale)
    : m_built_in(std::move(built_in))
    , m_decoded(m_built_in.size())
    , m_scale(scale)
{
    VERIFY(scale >= 1 && scale <= kMaxDisplayScale, "a display scale is 1, 2 or 3");
}

std::optional<std::size_t> DisplayPictures::find_built_in(std::span<const std::uint8_t> bytes) const
{
    for (std::size_t i = 0; i < m_built_in.size(); ++i) {
        std::span<const std::uint8_t> own = byte_string_contents(m_built_in[i].picture);
        // The built-in bytes themselves, as a box that shows one hands back, match at once.
        if (own.size() == bytes.size() &&
            (own.data() == bytes.data() || std::equal(own.begin(), own.end(), bytes.begin())))
            return i;
    }
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> DisplayPictures::built_in_bytes(std::span<const std::uint8_t> bytes) const
{
    if (std::optional<std::size_t> i = find_built_in(bytes))
        return byte_string_contents(m_built_in[*i].picture);
    return std::nullopt;
}

std::optional<Picture> DisplayPictures::decode(std::span<const std::uint8_t> bytes)
{
    std::optional<std::size_t> i = find_built_in(bytes);
    if (!i)
        return decode_picture_on_demand(bytes);
    if (!m_decoded[*i])
        m_decoded[*i] = decode_built_in(m_built_in[*i], m_scale);
    return m_decoded[*i];
}

} // namespace toolkit
