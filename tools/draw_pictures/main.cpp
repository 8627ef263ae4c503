// draw_pictures <repository root>
//
// Draws every built-in picture and writes it into the source tree:
//   src/symbols/pictures/symbol_01.jpg ... symbol_18.jpg
//   src/ui/pictures/ball.gif, banner.gif, hand_cursor.png
//   src/ui/pictures/icon_16.png ... icon_256.png and icon.svg, the program icon
//     at the desktop's sizes (the program itself builds in 32 to 96 and 256)
//   docs/pictures.png (a contact sheet of all of them)
// and, for high-density screens, each picture the window shows drawn again
// from the same paths at 2 and 3 times its size, named with @2x and @3x
// (symbol_01@2x.jpg, ball@3x.gif, ...; the 64 and 96 pixel icons are the 32
// pixel one's), with docs/pictures_renditions.png as their contact sheet.

#include "ball.hpp"
#include "banner.hpp"
#include "canvas.hpp"
#include "contact_sheet.hpp"
#include "cursor.hpp"
#include "quantise.hpp"
#include "symbols.hpp"
#include "writers.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;
using namespace pictures;

namespace {

constexpr int kJpegQuality = 90;
constexpr std::uint8_t kTransparent = 255;
// The freedesktop icon theme's usual application sizes, and the scalable
// icon's nominal size.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};
constexpr int kIconSvgSize = 256;

// GIF transparency is all or nothing. Pixels that are almost clear become
// transparent; the rest are blended onto the ground the picture is shown on,
// so their antialiased edges look right there.
Image flatten_onto(const Image& image, Rgb ground, int clear_below) {
    Image out = image;
    for (Rgba& p : out.pixels) {
        if (p.a < clear_below) {
            p = {};
            continue;
        }
        auto blend = [&](std::uint8_t c, std::uint8_t g) {
            return static_cast<std::uint8_t>((c * p.a + g * (255 - p.a) + 127) / 255);
        };
        p = {blend(p.r, ground.r), blend(p.g, ground.g), blend(p.b, ground.b), 255};
    }
    return out;
}

// A 256-entry palette: the quantised colours, then black up to the transparent slot.
std::array<Rgb, 256> full_palette(const std::vector<Rgb>& colours) {
    std::array<Rgb, 256> palette{};
    std::copy(colours.begin(), colours.end(), palette.begin());
    return palette;
}

double transparent_share(const std::vector<std::uint8_t>& frame) {
    return std::count(frame.begin(), frame.end(), kTransparent) / double(frame.size());
}

void report(const fs::path& path) {
    std::printf("%8ju  %s\n", static_cast<std::uintmax_t>(fs::file_size(path)), path.string().c_str());
}

// "name.ext" at scale 1, "name@2x.ext" at scale 2 and so on.
std::string scaled_name(const std::string& stem, const char* extension, int scale) {
    return stem + (scale == 1 ? "" : "@" + std::to_string(scale) + "x") + extension;
}

void write_symbols(const fs::path& root, int scale) {
    const fs::path dir = root / "src/symbols/pictures";
    fs::create_directories(dir);
    const std::vector<Image> symbols = draw_symbols(scale);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "symbol_%02zu", i + 1);
        const std::string name = scaled_name(stem, ".jpg", scale);
        write_jpeg(dir / name, symbols[i], kJpegQuality);
        report(dir / name);
    }
}

void write_ball(const fs::path& dir, int scale) {
    const std::array<Image, 2> drawn = draw_ball_frames(scale);
    // The program composes the animation on white.
    const std::array<Image, 2> frames = {flatten_onto(drawn[0], {255, 255, 255}, 26),
                                         flatten_onto(drawn[1], {255, 255, 255}, 26)};
    const std::vector<Rgb> colours = build_palette({&frames[0], &frames[1]}, 255);
    GifPicture gif;
    gif.width = kBallWidth * scale;
    gif.height = kBallHeight * scale;
    gif.palette = full_palette(colours);
    for (const Image& f : frames)
        gif.frames.push_back(map_to_palette(f, colours, kTransparent, 5.0));
    gif.delay = 50;
    gif.disposal = 1; // each frame is drawn over the previous one
    gif.looping = true;
    const fs::path path = dir / scaled_name("ball", ".gif", scale);
    write_gif(path, gif);
    report(path);
    std::printf("          ball: %zu colours, transparent %.1f%% / %.1f%%\n", colours.size(),
                100 * transparent_share(gif.frames[0]), 100 * transparent_share(gif.frames[1]));
}

void write_banner(const fs::path& dir, int scale) {
    // A still GIF is shown without its transparency, the clear ground as its
    // palette colour: black.
    const Image banner = flatten_onto(draw_banner(scale), {0, 0, 0}, 8);
    const std::vector<Rgb> colours = build_palette({&banner}, 255);
    GifPicture gif;
    gif.width = kBannerWidth * scale;
    gif.height = kBannerHeight * scale;
    gif.palette = full_palette(colours);
    gif.frames.push_back(map_to_palette(banner, colours, kTransparent, 0.0));
    const fs::path path = dir / scaled_name("banner", ".gif", scale);
    write_gif(path, gif);
    report(path);
}

void write_icons(const fs::path& dir) {
    for (int size : kIconSizes) {
        const fs::path path = dir / ("icon_" + std::to_string(size) + ".png");
        write_png(path, draw_icon(size));
        report(path);
    }
    write_svg(dir / "icon.svg", kIconSvgSize, kIconSvgSize, [](cairo_t* cr) { draw_icon(cr, kIconSvgSize); });
    report(dir / "icon.svg");
}

void write_hand_cursor(const fs::path& dir, int scale) {
    const fs::path path = dir / scaled_name("hand_cursor", ".png", scale);
    write_png(path, draw_hand_cursor(scale));
    report(path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <repository root>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path root = argv[1];
        if (!fs::is_directory(root / "src"))
            throw std::runtime_error(root.string() + " does not look like the repository root");
        const fs::path ui = root / "src/ui/pictures";
        fs::create_directories(ui);
        write_symbols(root, 1);
        write_ball(ui, 1);
        write_banner(ui, 1);
        write_icons(ui);
        write_hand_cursor(ui, 1);
        for (int scale : {2, 3}) {
            write_symbols(root, scale);
            write_ball(ui, scale);
            write_banner(ui, scale);
            write_hand_cursor(ui, scale);
        }
        write_contact_sheet(root);
        report(root / "docs/pictures.png");
        write_renditions_sheet(root);
        report(root / "docs/pictures_renditions.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
