// The yardstick for the program's start-up: the plainest program on the same
// stack. It opens an SDL window of the main window's size (SDL's X11 driver,
// no framebuffer acceleration, as the program does), draws the texts the
// program shows at first sight with cairo and Pango in the same faces and
// sizes, presents the frame, and then only presents it again when the window
// is exposed, until it is closed or sent SIGINT or SIGTERM.

#include "ui/main_window_texts.h"

#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 527;

void show_text(cairo_t* cr, const std::string& text, const char* family, int pixels, bool bold, bool italic,
               int x, int y, int wrap_width, double red, double green, double blue)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font);
    if (wrap_width > 0) {
        pango_layout_set_width(layout, wrap_width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

std::string without_carriage_returns(std::string_view text)
{
    std::string plain;
    for (char c : text) {
        if (c != '\r')
            plain += c;
    }
    return plain;
}

void draw(cairo_surface_t* frame)
{
    cairo_t* cr = cairo_create(frame);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, 14, 281, 320, 136);
    cairo_fill(cr);
    show_text(cr, without_carriage_returns(ui::kInstructionsText), "Sans", 12, false, false, 14, 281, 320, 0, 0, 0);
    show_text(cr, std::string(ui::kLinkCaption), "Sans", 12, false, false, 263, 398, -1, 0, 0, 1);

    // The table of numbers: ten columns of ten, right to left as the program's.
    for (int number = 0; number < 100; ++number) {
        char text[3] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), 0};
        int column = number / 10, row = number % 10;
        int x = 620 - 28 * column, y = 460 - 48 * row;
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, x + 0.5, y + 0.5, 22, 22);
        cairo_stroke(cr);
        show_text(cr, text, "WenQuanYi Zen Hei", 14, true, true, x + 3, y + 2, -1, 0.5, 0, 0);
    }
    cairo_destroy(cr);
    cairo_surface_flush(frame);
}

void present(SDL_Window* window, cairo_surface_t* frame)
{
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target)
        return;
    SDL_LockSurface(target);
    const unsigned char* pixels = cairo_image_surface_get_data(frame);
    int stride = cairo_image_surface_get_stride(frame);
    for (int y = 0; y < kHeight && y < target->h; ++y)
        std::memcpy(static_cast<unsigned char*>(target->pixels) + y * target->pitch, pixels + y * stride,
                    static_cast<std::size_t>(std::min(kWidth, target->w)) * 4);
    SDL_UnlockSurface(target);
    SDL_Rect all{0, 0, kWidth, kHeight};
    SDL_UpdateWindowSurfaceRects(window, &all, 1);
}

} // namespace

int main()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "reference_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "reference_window: %s\n", SDL_GetError());
        return 1;
    }
    // Shown before it is drawn: the window is mapped as early as it can be.
    SDL_ShowWindow(window);
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    draw(frame);
    present(window, frame);

    SDL_Event event;
    bool running = true;
    while (running && SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT)
            running = false;
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            running = false;
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            present(window, frame);
    }
    cairo_surface_destroy(frame);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
