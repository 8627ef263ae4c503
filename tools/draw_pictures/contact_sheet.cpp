// The contact sheet decodes the files that were just written, so it shows
// what the program will show: JPEG artefacts, GIF palettes and all.

#include "contact_sheet.hpp"

#include "canvas.hpp"
#include "symbols.hpp"

#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictures {
namespace {

// Decodes a JPEG through libjpeg's stdio source; the unique_ptr closes the file on every exit,
// including the throw just below. Each pixel comes out fully opaque, since JPEG has no alpha.
Image read_jpeg(const std::filesystem::path& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file.get());
    jpeg_read_header(&cinfo, TRUE);
    // Set after jpeg_read_header, which fills in defaults, and before jpeg_start_decompress, which
    // fixes the output format; asking for RGB makes greyscale files come out with three samples
    // per pixel as well.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Image img(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    // One scanline buffer, three samples per pixel, reused for every row.
    std::vector<JSAMPLE> row(cinfo.output_width * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return img;
}

// Every frame of a GIF on its own, transparent pixels left clear.
std::vector<Image> read_gif(const std::filesystem::path& path) {
    // DGifSlurp reads every frame and its extensions into memory, so the loop below works only on
    // the saved images.
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK)
        throw std::runtime_error("cannot read " + path.string());
    std::vector<Image> frames;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // A frame's local colour map takes precedence over the file's global one.
        const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
        // Each frame gets a canvas of the whole logical screen, left clear, and is placed at its
        // Left/Top offset; frames are not composited onto earlier ones.
        Image img(gif->SWidth, gif->SHeight);
        for (int y = 0; y < s.ImageDesc.Height; ++y)
            for (int x = 0; x < s.ImageDesc.Width; ++x) {
                const int index = s.RasterBits[y * s.ImageDesc.Width + x];
                // Pixels whose index equals the control block's transparent colour are skipped, so
                // they keep the clear default from the Image constructor.
                if (index == gcb.TransparentColor)
                    continue;
                const GifColorType c = map->Colors[index];
                img.at(s.ImageDesc.Left + x, s.ImageDesc.Top + y) = {c.Red, c.Green, c.Blue, 255};
            }
        frames.push_back(std::move(img));
    }
    DGifCloseFile(gif, &error);
    return frames;
}

// cairo decodes the PNG; image_from_surface turns its premultiplied pixels back into straight
// RGBA.
Image read_png(const std::filesystem::path& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read " + path.string());
    Image img = image_from_surface(s);
    cairo_surface_destroy(s);
    return img;
}

// One labelled picture on a sheet, shown magnified by the whole number `zoom`.
struct Tile {
    std::string label;
    Image image;
    int zoom;
};

// kGap surrounds the sheet and separates tiles and rows; kLabelHeight is the band under each tile
// that holds its label.
constexpr int kGap = 16;
constexpr int kLabelHeight = 18;

// A grey checkerboard of 8-pixel cells that shows through clear pixels. The clip trims cells at
// the right and bottom edges: with w = 20 the cells at 0 and 16 are drawn, the second cut off at
// 20.
void draw_checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    const int cell = 8;
    // Odd rows start one cell in, which staggers the dark cells; all of them go into one path and
    // are filled once.
    for (int j = 0; j * cell < h; ++j)
        for (int i = (j % 2); i * cell < w; i += 2)
            cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a tile with its top left at (x, y); returns its size including the label.
void draw_tile(cairo_t* cr, const Tile& t, double x, double y) {
    const double w = t.image.width * t.zoom, h = t.image.height * t.zoom;
    draw_checkerboard(cr, x, y, w, h);
    // A fresh surface per tile, destroyed once painted.
    cairo_surface_t* s = surface_from_image(t.image);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Scaling and then nearest filtering turns each source pixel into a solid zoom by zoom block
    // with no smoothing; the filter is set on the pattern that cairo_set_source_surface has just
    // made.
    cairo_scale(cr, t.zoom, t.zoom);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);

    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    // The label's baseline sits 14 pixels below the picture, inside the kLabelHeight band.
    cairo_move_to(cr, x, y + h + 14);
    cairo_show_text(cr, t.label.c_str());
}

int tile_width(const Tile& t) { return t.image.width * t.zoom; }
int tile_height(const Tile& t) { return t.image.height * t.zoom + kLabelHeight; }

} // namespace

namespace {

// Measures first, then draws with the same arithmetic, so both passes must stay in step. A row of
// tiles 128 and 256 wide is 16 + 128 + 16 + 256 + 16 = 432 wide; the sheet is as wide as its
// widest row, and each row adds its tallest tile plus kGap.
void write_sheet(const std::vector<std::vector<Tile>>& rows, const std::filesystem::path& path) {
    int width = 0, height = kGap;
    for (const auto& r : rows) {
        int w = kGap, h = 0;
        for (const Tile& t : r) {
            w += tile_width(t) + kGap;
            h = std::max(h, tile_height(t));
        }
        width = std::max(width, w);
        height += h + kGap;
    }

    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    // The canvas starts transparent; painting it white makes the PNG opaque.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The font is set once here, and draw_tile uses it for every label.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    int y = kGap;
    for (const auto& r : rows) {
        int x = kGap, h = 0;
        for (const Tile& t : r) {
            draw_tile(cr, t, x, y);
            x += tile_width(t) + kGap;
            h = std::max(h, tile_height(t));
        }
        y += h + kGap;
    }
    // Creates the docs folder if it is missing, before the PNG is written.
    std::filesystem::create_directories(path.parent_path());
    write_png(path, canvas.image());
}

} // namespace

void write_contact_sheet(const std::filesystem::path& root) {
    const auto symbols_dir = root / "src/symbols/pictures";
    const auto ui_dir = root / "src/ui/pictures";

    // Rows of tiles, each laid out left to right.
    std::vector<std::vector<Tile>> rows;
    std::vector<Tile> row;
    // Symbols are grouped six to a row, each at 8x.
    for (int i = 1; i <= kSymbolCount; ++i) {
        char name[32];
        // The file name doubles as the label; for i = 3 it is "symbol_03.jpg".
        std::snprintf(name, sizeof name, "symbol_%02d.jpg", i);
        row.push_back({name, read_jpeg(symbols_dir / name), 8});
        if (row.size() == 6) {
            rows.push_back(std::move(row));
            row.clear();
        }
    }
    // Only the first frame is shown; at(0) throws if the GIF has no frames.
    rows.push_back({{"banner.gif (8x)", read_gif(ui_dir / "banner.gif").at(0), 8}});
    rows.push_back({{"hand_cursor.png (8x)", read_png(ui_dir / "hand_cursor.png"), 8},
                    {"icon_32.png (8x)", read_png(ui_dir / "icon_32.png"), 8},
                    {"icon_48.png (8x)", read_png(ui_dir / "icon_48.png"), 8}});
    rows.push_back({{"icon_16.png (8x)", read_png(ui_dir / "icon_16.png"), 8},
                    {"icon_24.png (8x)", read_png(ui_dir / "icon_24.png"), 8},
                    {"icon_64.png (4x)", read_png(ui_dir / "icon_64.png"), 4},
                    {"icon_128.png (2x)", read_png(ui_dir / "icon_128.png"), 2}});
    // Read once and shown as two tiles; at(1) throws if the file holds fewer than two frames.
    const std::vector<Image> ball = read_gif(ui_dir / "ball.gif");
    rows.push_back({{"ball.gif frame 1 (2x)", ball.at(0), 2},
                    {"ball.gif frame 2 (2x)", ball.at(1), 2},
                    {"icon_256.png (2x)", read_png(ui_dir / "icon_256.png"), 2}});
    write_sheet(rows, root / "docs/pictures.png");
}

void write_renditions_sheet(const std::filesystem::path& root) {
    const auto symbols_dir = root / "src/symbols/pictures";
    const auto ui_dir = root / "src/ui/pictures";

    std::vector<std::vector<Tile>> rows;
    std::vector<Tile> row;
    for (int i = 1; i <= kSymbolCount; ++i) {
        char name[32];
        // The 3x renditions are shown at 2x, nine to a row.
        std::snprintf(name, sizeof name, "symbol_%02d@3x.jpg", i);
        row.push_back({name, read_jpeg(symbols_dir / name), 2});
        if (row.size() == 9) {
            rows.push_back(std::move(row));
            row.clear();
        }
    }
    // Each picture at 1x, 2x and 3x, magnified to one shown size.
    rows.push_back({{"symbol_06.jpg (6x)", read_jpeg(symbols_dir / "symbol_06.jpg"), 6},
                    {"symbol_06@2x.jpg (3x)", read_jpeg(symbols_dir / "symbol_06@2x.jpg"), 3},
                    {"symbol_06@3x.jpg (2x)", read_jpeg(symbols_dir / "symbol_06@3x.jpg"), 2},
                    {"hand_cursor.png (6x)", read_png(ui_dir / "hand_cursor.png"), 6},
                    {"hand_cursor@2x.png (3x)", read_png(ui_dir / "hand_cursor@2x.png"), 3},
                    {"hand_cursor@3x.png (2x)", read_png(ui_dir / "hand_cursor@3x.png"), 2}});
    rows.push_back({{"banner.gif (6x)", read_gif(ui_dir / "banner.gif").at(0), 6}});
    rows.push_back({{"banner@2x.gif (3x)", read_gif(ui_dir / "banner@2x.gif").at(0), 3}});
    rows.push_back({{"banner@3x.gif (2x)", read_gif(ui_dir / "banner@3x.gif").at(0), 2}});
    // The zooms make each rendition appear at six times its 1x size: 32 at 6x, 64 at 3x and 96 at
    // 2x all come to 192 pixels.
    rows.push_back({{"icon_32.png (6x)", read_png(ui_dir / "icon_32.png"), 6},
                    {"icon_64.png (3x)", read_png(ui_dir / "icon_64.png"), 3},
                    {"icon_96.png (2x)", read_png(ui_dir / "icon_96.png"), 2}});
    rows.push_back({{"ball.gif frame 1 (2x)", read_gif(ui_dir / "ball.gif").at(0), 2},
                    {"ball@2x.gif frame 1 (1x)", read_gif(ui_dir / "ball@2x.gif").at(0), 1}});
    write_sheet(rows, root / "docs/pictures_renditions.png");
}

} // namespace pictures
