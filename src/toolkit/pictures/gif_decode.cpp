#include "toolkit/pictures/gif_decode.h"

#include "toolkit/base/cairo_handles.h"

#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace toolkit {
namespace {

constexpr int kMaxSide = 8192;
// Caps the memory of the composed frames at 256 MiB.
constexpr long long kMaxComposedPixels = 1LL << 26;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr int kNoTransparency = -1;

struct ByteSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int read_from_source(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* source = static_cast<ByteSource*>(gif->UserData);
    const std::size_t left = source->bytes.size() - source->offset;
    const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(wanted, 0)));
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// How one saved image is put on the screen.
struct FrameRule {
    const SavedImage* image = nullptr;
    const ColorMapObject* colours = nullptr;
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kWhite) { }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Gives the pixels' storage back (assigning {} would empty them and keep it).
    void let_go() { pixels = std::vector<std::uint32_t>(); }
};

struct Area {
    int left, top, right, bottom; // right and bottom exclusive
};

Area clipped_area(const GifImageDesc& desc, const Canvas& canvas)
{
    return {std::min(desc.Left, canvas.width), std::min(desc.Top, canvas.height),
            std::min(desc.Left + desc.Width, canvas.width), std::min(desc.Top + desc.Height, canvas.height)};
}

bool has_control_block(const SavedImage& image)
{
    return std::any_of(image.ExtensionBlocks, image.ExtensionBlocks + image.ExtensionBlockCount,
                       [](const ExtensionBlock& block) { return block.Function == GRAPHICS_EXT_FUNC_CODE; });
}

std::optional<FrameRule> read_rule(GifFileType* gif, int index)
{
    FrameRule rule;
    rule.image = &gif->SavedImages[index];
    const GifImageDesc& desc = rule.image->ImageDesc;
    if (desc.Width > kMaxSide || desc.Height > kMaxSide || rule.image->RasterBits == nullptr)
        return std::nullopt;
    rule.colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (rule.colours == nullptr || rule.colours->Colors == nullptr)
        return std::nullopt;
    // Without a control block the library's defaults stand; a malformed one is an error.
    if (has_control_block(*rule.image) && DGifSavedExtensionToGCB(gif, index, &rule.control) != GIF_OK)
        return std::nullopt;
    return rule;
}

// The canvas colour of each index of a colour map, 0 (no alpha: not a
// colour) for an index that is left out.
using Palette = std::array<std::uint32_t, 256>;

Palette palette_of(const ColorMapObject& colours, int transparent_index)
{
    Palette palette{};
    const int count = std::min(colours.ColorCount, 256);
    for (int index = 0; index < count; ++index) {
        const GifColorType colour = colours.Colors[index];
        palette[index] = 0xFF000000u | std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 | colour.Blue;
    }
    if (transparent_index >= 0 && transparent_index < 256)
        palette[transparent_index] = 0;
    return palette;
}

void draw_frame(Canvas& canvas, const FrameRule& rule, int transparent_index)
{
    const GifImageDesc& desc = rule.image->ImageDesc;
    const Area area = clipped_area(desc, canvas);
    const Palette palette = palette_of(*rule.colours, transparent_index);
    for (int y = area.top; y < area.bottom; ++y) {
        const GifByteType* row = rule.image->RasterBits + static_cast<std::size_t>(y - desc.Top) * desc.Width;
        std::uint32_t* out = &canvas.at(0, y);
        for (int x = area.left; x < area.right; ++x) {
            if (const std::uint32_t colour = palette[row[x - desc.Left]])
                out[x] = colour;
        }
    }
}

void clear_to_white(Canvas& canvas, const GifImageDesc& desc)
{
    const Area area = clipped_area(desc, canvas);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            canvas.at(x, y) = kWhite;
}

SharedCairoSurface to_surface(const Canvas& canvas)
{
    SharedCairoSurface owned = share(CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, canvas.width, canvas.height)));
    cairo_surface_t* surface = owned.get();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::size_t row_bytes = static_cast<std::size_t>(canvas.width) * sizeof(std::uint32_t);
    for (int y = 0; y < canvas.height; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride,
                    canvas.pixels.data() + static_cast<std::size_t>(y) * canvas.width, row_bytes);
    cairo_surface_mark_dirty(surface);
    return owned;
}

int delay_ms(const GraphicsControlBlock& control)
{
    return control.DelayTime == 0 ? kZeroDelayMs : control.DelayTime * 10;
}

// Reads the GIF's blocks without decoding them.
class BlockReader {
public:
    explicit BlockReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) { }

    bool at_end() const { return m_offset >= m_bytes.size(); }
    std::uint8_t byte() { return at_end() ? 0 : m_bytes[m_offset++]; }
    unsigned little_endian_16()
    {
        unsigned low = byte();
        return low | unsigned{byte()} << 8;
    }
    void skip(std::size_t count) { m_offset = std::min(m_bytes.size(), m_offset + count); }
    void skip_colour_table(std::uint8_t flags)
    {
        if (flags & 0x80)
            skip(3u << ((flags & 0x07) + 1));
    }
    // The data bytes of a chain of sub-blocks, up to its terminator or the end.
    unsigned long long sub_block_bytes()
    {
        unsigned long long total = 0;
        while (!at_end()) {
            const std::size_t size = byte();
            if (size == 0)
                break;
            const std::size_t present = std::min(size, m_bytes.size() - m_offset);
            total += present;
            skip(present);
        }
        return total;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

constexpr std::uint8_t kExtension = 0x21, kImage = 0x2C;

// Walks the GIF's blocks, without decoding them, from the first after its
// screen descriptor up to the trailer (or bytes the decoder refuses itself).
// on_extension(label, reader) and on_image(width, height, reader) get the
// reader at the block's sub-blocks and read past them; either stops the walk
// by returning false.
template <typename OnExtension, typename OnImage>
void walk_blocks(std::span<const std::uint8_t> bytes, OnExtension on_extension, OnImage on_image)
{
    BlockReader reader(bytes);
    reader.skip(6 + 4); // signature, screen size
    reader.skip_colour_table(reader.byte());
    reader.skip(2); // background, aspect
    while (!reader.at_end()) {
        const std::uint8_t introducer = reader.byte();
        if (introducer == kExtension) {
            const std::uint8_t label = reader.byte();
            if (!on_extension(label, reader))
                return;
        } else if (introducer == kImage) {
            reader.skip(4); // left, top
            const unsigned width = reader.little_endian_16();
            const unsigned height = reader.little_endian_16();
            reader.skip_colour_table(reader.byte());
            reader.skip(1); // LZW minimum code size
            if (!on_image(width, height, reader))
                return;
        } else {
            return;
        }
    }
}

// Whether a frame's LZW data could hold its pixels. An LZW code of w bits
// (w <= 12) names an entry below 2^w, whose string is shorter than 2^w
// pixels: each entry is one pixel longer than an earlier one at most. So a
// bit of data yields at most 4096 / 12 pixels, a byte at most 8192 / 3.
bool data_can_hold(unsigned width, unsigned height, unsigned long long data_bytes)
{
    return static_cast<unsigned long long>(width) * height * 3 <= data_bytes * 8192;
}

} // namespace

bool gif_can_hold_declared_frames(std::span<const std::uint8_t> bytes)
{
    bool holds = true;
    walk_blocks(
        bytes,
        [](std::uint8_t, BlockReader& reader) {
            reader.sub_block_bytes();
            return true;
        },
        [&holds](unsigned width, unsigned height, BlockReader& reader) {
            holds = data_can_hold(width, height, reader.sub_block_bytes());
            return holds;
        });
    return holds;
}

namespace {

// Draws one frame of an animation onto the canvas and returns the composed
// image, then disposes of the frame as it asks; null when storage runs out.
SharedCairoSurface compose_onto(Canvas& canvas, const FrameRule& rule)
{
    const bool restores_previous = rule.control.DisposalMode == DISPOSE_PREVIOUS;
    std::vector<std::uint32_t> beneath;
    if (restores_previous)
        beneath = canvas.pixels;

    draw_frame(canvas, rule, rule.control.TransparentColor);
    SharedCairoSurface image = to_surface(canvas);
    if (!image)
        return nullptr;

    if (rule.control.DisposalMode == DISPOSE_BACKGROUND)
        clear_to_white(canvas, rule.image->ImageDesc);
    else if (restores_previous)
        canvas.pixels = std::move(beneath);
    return image;
}

// An animation's frames composed in order on one canvas, each when first
// asked for: asking for a later frame composes every one before it. Once the
// last is composed, what only composing needed is let go.
class FramesInOrder : public LaterFrames {
public:
    explicit FramesInOrder(std::size_t count) : m_composed(count) {}

    SharedCairoSurface compose(std::size_t index) final
    {
        if (index >= m_composed.size())
            return nullptr;
        while (!m_composed[index] && m_next < m_composed.size()) {
            m_composed[m_next] = compose_frame(m_next);
            if (!m_composed[m_next])
                return nullptr;
            if (++m_next == m_composed.size())
                let_go();
        }
        return m_composed[index];
    }

protected:
    // Frame `index`, every frame before it composed already; null when it cannot be.
    virtual SharedCairoSurface compose_frame(std::size_t index) = 0;
    virtual void let_go() = 0;

private:
    std::vector<SharedCairoSurface> m_composed;
    std::size_t m_next = 0;
};

// The frames of a GIF decoded whole.
class GifFrames final : public FramesInOrder {
public:
    GifFrames(GifHandle gif, std::vector<FrameRule> rules, Canvas canvas)
        : FramesInOrder(rules.size())
        , m_gif(std::move(gif))
        , m_rules(std::move(rules))
        , m_canvas(std::move(canvas))
    {
    }

private:
    SharedCairoSurface compose_frame(std::size_t index) override { return compose_onto(m_canvas, m_rules[index]); }

    void let_go() override
    {
        m_rules = std::vector<FrameRule>();
        m_gif.reset();
        m_canvas.let_go();
    }

    GifHandle m_gif; // owns the frames' indices the rules point into
    std::vector<FrameRule> m_rules;
    Canvas m_canvas;
};

} // namespace

std::optional<Picture> decode_gif(std::span<const std::uint8_t> bytes)
{
    if (!gif_can_hold_declared_frames(bytes))
        return std::nullopt;
    ByteSource source{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&source, read_from_source, &error));
    if (!gif)
        return std::nullopt;
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
    // DGifSlurp also puts the rows of interlaced frames in display order.
    if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1)
        return std::nullopt;
    const int count = gif->ImageCount;
    if (static_cast<long long>(width) * height * count > kMaxComposedPixels)
        return std::nullopt;

    std::vector<FrameRule> rules;
    for (int index = 0; index < count; ++index) {
        std::optional<FrameRule> rule = read_rule(gif.get(), index);
        if (!rule)
            return std::nullopt;
        rules.push_back(*rule);
    }

    Picture picture;
    picture.width = width;
    picture.height = height;
    Canvas canvas(width, height);

    if (count == 1) {
        draw_frame(canvas, rules.front(), kNoTransparency);
        SharedCairoSurface image = to_surface(canvas);
        if (!image)
            return std::nullopt;
        picture.frames.push_back({std::move(image), 0});
        return picture;
    }

    for (const FrameRule& rule : rules)
        picture.frames.push_back({nullptr, delay_ms(rule.control)});
    // The source bytes are only read while the GIF is opened and slurped.
    gif->UserData = nullptr;
    auto frames = std::make_shared<GifFrames>(std::move(gif), std::move(rules), std::move(canvas));
    picture.frames.front().image = frames->compose(0);
    if (!picture.frames.front().image)
        return std::nullopt;
    picture.later_frames = std::move(frames);
    return picture;
}

namespace {

// The control block of every frame, read from the blocks without decoding
// them: the first one among the extensions before the frame, as
// DGifSavedExtensionToGCB takes it, or the defaults. Nothing when one is
// malformed, or when a frame declares more pixels than its data could hold.
std::optional<std::vector<GraphicsControlBlock>> frame_controls(std::span<const std::uint8_t> bytes)
{
    constexpr std::uint8_t kControlLabel = 0xF9;
    const GraphicsControlBlock kDefaults{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    std::vector<GraphicsControlBlock> controls;
    GraphicsControlBlock pending = kDefaults; // the frame's control block, once one is read
    bool pending_read = false;
    bool readable = true;
    walk_blocks(
        bytes,
        [&](std::uint8_t label, BlockReader& reader) {
            if (label == kControlLabel && !pending_read) {
                const std::size_t size = reader.byte();
                std::array<GifByteType, 4> data{};
                for (std::size_t i = 0; i < size; ++i) {
                    const std::uint8_t b = reader.byte();
                    if (i < data.size())
                        data[i] = b;
                }
                GraphicsControlBlock control{};
                if (DGifExtensionToGCB(size, data.data(), &control) != GIF_OK)
                    return readable = false;
                pending = control;
                pending_read = true;
            }
            reader.sub_block_bytes();
            return true;
        },
        [&](unsigned width, unsigned height, BlockReader& reader) {
            controls.push_back(pending);
            pending = kDefaults;
            pending_read = false;
            return readable = data_can_hold(width, height, reader.sub_block_bytes());
        });
    if (!readable)
        return std::nullopt;
    return controls;
}

// An animation read one frame at a time from bytes that outlive it: a frame's
// indices are decoded only when the frame is first composed.
class StreamedGifFrames final : public FramesInOrder {
public:
    // Nothing when the GIF cannot be opened or is too large.
    static std::shared_ptr<StreamedGifFrames> open(std::span<const std::uint8_t> bytes,
                                                   std::vector<GraphicsControlBlock> controls)
    {
        auto frames = std::shared_ptr<StreamedGifFrames>(new StreamedGifFrames(bytes, std::move(controls)));
        int error = 0;
        frames->m_gif.reset(DGifOpen(&frames->m_source, read_from_source, &error));
        GifFileType* gif = frames->m_gif.get();
        if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > kMaxSide || gif->SHeight > kMaxSide ||
            static_cast<long long>(gif->SWidth) * gif->SHeight * static_cast<long long>(frames->m_controls.size()) >
                kMaxComposedPixels)
            return nullptr;
        frames->m_canvas = Canvas(gif->SWidth, gif->SHeight);
        return frames;
    }

    int width() const { return m_canvas.width; }
    int height() const { return m_canvas.height; }

private:
    StreamedGifFrames(std::span<const std::uint8_t> bytes, std::vector<GraphicsControlBlock> controls)
        : FramesInOrder(controls.size())
        , m_source{bytes}
        , m_controls(std::move(controls))
        , m_canvas(0, 0)
    {
    }

    SharedCairoSurface compose_frame(std::size_t index) override
    {
        SavedImage image{};
        const ColorMapObject* colours = nullptr;
        if (!read_image(image.ImageDesc, colours))
            return nullptr;
        image.RasterBits = m_indices.data();
        return compose_onto(m_canvas, {&image, colours, m_controls[index]});
    }

    void let_go() override
    {
        m_gif.reset();
        m_canvas.let_go();
        m_indices = std::vector<GifByteType>();
    }

    // The next frame's description, colours and indices (rows in display order).
    bool read_image(GifImageDesc& desc, const ColorMapObject*& colours)
    {
        GifFileType* gif = m_gif.get();
        for (GifRecordType type = UNDEFINED_RECORD_TYPE; type != IMAGE_DESC_RECORD_TYPE;) {
            if (DGifGetRecordType(gif, &type) != GIF_OK)
                return false;
            if (type == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* block = nullptr;
                if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                    return false;
                while (block) {
                    if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                        return false;
                }
            } else if (type != IMAGE_DESC_RECORD_TYPE) {
                return false; // the trailer came before the frames ran out
            }
        }
        if (DGifGetImageDesc(gif) != GIF_OK)
            return false;
        desc = gif->Image;
        colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > kMaxSide || desc.Height > kMaxSide || !colours ||
            !colours->Colors)
            return false;
        m_indices.assign(static_cast<std::size_t>(desc.Width) * desc.Height, 0);
        auto read_row = [&](int y) {
            return DGifGetLine(gif, m_indices.data() + static_cast<std::size_t>(y) * desc.Width, desc.Width) == GIF_OK;
        };
        if (desc.Interlace) {
            // Four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
            constexpr int kFirst[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int y = kFirst[pass]; y < desc.Height; y += kStep[pass]) {
                    if (!read_row(y))
                        return false;
                }
            }
        } else {
            for (int y = 0; y < desc.Height; ++y) {
                if (!read_row(y))
                    return false;
            }
        }
        return true;
    }

    ByteSource m_source;
    GifHandle m_gif;
    std::vector<GraphicsControlBlock> m_controls;
    Canvas m_canvas;
    std::vector<GifByteType> m_indices; // of the frame being composed
};

} // namespace

std::optional<Picture> decode_lasting_gif(std::span<const std::uint8_t> bytes)
{
    std::optional<std::vector<GraphicsControlBlock>> controls = frame_controls(bytes);
    if (!controls || controls->size() < 2)
        return decode_gif(bytes); // a still picture has nothing to wait for; bytes that fail are refused there
    std::vector<int> delays;
    for (const GraphicsControlBlock& control : *controls)
        delays.push_back(delay_ms(control));
    std::shared_ptr<StreamedGifFrames> frames = StreamedGifFrames::open(bytes, std::move(*controls));
    if (!frames)
        return std::nullopt;
    Picture picture;
    picture.width = frames->width();
    picture.height = frames->height();
    for (int delay : delays)
        picture.frames.push_back({nullptr, delay});
    picture.frames.front().image = frames->compose(0);
    if (!picture.frames.front().image)
        return std::nullopt;
    picture.later_frames = std::move(frames);
    return picture;
}

} // namespace toolkit
