/*
 * Picks a decoder by the bytes' leading signature and turns any std::exception into no picture.
 * decode_picture_on_demand leaves later GIF frames to be composed when asked,
 * decode_lasting_picture_on_demand sends GIFs to the streaming decoder, and decode_picture
 * composes every frame before returning.
 */
#include "toolkit/pictures/picture.h"

#include "toolkit/pictures/gif_decode.h"
#include "toolkit/pictures/jpeg_decode.h"

#include <algorithm>
#include <array>
#include <exception>

namespace toolkit {
namespace {

// A span shorter than the signature never matches, so std::equal never reads past its end.
bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature)
{
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 6> kGif87Signature{'G', 'I', 'F', '8', '7', 'a'};
constexpr std::array<std::uint8_t, 6> kGif89Signature{'G', 'I', 'F', '8', '9', 'a'};

} // namespace

// Bytes matching neither signature, empty ones included, yield nothing.
std::optional<Picture> decode_picture_on_demand(std::span<const std::uint8_t> bytes)
{
    // Storage that runs out is one more reason a picture cannot be decoded.
    try {
        if (starts_with(bytes, kJpegSignature))
            return decode_jpeg(bytes);
        if (starts_with(bytes, kGif87Signature) || starts_with(bytes, kGif89Signature))
            return decode_gif(bytes);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A GIF whose decoding throws is refused here, not retried by decode_picture_on_demand.
std::optional<Picture> decode_lasting_picture_on_demand(std::span<const std::uint8_t> bytes)
{
    try {
        if (starts_with(bytes, kGif87Signature) || starts_with(bytes, kGif89Signature))
            return decode_lasting_gif(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return decode_picture_on_demand(bytes);
}

std::optional<Picture> decode_picture(std::span<const std::uint8_t> bytes)
{
    std::optional<Picture> picture = decode_picture_on_demand(bytes);
    if (!picture)
        return std::nullopt;
    // Any frame left without an image makes the whole picture fail.
    for (std::size_t index = 0; index < picture->frames.size(); ++index) {
        picture->compose_frame(index);
        if (!picture->frames[index].image)
            return std::nullopt;
    }
    // Every frame now holds its image, so the composer is dropped.
    picture->later_frames = nullptr;
    return picture;
}

} // namespace toolkit
