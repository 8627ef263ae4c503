#include "toolkit/pictures/jpeg_decode.h"

#include "toolkit/base/cairo_handles.h"

#include <cairo.h>
#include <cstdio> // jpeglib.h uses FILE without declaring it
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <utility>

namespace toolkit {
namespace {

constexpr JDIMENSION kMaxSide = 8192;

// Four bytes a pixel laid out as cairo's native-endian 0xAARRGGBB words, with
// the spare byte set opaque.
constexpr J_COLOR_SPACE kCairoOrder = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct JumpingErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// The library's default ends the process; we return to the step that called it instead.
[[noreturn]] void jump_back(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->jump, 1);
}

// Warnings are counted by the default emit_message and judged afterwards;
// nothing is printed.
void stay_silent(j_common_ptr) { }

unsigned long long ceil_div(unsigned long long a, unsigned long long b) { return (a + b - 1) / b; }

// Whether the coded data can hold the picture the header declares, known
// once jpeg_read_header has read the first scan's header. Every 8 x 8 block
// of a component that a scan of DC coefficients covers costs at least one
// bit: a Huffman code is at least a bit long, and a DC refinement sends a bit
// a block. (MCU padding only adds blocks.) A first scan of AC coefficients
// alone costs next to nothing, but the library refuses that progression with a
// warning later. Arithmetic coding can make a block cost almost nothing, so
// no size is ever proven for it: it is refused.
bool data_can_hold_picture(const jpeg_decompress_struct& cinfo, unsigned long size)
{
    if (cinfo.arith_code)
        return false;
    if (cinfo.Ss != 0)
        return true;
    int max_h = 1;
    int max_v = 1;
    for (int i = 0; i < cinfo.num_components; ++i) {
        max_h = std::max(max_h, cinfo.comp_info[i].h_samp_factor);
        max_v = std::max(max_v, cinfo.comp_info[i].v_samp_factor);
    }
    unsigned long long blocks = 0;
    for (int i = 0; i < cinfo.comps_in_scan; ++i) {
        const jpeg_component_info& component = *cinfo.cur_comp_info[i];
        unsigned long long width = ceil_div(cinfo.image_width * static_cast<unsigned long long>(component.h_samp_factor), max_h);
        unsigned long long height = ceil_div(cinfo.image_height * static_cast<unsigned long long>(component.v_samp_factor), max_v);
        blocks += ceil_div(width, DCTSIZE) * ceil_div(height, DCTSIZE);
    }
    return size >= ceil_div(blocks, 8);
}

// The decompressor and its error manager, owned by the decoding function:
// the library's memory is released when it goes, however the decoding ended.
// A failing library call longjmps back into the step that made it (below),
// never across this object's owner.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    JumpingErrors errors{};
    bool created = false;

    Decompressor()
    {
        cinfo.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = jump_back;
        errors.base.output_message = stay_silent;
    }
    ~Decompressor()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// The steps of a decoding. Each is kept free of C++ objects with destructors,
// since error_exit longjmps back into it; each is false when the library
// failed.

bool read_header(Decompressor& d, const unsigned char* data, unsigned long size)
{
    if (setjmp(d.errors.jump) != 0)
        return false;
    d.created = true;
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, data, size);
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

bool start_decompress(Decompressor& d)
{
    if (setjmp(d.errors.jump) != 0)
        return false;
    d.cinfo.out_color_space = kCairoOrder;
    jpeg_start_decompress(&d.cinfo);
    return true;
}

bool read_rows(Decompressor& d, unsigned char* pixels, int stride)
{
    if (setjmp(d.errors.jump) != 0)
        return false;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(d.cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

// The decoded picture, or null.
CairoSurface decode_surface(const unsigned char* data, unsigned long size)
{
    Decompressor d;
    if (!read_header(d, data, size))
        return nullptr;
    if (d.cinfo.image_width > kMaxSide || d.cinfo.image_height > kMaxSide || !data_can_hold_picture(d.cinfo, size))
        return nullptr;
    if (!start_decompress(d))
        return nullptr;

    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(d.cinfo.output_width),
                                                    static_cast<int>(d.cinfo.output_height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS || d.cinfo.output_components != 4)
        return nullptr;
    cairo_surface_flush(surface.get());
    if (!read_rows(d, cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get())))
        return nullptr;
    cairo_surface_mark_dirty(surface.get());
    // A picture the library had to patch up is damaged.
    if (d.cinfo.err->num_warnings > 0)
        return nullptr;
    return surface;
}

} // namespace

bool jpeg_can_hold_declared_size(std::span<const std::uint8_t> bytes)
{
    Decompressor d;
    if (!read_header(d, bytes.data(), static_cast<unsigned long>(bytes.size())))
        return true;
    return data_can_hold_picture(d.cinfo, static_cast<unsigned long>(bytes.size()));
}

std::optional<Picture> decode_jpeg(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return std::nullopt;
    CairoSurface surface = decode_surface(bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (!surface)
        return std::nullopt;

    Picture picture;
    picture.width = cairo_image_surface_get_width(surface.get());
    picture.height = cairo_image_surface_get_height(surface.get());
    picture.frames.push_back({share(std::move(surface)), 0});
    return picture;
}

} // namespace toolkit
