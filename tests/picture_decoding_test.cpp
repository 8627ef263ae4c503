/*
 * Tests that the toolkit decodes JPEG and GIF bytes into frames of cairo RGB24 surfaces, and
 * refuses bytes it should not decode. Inputs are built in memory with libjpeg and giflib from
 * small specs, where letters name colours and digits name palette indices. They are decoded
 * through toolkit::decode_picture or its on-demand variants, and checked by reading pixels
 * straight from the surface data. The GIF tests cover composing frames on white, transparency,
 * disposal, clipping, interlacing, colour-map gaps, delays, lazy composing and the freeing of the
 * canvas afterwards. Other tests check the 8192-a-side limit, truncated and random bytes, and the
 * bounds that refuse a declared size larger than the coded data could hold. A few tests rely on
 * glibc and Linux facilities and skip under AddressSanitizer.
 */
#include "toolkit/pictures/gif_decode.h"
#include "toolkit/pictures/jpeg_decode.h"
#include "toolkit/pictures/picture.h"

#include <cairo.h>
#include <cstdio> // jpeglib.h uses FILE without declaring it
#include <gif_lib.h>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Channels are ints in 0–255 rather than bytes, so expect_near can subtract them, and the
// defaulted equality lets EXPECT_EQ compare whole colours.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Lets gtest print an Rgb as (r, g, b) in failure messages; it is found by argument-dependent
// lookup because it sits in the same namespace as Rgb.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
// A dark colour unlike the primaries and unlike white, so palette index 3 can never pass for the
// background.
constexpr Rgb kInk{10, 20, 30};
// Not in the palette: it is what decoded GIFs show where no frame has drawn a pixel, written 'W'
// in expected rows.
constexpr Rgb kWhite{255, 255, 255};

// The palette of the test GIFs; frames name colours by letter.
const std::vector<Rgb> kPalette{kRed, kGreen, kBlue, kInk};

// An unknown letter records a non-fatal failure and yields black, so the comparison that asked for
// it fails as well.
Rgb colour_of_letter(char letter)
{
    switch (letter) {
    case 'R': return kRed;
    case 'G': return kGreen;
    case 'B': return kBlue;
    case 'K': return kInk;
    case 'W': return kWhite;
    }
    ADD_FAILURE() << "no colour letter " << letter;
    return {};
}

// RGB24 keeps each pixel in a native-endian 32-bit word with red in bits 16–23, green in 8–15,
// blue in 0–7 and the top byte unused. Copying the whole word, rather than single bytes, reads it
// right on any byte order. Rows lie stride bytes apart, which can be more than 4 × width. There is
// no bounds check, so x and y must lie inside the surface.
Rgb pixel(const toolkit::PictureFrame& frame, int x, int y)
{
    cairo_surface_t* surface = frame.image.get();
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::uint32_t word = 0;
    std::memcpy(&word, data + y * cairo_image_surface_get_stride(surface) + 4 * x, sizeof word);
    return {int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)};
}

// Every frame must be an RGB24 surface of the picture's size.
void expect_well_formed(const toolkit::Picture& picture)
{
    // ASSERT in a void helper returns only from this helper, not from the calling test; the test
    // goes on after a failure here.
    ASSERT_FALSE(picture.frames.empty());
    for (const toolkit::PictureFrame& frame : picture.frames) {
        ASSERT_TRUE(frame.image);
        EXPECT_EQ(cairo_image_surface_get_format(frame.image.get()), CAIRO_FORMAT_RGB24);
        EXPECT_EQ(cairo_image_surface_get_width(frame.image.get()), picture.width);
        EXPECT_EQ(cairo_image_surface_get_height(frame.image.get()), picture.height);
    }
}

// Rows of colour letters, top to bottom.
void expect_frame(const toolkit::PictureFrame& frame, const std::vector<std::string>& rows)
{
    // Only the rectangle the rows describe is checked; a short rows list leaves the rest of the
    // frame unchecked.
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            EXPECT_EQ(pixel(frame, x, y), colour_of_letter(rows[y][x])) << "at " << x << ", " << y;
}

// JPEG is lossy, so colours are compared per channel within a tolerance instead of exactly.
void expect_near(Rgb actual, Rgb expected, int tolerance, const std::string& where)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

std::optional<toolkit::Picture> decode(const Bytes& bytes) { return toolkit::decode_picture(bytes); }

// --- A small JPEG encoder -------------------------------------------------

enum class JpegCoding {
    // Sequential Huffman coding with libjpeg's default tables.
    baseline,
    progressive, // with Huffman tables fitted to the picture: the densest Huffman coding
    // libjpeg's arithmetic entropy coding, which the decoder is expected to refuse.
    arithmetic,
};

// Compresses into a memory buffer that libjpeg allocates with malloc and sizes when compression
// finishes; the bytes are copied into a vector and the buffer freed. In grey mode only the red
// channel of colour_at is used. Quality 95 keeps flat colours within the tolerances the tests
// allow.
Bytes encode_jpeg(int width, int height, bool grey, const std::function<Rgb(int, int)>& colour_at,
                  JpegCoding coding = JpegCoding::baseline)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // With the standard error manager a fatal libjpeg error ends the process, so a bad setting
    // here aborts the whole test binary.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Must follow in_color_space and input_components, because the defaults it picks depend on
    // them; it also resets optimize_coding and arith_code, so those are set afterwards.
    jpeg_set_defaults(&cinfo);
    // TRUE forces baseline-compatible 8-bit quantization values.
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (coding == JpegCoding::progressive) {
        jpeg_simple_progression(&cinfo);
        cinfo.optimize_coding = TRUE;
    }
    cinfo.arith_code = coding == JpegCoding::arithmetic;
    jpeg_start_compress(&cinfo, TRUE);
    // One scanline buffer, refilled for each row.
    std::vector<JSAMPLE> row(std::size_t(width) * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            // next_scanline is the y of the row about to be written.
            const Rgb c = colour_at(x, int(cinfo.next_scanline));
            if (grey) {
                row[x] = JSAMPLE(c.r);
            } else {
                row[3 * x] = JSAMPLE(c.r);
                row[3 * x + 1] = JSAMPLE(c.g);
                row[3 * x + 2] = JSAMPLE(c.b);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // buffer and size were filled in by jpeg_finish_compress.
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Bytes plain_jpeg(int width, int height, Rgb colour)
{
    return encode_jpeg(width, height, false, [=](int, int) { return colour; });
}

// 32 × 32 in four 16 × 16 quarters, aligned to the colour blocks.
Bytes quartered_jpeg()
{
    // Split at 16 so no 16 × 16 block mixes two colours even with chroma subsampling; the test
    // samples the quarter centres, 8 pixels from every edge. The bottom-right colour lies outside
    // the palette, to catch channel swaps.
    return encode_jpeg(32, 32, false, [](int x, int y) {
        if (y < 16)
            return x < 16 ? kRed : kGreen;
        return x < 16 ? kBlue : Rgb{200, 150, 40};
    });
}

// --- A small GIF encoder --------------------------------------------------

struct GifFrame {
    // Offset of the frame on the logical screen; frames may reach past it or lie wholly outside.
    int left = 0;
    int top = 0;
    // The frame's width is taken from the first row, so there must be at least one row and every
    // row must have the same length.
    std::vector<std::string> rows{}; // palette indices as digits, top to bottom
    // A palette index, or giflib's constant for none.
    int transparent = NO_TRANSPARENT_COLOR;
    // In hundredths of a second, as GIF stores it.
    int delay_cs = 0;
    int disposal = DISPOSE_DO_NOT;
    // False leaves out the Graphics Control Extension, so the frame has no delay, transparency or
    // disposal of its own.
    bool control_block = true;
    // Rows are still given in display order; put_rows writes them in interlace pass order.
    bool interlaced = false;
    std::vector<Rgb> local_colours{}; // empty: the global palette
};

// The logical screen size plus the global colour table; a colour count that is not a power of two
// makes make_colour_map fail.
struct GifSpec {
    int width = 0;
    int height = 0;
    std::vector<GifFrame> frames{};
    std::vector<Rgb> colours = kPalette;
};

// giflib's output callback: UserData is the Bytes given to EGifOpen, and returning the full length
// reports every byte as written.
int append_output(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// GifMakeMapObject copies the entries and returns null for a size that is not a power of two; the
// caller frees the map with GifFreeMapObject.
ColorMapObject* make_colour_map(const std::vector<Rgb>& colours)
{
    std::vector<GifColorType> entries;
    for (const Rgb& c : colours)
        entries.push_back({GifByteType(c.r), GifByteType(c.g), GifByteType(c.b)});
    ColorMapObject* map = GifMakeMapObject(int(entries.size()), entries.data());
    EXPECT_NE(map, nullptr) << "palette size must be a power of two";
    return map;
}

// Rows are sent in the order a GIF decoder expects them. For interlaced frames that is four
// passes: every 8th row from 0, every 8th from 4, every 4th from 2, then every 2nd from 1. For 9
// rows this gives 0, 8, 4, 2, 6, 1, 3, 5, 7. Each digit minus '0' is a palette index, so only
// indices 0–9 can be written.
void put_rows(GifFileType* gif, const GifFrame& frame)
{
    const int height = int(frame.rows.size());
    std::vector<int> order;
    if (frame.interlaced) {
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < height; y += step)
                order.push_back(y);
    } else {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
    }
    for (int y : order) {
        std::vector<GifPixelType> line;
        for (char digit : frame.rows[y])
            line.push_back(GifPixelType(digit - '0'));
        // ASSERT here only leaves put_rows; encode_gif still closes the file.
        ASSERT_EQ(EGifPutLine(gif, line.data(), int(line.size())), GIF_OK);
    }
}

// Writes a screen descriptor with colour resolution 8 and background index 0, then, for each
// frame, an optional control extension, an image descriptor with an optional local map, and the
// rows.
Bytes encode_gif(const GifSpec& options)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append_output, &error);
    // Extensions need GIF89a, so the version is forced before anything is written.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = make_colour_map(options.colours);
    EXPECT_EQ(EGifPutScreenDesc(gif, options.width, options.height, 8, 0, global), GIF_OK);
    // The screen descriptor was already put with the map, which is freed at once here.
    GifFreeMapObject(global);
    for (const GifFrame& frame : options.frames) {
        if (frame.control_block) {
            // Fields in giflib's order: disposal, user-input flag, delay, transparent index.
            GraphicsControlBlock control{frame.disposal, false, frame.delay_cs, frame.transparent};
            GifByteType extension[4];
            const size_t length = EGifGCBToExtension(&control, extension);
            EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), GIF_OK);
        }
        ColorMapObject* local = frame.local_colours.empty() ? nullptr : make_colour_map(frame.local_colours);
        EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, int(frame.rows.front().size()),
                                   int(frame.rows.size()), frame.interlaced, local),
                  GIF_OK);
        GifFreeMapObject(local);
        put_rows(gif, frame);
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

// The encoder insists on a colour map, so the global one is cut out afterwards.
Bytes without_global_colours(Bytes gif)
{
    // Byte 10 is the packed field of the logical screen descriptor. Its low three bits n give a
    // table of 2^(n+1) three-byte colours, starting at byte 13 after the 6-byte signature and the
    // 7-byte descriptor. Clearing bit 7 drops the table flag. For the four-colour palette n is 1,
    // so 3 << 2 = 12 bytes are cut.
    const std::uint8_t flags = gif[10];
    const std::size_t table_bytes = 3u << ((flags & 0x07) + 1);
    gif[10] = flags & 0x7F;
    gif.erase(gif.begin() + 13, gif.begin() + 13 + std::ptrdiff_t(table_bytes));
    return gif;
}

// Three frames over one another, with transparency and all kinds of delay.
GifSpec layered_gif()
{
    // On a 3 × 1 screen: frame 0 draws only red (index 1 is transparent), giving RWW. Frame 1 adds
    // blue in the middle, giving RBW. Frame 2 puts ink at x = 2 without a control block, giving
    // RBK. The delays are 10 cs, 0, and none at all.
    return {3, 1,
            {{.rows = {"011"}, .transparent = 1, .delay_cs = 10},
             {.rows = {"121"}, .transparent = 1, .delay_cs = 0},
             {.left = 2, .rows = {"3"}, .control_block = false}}};
}

// --- JPEG -------------------------------------------------------------------

struct PlainJpegCase {
    int width;
    int height;
    // Grey JPEGs are encoded from the red channel only, so grey cases give all three channels the
    // same value.
    bool grey;
    Rgb colour;
};

// gtest prints this in failure messages instead of raw bytes.
void PrintTo(const PlainJpegCase& c, std::ostream* out)
{
    *out << c.width << 'x' << c.height << (c.grey ? " grey" : "");
}

class PlainJpeg : public testing::TestWithParam<PlainJpegCase> { };

TEST_P(PlainJpeg, DecodesToOneOpaqueFrameOfItsSizeAndColour)
{
    const PlainJpegCase c = GetParam();
    const auto picture = decode(encode_jpeg(c.width, c.height, c.grey, [&](int, int) { return c.colour; }));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    ASSERT_EQ(picture->frames.size(), 1u);
    EXPECT_EQ(picture->frames[0].delay_ms, 0);
    EXPECT_FALSE(picture->animated());
    expect_well_formed(*picture);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            expect_near(pixel(picture->frames[0], x, y), c.colour, 4,
                        "at " + std::to_string(x) + ", " + std::to_string(y));
}

// Sizes that are not multiples of 8 or 16 exercise partial blocks at the right and bottom edges.
INSTANTIATE_TEST_SUITE_P(Sizes, PlainJpeg,
                         testing::Values(PlainJpegCase{1, 1, false, {200, 60, 20}},
                                         PlainJpegCase{13, 7, false, {30, 140, 220}},
                                         PlainJpegCase{25, 25, false, {90, 200, 120}},
                                         PlainJpegCase{17, 3, true, {90, 90, 90}}));

TEST(JpegDecoding, KeepsEveryQuarterInItsPlace)
{
    const auto picture = decode(quartered_jpeg());
    ASSERT_TRUE(picture);
    const toolkit::PictureFrame& frame = picture->frames[0];
    expect_near(pixel(frame, 8, 8), kRed, 8, "top left");
    expect_near(pixel(frame, 24, 8), kGreen, 8, "top right");
    expect_near(pixel(frame, 8, 24), kBlue, 8, "bottom left");
    expect_near(pixel(frame, 24, 24), {200, 150, 40}, 8, "bottom right");
}

// --- GIF --------------------------------------------------------------------

TEST(GifDecoding, OneFrameShowsTransparentPixelsInTheirPaletteColourOnWhite)
{
    // A 2 × 2 frame at (1, 1) on a 4 × 3 screen. The expected GRGW row shows that a still picture
    // draws the transparent index 1 in its palette colour, green, and that its 30 cs delay becomes
    // 0 ms.
    const GifFrame corner{.left = 1, .top = 1, .rows = {"01", "23"}, .transparent = 1, .delay_cs = 30};
    const auto picture = decode(encode_gif({4, 3, {corner}}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(picture->height, 3);
    ASSERT_EQ(picture->frames.size(), 1u);
    EXPECT_EQ(picture->frames[0].delay_ms, 0);
    expect_well_formed(*picture);
    expect_frame(picture->frames[0], {"WWWW", "WRGW", "WBKW"});
}

TEST(GifDecoding, ComposesFramesOnWhiteLeavingTransparentPixelsOut)
{
    const auto picture = decode(encode_gif(layered_gif()));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->frames.size(), 3u);
    EXPECT_TRUE(picture->animated());
    expect_well_formed(*picture);
    expect_frame(picture->frames[0], {"RWW"});
    expect_frame(picture->frames[1], {"RBW"});
    expect_frame(picture->frames[2], {"RBK"});
    // 10 hundredths; 0 and a frame without a control block count as 50 ms.
    EXPECT_EQ(picture->frames[0].delay_ms, 100);
    EXPECT_EQ(picture->frames[1].delay_ms, toolkit::kZeroDelayMs);
    EXPECT_EQ(picture->frames[2].delay_ms, toolkit::kZeroDelayMs);
}

TEST(GifDecoding, FramesDoNotShareTheirSurfaces)
{
    // Each frame must own its surface; sharing one would let composing a later frame overwrite an
    // earlier one.
    const auto picture = decode(encode_gif(layered_gif()));
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->frames[0].image.get(), picture->frames[1].image.get());
    EXPECT_NE(picture->frames[1].image.get(), picture->frames[2].image.get());
}

// Decoded on demand, an animation has only its first frame composed until
// the others are asked for, and then the same pixels as decoded whole; copies
// of the picture share what was composed.
TEST(GifDecoding, LaterFramesAreComposedWhenAskedFor)
{
    const Bytes gif = encode_gif(layered_gif());
    auto picture = toolkit::decode_picture_on_demand(gif);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->frames.size(), 3u);
    EXPECT_TRUE(picture->frames[0].image);
    EXPECT_FALSE(picture->frames[1].image) << "composed before it was asked for";
    EXPECT_FALSE(picture->frames[2].image);
    EXPECT_EQ(picture->frames[2].delay_ms, toolkit::kZeroDelayMs);
    expect_frame(picture->frames[0], {"RWW"});

    // The copy is taken while only frame 0 is composed.
    toolkit::Picture copy = *picture;
    picture->compose_frame(2);
    // Composing frame 2 directly does not fill in frame 1's image.
    EXPECT_FALSE(picture->frames[1].image);
    expect_frame(picture->frames[2], {"RBK"});
    copy.compose_frame(1);
    copy.compose_frame(2);
    expect_frame(copy.frames[1], {"RBW"});
    // The copy asked for frame 2 after the original had composed it, and it receives the very same
    // surface.
    EXPECT_EQ(copy.frames[2].image.get(), picture->frames[2].image.get());
}

// A missing file yields empty bytes, which then fail to decode and trip the ASSERT in the test.
Bytes file_bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares row by row over width × 4 bytes, skipping any stride padding. The flushes make pending
// cairo drawing reach memory before it is read. The unused top byte of each RGB24 word is compared
// too.
bool same_pixels(cairo_surface_t* a, cairo_surface_t* b)
{
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b))
        return false;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    for (int y = 0; y < height; ++y) {
        if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                        cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b),
                        static_cast<std::size_t>(width) * 4) != 0)
            return false;
    }
    return true;
}

// Read frame by frame from lasting bytes, an animation composes exactly the
// frames it has decoded whole, with the same delays, and reads a frame's
// data only when the frame is first asked for.
TEST(GifDecoding, FramesReadOneAtATimeAreTheFramesDecodedWhole)
{
    struct Case {
        const char* what;
        Bytes gif;
    };
    // Nine rows, so each of the four interlace passes gets at least one.
    const std::vector<std::string> rows = {"01", "12", "23", "30", "01", "12", "23", "30", "01"};
    // The same rows with each pair swapped. With index 3 transparent in the second frame, the
    // first frame shows through in places.
    const std::vector<std::string> turned = {"10", "21", "32", "03", "10", "21", "32", "03", "10"};
    const GifSpec interlaced{2, 9, {{.rows = rows, .delay_cs = 5, .interlaced = true},
                                    {.rows = turned, .transparent = 3, .delay_cs = 7, .interlaced = true}}};
    // Frame 1 restores what lay under it, frame 0 clears to background, and frame 2 has no control
    // block, so every disposal path is taken on streamed data.
    GifSpec disposals = layered_gif();
    disposals.frames[0].disposal = DISPOSE_BACKGROUND;
    disposals.frames[1].disposal = DISPOSE_PREVIOUS;
    disposals.frames[1].control_block = true;
    disposals.frames[2].control_block = false;
    const Case cases[] = {
        {"layered frames", encode_gif(layered_gif())},
        {"interlaced frames", encode_gif(interlaced)},
        {"disposals, a frame without control block", encode_gif(disposals)},
        {"the program's ball", file_bytes(SOURCE_DIR "/src/ui/pictures/ball.gif")},
        {"the program's ball at 3x", file_bytes(SOURCE_DIR "/src/ui/pictures/ball@3x.gif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto whole = toolkit::decode_picture(c.gif);
        auto streamed = toolkit::decode_lasting_picture_on_demand(c.gif);
        ASSERT_TRUE(whole && streamed);
        ASSERT_TRUE(whole->animated());
        ASSERT_EQ(streamed->frames.size(), whole->frames.size());
        EXPECT_EQ(streamed->width, whole->width);
        EXPECT_EQ(streamed->height, whole->height);
        // The last frame has not been read yet, so its image must still be empty.
        EXPECT_FALSE(streamed->frames.back().image) << "read before it was asked for";
        for (std::size_t i = 0; i < whole->frames.size(); ++i) {
            // Frames are composed in order, as playback would ask for them.
            streamed->compose_frame(i);
            ASSERT_TRUE(streamed->frames[i].image) << "frame " << i;
            EXPECT_TRUE(same_pixels(streamed->frames[i].image.get(), whole->frames[i].image.get())) << "frame " << i;
            EXPECT_EQ(streamed->frames[i].delay_ms, whole->frames[i].delay_ms) << "frame " << i;
        }
    }
}

// Once an animation's last frame is composed, what only composing needed (the
// canvas, the frame's indices) is given back: composing the last frame adds
// that frame's image and takes the canvas of the same size away.
TEST(GifDecoding, GivesBackWhatComposingNeededAfterTheLastFrame)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own figures";
#else
    // Bytes the allocator has handed out and not had back.
    auto bytes_in_use = [] {
        // glibc's figures: uordblks counts bytes handed out from the heap arenas and hblkhd bytes
        // in separately mapped blocks, so the sum is all bytes allocated and not yet freed.
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    const Bytes gif = file_bytes(SOURCE_DIR "/src/ui/pictures/ball@3x.gif");
    using Decoder = std::optional<toolkit::Picture> (*)(std::span<const std::uint8_t>);
    // Both on-demand decoders are measured, since each keeps a composing canvas between frames.
    const std::pair<const char*, Decoder> decoders[] = {
        {"decoded whole", toolkit::decode_picture_on_demand},
        {"read frame by frame", toolkit::decode_lasting_picture_on_demand},
    };
    for (auto [what, decode_with] : decoders) {
        SCOPED_TRACE(what);
        auto picture = decode_with(gif);
        ASSERT_TRUE(picture && picture->animated());
        const std::size_t last = picture->frames.size() - 1;
        for (std::size_t i = 0; i < last; ++i)
            picture->compose_frame(i);
        // Every earlier frame is already composed, so the only change measured is the last frame's
        // own work.
        const std::size_t before = bytes_in_use();
        picture->compose_frame(last);
        const std::size_t after = bytes_in_use();
        cairo_surface_t* image = picture->frames[last].image.get();
        ASSERT_NE(image, nullptr);
        const std::size_t frame_bytes =
            static_cast<std::size_t>(cairo_image_surface_get_stride(image)) * cairo_image_surface_get_height(image);
        // The new image adds about frame_bytes and giving back the same-sized canvas removes about
        // as much, so the net change is near zero. Had the canvas been kept, after would be about
        // before + frame_bytes, past the half-frame margin.
        EXPECT_LT(after, before + frame_bytes / 2) << "the canvas was kept";
    }
#endif
}

struct DisposalCase {
    int disposal;
    std::string last_frame;
};

// Shows the disposal number in test output instead of the struct's bytes.
void PrintTo(const DisposalCase& c, std::ostream* out) { *out << "disposal " << c.disposal; }

class GifDisposal : public testing::TestWithParam<DisposalCase> { };

// Red everywhere, then green on the left disposed as the case says, then blue on the right.
TEST_P(GifDisposal, DecidesWhatTheNextFrameIsDrawnOver)
{
    // A 2 × 1 screen: frame 0 is red everywhere, frame 1 puts green on the left, and frame 2 puts
    // blue on the right. After frame 1, disposal none or unspecified keeps green (GB), background
    // clears to white rather than to the screen's background index 0, red (WB), and previous
    // restores red (RB).
    const auto picture = decode(encode_gif({2, 1,
                                            {{.rows = {"00"}, .delay_cs = 5},
                                             {.rows = {"1"}, .delay_cs = 5, .disposal = GetParam().disposal},
                                             {.left = 1, .rows = {"2"}, .delay_cs = 5}}}));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->frames.size(), 3u);
    expect_frame(picture->frames[1], {"GR"});
    expect_frame(picture->frames[2], {GetParam().last_frame});
}

INSTANTIATE_TEST_SUITE_P(Modes, GifDisposal,
                         testing::Values(DisposalCase{DISPOSAL_UNSPECIFIED, "GB"}, DisposalCase{DISPOSE_DO_NOT, "GB"},
                                         DisposalCase{DISPOSE_BACKGROUND, "WB"}, DisposalCase{DISPOSE_PREVIOUS, "RB"}));

struct ClipCase {
    const char* name;
    GifSpec gif;
    std::vector<std::string> expected;
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class GifClipping : public testing::TestWithParam<ClipCase> { };

TEST_P(GifClipping, DrawsOnlyThePartOfAFrameOnTheScreen)
{
    const auto picture = decode(encode_gif(GetParam().gif));
    ASSERT_TRUE(picture);
    expect_well_formed(*picture);
    expect_frame(picture->frames.back(), GetParam().expected);
}

// PastRightAndBottom puts a 3 × 3 frame at (1, 1) on a 3 × 2 screen, so only its top-left pixels 0
// and 1 land, at (1, 1) and (2, 1). LargerThanScreen keeps the 2 × 2 corner of a 4 × 3 frame.
// WhollyOutside places its second frame at (5, 3) on a 2 × 1 screen, so it draws nothing and the
// first frame shows unchanged. The name generator turns each case's name into its test-name
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Frames, GifClipping,
    testing::Values(ClipCase{"PastRightAndBottom",
                             {3, 2, {{.left = 1, .top = 1, .rows = {"012", "123", "230"}}}},
                             {"WWW", "WRG"}},
                    ClipCase{"LargerThanScreen", {2, 2, {{.rows = {"0123", "1230", "2301"}}}}, {"RG", "GB"}},
                    ClipCase{"WhollyOutside",
                             {2, 1, {{.rows = {"02"}}, {.left = 5, .top = 3, .rows = {"11"}}}},
                             {"RB"}}),
    [](const auto& info) { return info.param.name; });

TEST(GifDecoding, PutsInterlacedRowsInDisplayOrder)
{
    // The rows are given in display order and written in pass order, so the expected colours show
    // that the decoder puts each row back in place.
    const GifFrame interlaced{.rows = {"0", "1", "2", "3", "3", "2", "1", "0", "1"}, .interlaced = true};
    const auto picture = decode(encode_gif({1, 9, {interlaced}}));
    ASSERT_TRUE(picture);
    expect_frame(picture->frames[0], {"R", "G", "B", "K", "K", "B", "G", "R", "G"});
}

// A two-colour map still codes indices 2 and 3: they have no colour and are left out.
TEST(GifDecoding, LeavesOutIndicesBeyondTheColourMap)
{
    const std::vector<Rgb> two_colours{kRed, kGreen};
    // With the global map holding red and green only, indices 2 and 3 draw nothing and the white
    // background stays.
    const auto still = decode(encode_gif({4, 1, {{.rows = {"0123"}}}, two_colours}));
    ASSERT_TRUE(still);
    expect_frame(still->frames[0], {"RGWW"});

    const auto animated =
        decode(encode_gif({4, 1, {{.rows = {"2222"}}, {.rows = {"1230"}, .local_colours = two_colours}}}));
    ASSERT_TRUE(animated);
    expect_frame(animated->frames[1], {"GBBR"});
}

TEST(GifDecoding, RefusesAFrameWithoutAnyColourMap)
{
    const GifSpec options{2, 1, {{.rows = {"01"}}}};
    ASSERT_TRUE(decode(encode_gif(options)));
    // Without a global table and without a local one, the frame has no colours at all, and
    // decoding gives nothing.
    EXPECT_FALSE(decode(without_global_colours(encode_gif(options))));

    GifSpec local_only{2, 1, {{.rows = {"01"}, .local_colours = kPalette}}};
    // A local map alone is enough.
    EXPECT_TRUE(decode(without_global_colours(encode_gif(local_only))));
}

// --- Sizes and broken bytes ----------------------------------------------------

struct SizeCase {
    const char* name;
    Bytes bytes;
    bool decodes;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class PictureSize : public testing::TestWithParam<SizeCase> { };

TEST_P(PictureSize, IsLimitedTo8192PixelsASide)
{
    EXPECT_EQ(decode(GetParam().bytes).has_value(), GetParam().decodes);
}

// GifEmptyScreen refuses a 0 × 0 screen. GifFrameTooWide shows that the limit applies to a frame's
// own size too, even on a 1 × 1 screen.
INSTANTIATE_TEST_SUITE_P(
    Limits, PictureSize,
    testing::Values(SizeCase{"JpegWidest", plain_jpeg(8192, 1, kRed), true},
                    SizeCase{"JpegTooWide", plain_jpeg(8193, 1, kRed), false},
                    SizeCase{"JpegTooTall", plain_jpeg(1, 8193, kRed), false},
                    SizeCase{"GifWidest", encode_gif({8192, 1, {{.rows = {"0"}}}}), true},
                    SizeCase{"GifTooWide", encode_gif({8193, 1, {{.rows = {"0"}}}}), false},
                    SizeCase{"GifTooTall", encode_gif({1, 8193, {{.rows = {"0"}}}}), false},
                    SizeCase{"GifEmptyScreen", encode_gif({0, 0, {{.rows = {"0"}}}}), false},
                    SizeCase{"GifFrameTooWide", encode_gif({1, 1, {{.rows = {std::string(8193, '0')}}}}), false}),
    [](const auto& info) { return info.param.name; });

struct ValidCase {
    const char* name;
    Bytes bytes;
};

void PrintTo(const ValidCase& c, std::ostream* out) { *out << c.name; }

class TruncatedPicture : public testing::TestWithParam<ValidCase> { };

TEST_P(TruncatedPicture, DecodesOnlyWhenComplete)
{
    const Bytes& whole = GetParam().bytes;
    ASSERT_TRUE(decode(whole));
    // Every shorter prefix must fail, from the empty one up to one byte short; this decodes the
    // picture once per byte of its length.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(decode(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length)))) << "cut at " << length;
}

Bytes grey_ramp_jpeg()
{
    // Red values of x × 10, from 0 to 190 across the 20 columns; as a grey picture this is a
    // horizontal ramp.
    return encode_jpeg(20, 12, true, [](int x, int) { return Rgb{x * 10, 0, 0}; });
}

Bytes interlaced_gif()
{
    return encode_gif({2, 9, {{.rows = {"01", "12", "23", "30", "01", "12", "23", "30", "01"}, .interlaced = true}}});
}

INSTANTIATE_TEST_SUITE_P(Formats, TruncatedPicture,
                         testing::Values(ValidCase{"Jpeg", quartered_jpeg()}, ValidCase{"GreyJpeg", grey_ramp_jpeg()},
                                         ValidCase{"AnimatedGif", encode_gif(layered_gif())},
                                         ValidCase{"InterlacedGif", interlaced_gif()}),
                         [](const auto& info) { return info.param.name; });

// --- Declared sizes against the bytes that must hold them ------------------------

// Sets the size in a JPEG's frame header.
Bytes with_jpeg_size(Bytes jpeg, int width, int height)
{
    // Looks for the first SOF0 (baseline) or SOF2 (progressive) marker, starting after the 2-byte
    // start-of-image marker. After the marker come a 2-byte length and a 1-byte precision, then
    // the height and the width, each as a big-endian 16-bit value. Only the first header found is
    // changed.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = std::uint8_t(height >> 8), jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8), jpeg[i + 8] = std::uint8_t(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// The densest GIF coding there is, of one colour: after a clear code each LZW
// code is the entry it defines (one pixel longer than the one before), until
// the table is full; then its longest entry, 4091 pixels, again and again,
// with no clear code. The last code is an earlier entry of just the pixels left.
Bytes densest_gif(int width, int height)
{
    constexpr int kMinCodeSize = 2;
    // With a minimum code size of 2, codes 0–3 are pixels, 4 is clear and 5 is end, so the first
    // free table entry is 6.
    constexpr unsigned kClear = 1u << kMinCodeSize, kEnd = kClear + 1;
    Bytes data;
    std::uint64_t bits = 0;
    int bit_count = 0;
    // Codes start one bit wider than the minimum code size, as GIF's LZW does.
    int code_width = kMinCodeSize + 1;
    // Packs codes least significant bit first, as GIF requires, sending every completed byte.
    auto put = [&](unsigned code) {
        bits |= std::uint64_t{code} << bit_count;
        for (bit_count += code_width; bit_count >= 8; bit_count -= 8, bits >>= 8)
            data.push_back(std::uint8_t(bits));
    };
    std::vector<unsigned> length(kEnd + 1, 1); // of each entry's string
    put(kClear);
    long long left = (long long)width * height;
    bool first = true;
    while (left > 0) {
        unsigned code;
        if (first)
            code = 0;
        else if (length.size() < 4096)
            code = unsigned(length.size()); // the entry this code defines
        else
            code = 4095;
        // A code equal to the table's size names the entry the decoder is about to add: the
        // previous string plus its first pixel, one pixel longer than the last entry. With
        // length's size at 6, code 6 covers 2 pixels, code 7 covers 3, and so on.
        const unsigned pixels = code < length.size() ? length[code] : length.back() + 1;
        if (pixels > left) // an earlier entry of just the pixels left (entry e holds e - 4)
            code = left == 1 ? 0 : unsigned(left + 4);
        left -= code == 0 ? 1 : (code < length.size() ? length[code] : length.back() + 1);
        put(code);
        // Each code after the first adds one table entry in the decoder, one pixel longer than the
        // last, until all 4096 codes are in use.
        if (!first && length.size() < 4096)
            length.push_back(length.back() + 1);
        first = false;
        // The width grows once the table reaches 2^width entries, and stops at 12 bits. From then
        // on no entries are added and no clear code is sent.
        if (length.size() == (1u << code_width) && code_width < 12)
            ++code_width;
    }
    put(kEnd);
    // Sends the last, partly filled byte.
    if (bit_count > 0)
        data.push_back(std::uint8_t(bits));

    // The rest of the file is written by hand. After the signature and the screen size come a
    // packed byte 0x80, meaning a global table of 2^(0+1) colours, then background and aspect
    // bytes and the two colours. Next come the image separator, a frame covering the whole screen,
    // a packed byte 0 (no local table, not interlaced), the minimum code size, and the data in
    // sub-blocks of at most 255 bytes, each after its length. A zero block and the trailer close
    // the file.
    Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&gif](int value) { gif.push_back(std::uint8_t(value)), gif.push_back(std::uint8_t(value >> 8)); };
    put16(width), put16(height);
    gif.insert(gif.end(), {0x80, 0, 0, 10, 20, 30, 255, 255, 255}); // two global colours
    gif.push_back(0x2C);
    put16(0), put16(0), put16(width), put16(height);
    gif.push_back(0);
    gif.push_back(kMinCodeSize);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t size = std::min<std::size_t>(255, data.size() - at);
        gif.push_back(std::uint8_t(size));
        gif.insert(gif.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + size));
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

// Sets the size of a GIF's first frame (its descriptor follows the two colours of densest_gif).
Bytes with_first_frame_size(Bytes gif, int width, int height)
{
    // 6 signature bytes, 7 screen descriptor bytes and 6 bytes of two colours put the image
    // separator at offset 19. Its width and height follow the 4 position bytes as little-endian
    // 16-bit values.
    const std::size_t descriptor = 6 + 7 + 6;
    EXPECT_EQ(gif.at(descriptor), 0x2C);
    gif[descriptor + 5] = std::uint8_t(width), gif[descriptor + 6] = std::uint8_t(width >> 8);
    gif[descriptor + 7] = std::uint8_t(height), gif[descriptor + 8] = std::uint8_t(height >> 8);
    return gif;
}

// The LZW data bytes of a densest_gif.
std::size_t lzw_bytes(const Bytes& gif)
{
    std::size_t total = 0;
    // Starts past the 10-byte image descriptor and the minimum-code-size byte, then adds up
    // sub-block lengths up to the zero terminator.
    for (std::size_t at = 6 + 7 + 6 + 10 + 1; gif.at(at) != 0; at += gif[at] + 1)
        total += gif[at];
    return total;
}

TEST(DeclaredSize, TheDensestGifDecodesAndLiesAtTheBound)
{
    // Wide enough that the table fills and the longest entry repeats.
    const int width = 4096, height = 2560;
    const Bytes densest = densest_gif(width, height);
    const std::optional<toolkit::Picture> picture = decode(densest);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, width);
    // The last pixel is colour 0 of densest_gif's table, so the repeats ran to the very end of the
    // frame.
    EXPECT_EQ(pixel(picture->frames.front(), width - 1, height - 1), (Rgb{10, 20, 30}));
    EXPECT_TRUE(toolkit::gif_can_hold_declared_frames(densest));
    // The bound is 8192 / 3 pixels a byte, which only the repeats reach
    // (4091 pixels in 12 bits); with the table's growth this frame gets more
    // than half way there.
    const long long most_rows = (long long)lzw_bytes(densest) * 8192 / 3 / width;
    EXPECT_LT(most_rows, 2 * height);
    EXPECT_TRUE(toolkit::gif_can_hold_declared_frames(with_first_frame_size(densest, width, int(most_rows))));
    EXPECT_FALSE(toolkit::gif_can_hold_declared_frames(with_first_frame_size(densest, width, int(most_rows) + 1)));
}

TEST(DeclaredSize, AFrameLargerThanItsDataCanHoldIsRefusedBeforeDecoding)
{
    // A 4 × 4 frame needs only a few data bytes, far fewer than any of the declared sizes below
    // could fill.
    const Bytes small = densest_gif(4, 4);
    for (auto [width, height] : {std::pair{8192, 8192}, {8192, 64}, {64, 8192}}) {
        const Bytes lying = with_first_frame_size(small, width, height);
        EXPECT_FALSE(toolkit::gif_can_hold_declared_frames(lying)) << width << " x " << height;
        EXPECT_FALSE(decode(lying));
    }
    // A large screen is no claim about the data: only the frames are.
    Bytes wide_screen = small;
    // Bytes 6 and 7 hold the screen width, little-endian, so 0x2000 is 8192.
    wide_screen[6] = 0x00, wide_screen[7] = 0x20; // 8192 wide
    EXPECT_TRUE(toolkit::gif_can_hold_declared_frames(wide_screen));
}

TEST(DeclaredSize, JpegsOfTheDensestHuffmanCodingDecodeAndLyingOnesAreRefused)
{
    // A flat colour leaves almost no coefficients to code, so the entropy data is as short as
    // these codings make it.
    const auto flat = [](int, int) { return Rgb{90, 90, 90}; };
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"baseline colour", encode_jpeg(512, 384, false, flat)},
        {"progressive grey", encode_jpeg(1024, 1024, true, flat, JpegCoding::progressive)},
        {"progressive colour", encode_jpeg(600, 400, false, flat, JpegCoding::progressive)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(toolkit::jpeg_can_hold_declared_size(c.bytes)) << c.name;
        EXPECT_TRUE(decode(c.bytes)) << c.name;
        // Data coded for a smaller picture, now declaring 8192 × 8192.
        const Bytes lying = with_jpeg_size(c.bytes, 8192, 8192);
        EXPECT_FALSE(toolkit::jpeg_can_hold_declared_size(lying)) << c.name;
        EXPECT_FALSE(decode(lying)) << c.name;
    }
}

TEST(DeclaredSize, ArithmeticCodedJpegsAreRefused)
{
    // Arithmetic coding is refused by the size check and by decoding alike, even though the
    // picture itself is small.
    const Bytes arithmetic = encode_jpeg(16, 16, false, [](int, int) { return kRed; }, JpegCoding::arithmetic);
    EXPECT_FALSE(toolkit::jpeg_can_hold_declared_size(arithmetic));
    EXPECT_FALSE(decode(arithmetic));
}

TEST(DecodingStorage, RunningOutGivesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than a limit on it allows";
#endif
    // A 1 x 1 frame on an 8192 x 8192 screen: composing it needs 256 MiB.
    const Bytes gif = encode_gif({8192, 8192, {{.rows = {"0"}}}});
    // Runs in the child process of a death test, so the address-space limit and the exit affect
    // only that child. The first field of /proc/self/statm is the program's total size in pages.
    // The limit leaves 64 MiB above that, well under the 8192 × 8192 × 4 = 268,435,456 bytes of
    // the canvas. The child exits with 0 only when decoding gives nothing.
    auto decode_with_little_storage = [&gif] {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t in_use = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        const rlimit limit{in_use + (64u << 20), in_use + (64u << 20)};
        setrlimit(RLIMIT_AS, &limit);
        std::exit(decode(gif) ? 1 : 0);
    };
    EXPECT_EXIT(decode_with_little_storage(), testing::ExitedWithCode(0), "");
}

// Appends the low 8 bits of count draws from the generator to prefix.
Bytes random_bytes(std::mt19937& generator, Bytes prefix, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        prefix.push_back(std::uint8_t(generator()));
    return prefix;
}

TEST(UndecodableBytes, GiveNothing)
{
    const Bytes jpeg = quartered_jpeg();
    const Bytes gif = encode_gif(layered_gif());
    // Among these, the unknown signature is PNG's, a format neither decoder reads. Setting byte 4
    // turns the version into GIF88a.
    std::vector<std::pair<std::string, Bytes>> cases{
        {"empty", {}},
        {"signature only", {'G', 'I', 'F', '8', '9', 'a'}},
        {"start of image only", {0xFF, 0xD8, 0xFF}},
        {"unknown signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}},
        {"GIF with an unknown version", [&] { Bytes b = gif; b[4] = '8'; return b; }()},
        {"JPEG without its first byte", Bytes(jpeg.begin() + 1, jpeg.end())},
    };
    // A fixed seed makes the random cases the same on every run.
    std::mt19937 generator(20240611);
    const Bytes gif_screen(gif.begin(), gif.begin() + 13);
    const Bytes jpeg_half(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2));
    // Fifty rounds with lengths 1, 21, … 981 bytes, each after four different prefixes, give 200
    // random cases on top of the fixed ones.
    for (int round = 0; round < 50; ++round) {
        const std::size_t count = 1 + round * 20;
        cases.emplace_back("random", random_bytes(generator, {}, count));
        cases.emplace_back("random after a JPEG start", random_bytes(generator, {0xFF, 0xD8, 0xFF}, count));
        cases.emplace_back("random after a GIF screen", random_bytes(generator, gif_screen, count));
        cases.emplace_back("random after half a JPEG", random_bytes(generator, jpeg_half, count));
    }
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(decode(bytes)) << name << ", " << bytes.size() << " bytes";
}

} // namespace
