/*
 * Turns PNG bytes into cairo image surfaces by letting cairo's stream reader pull from an
 * in-memory cursor. It also reads a picture's declared width straight from its header without
 * decoding it, and converts cairo's premultiplied pixels back to straight alpha. decode_png and
 * png_width work independently of each other.
 */
#include "toolkit/platform/png_pictures.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

namespace toolkit {

namespace {

struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

// cairo calls this with each length it wants next. A request that runs past the end fails the
// whole decode rather than reading short, and the subtraction cannot wrap because offset only
// grows by lengths already checked to fit.
cairo_status_t read_png_bytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* source = static_cast<PngSource*>(closure);
    if (source->bytes.size() - source->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->bytes.data() + source->offset, length);
    source->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

CairoSurface decode_png(ByteString picture)
{
    PngSource source{byte_string_contents(picture)};
    if (source.bytes.empty())
        return nullptr;
    CairoSurface surface(cairo_image_surface_create_from_png_stream(read_png_bytes, &source));
    // cairo reports failure through an error surface rather than null; checking its status turns
    // both empty input and bad bytes into null for the caller.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return surface;
}

int png_width(ByteString picture)
{
    // The signature, then the IHDR chunk: its length, its name, the width.
    constexpr std::uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::span<const std::uint8_t> bytes = byte_string_contents(picture);
    if (bytes.size() < 24 || !std::equal(std::begin(kStart), std::end(kStart), bytes.begin()))
        return 0;
    // Big-endian width field: bytes 00 00 01 00 give 256.
    std::uint32_t width = std::uint32_t{bytes[16]} << 24 | std::uint32_t{bytes[17]} << 16 | std::uint32_t{bytes[18]} << 8 | bytes[19];
    // Widths above 1048576 answer 0, like bytes that are no PNG, which also keeps the cast to int
    // in range.
    return width <= 1u << 20 ? static_cast<int>(width) : 0;
}

std::uint32_t straight_alpha_pixel(std::uint32_t premultiplied, bool has_alpha)
{
    if (!has_alpha)
        return premultiplied | 0xff000000u;
    std::uint32_t alpha = premultiplied >> 24;
    // A fully transparent pixel becomes 0 with every channel zero, and this check also keeps the
    // division below from dividing by zero.
    if (alpha == 0)
        return 0;
    if (alpha == 255)
        return premultiplied; // most pixels of an icon: nothing to divide
    // Rounded division: a channel of 64 under alpha 128 gives (64*255+64)/128 = 128.
    auto unmultiply = [alpha](std::uint32_t channel) { return (channel * 255 + alpha / 2) / alpha; };
    return alpha << 24 | unmultiply(premultiplied >> 16 & 0xff) << 16 | unmultiply(premultiplied >> 8 & 0xff) << 8
        | unmultiply(premultiplied & 0xff);
}

} // namespace toolkit
