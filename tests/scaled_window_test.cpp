// The whole program at display scale 2 on the headless platform, read back
// against the same program at scale 1: places, borders and gradient rows
// doubled, text and pictures drawn at the device's resolution rather than
// enlarged, the high-resolution renditions of the built-in pictures shown in
// their place, and presses landing on the same controls.

#include "tests/pixel_checks.h"
#include "tests/toolkit_fixture.h"

#include "app/globals.h"
#include "app/program.h"
#include "symbols/pictures.h"
#include "toolkit/look/system_look.h"
#include "toolkit/pictures/picture.h"
#include "toolkit/platform/headless/headless_platform.h"
#include "toolkit/runtime/array_block.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/runtime/operations.h"
#include "toolkit/testing/testing.h"
#include "trick/controls.h"
#include "ui/painter.h"
#include "ui/pictures.h"
#include "ui/program_resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

using toolkit::Color;
using toolkit::Cursor;
using toolkit::kBlack;
using toolkit::kFaceColor;
using toolkit::kWhite;
using toolkit::Point;
using toolkit::Rect;
using toolkit::Size;

constexpr toolkit::WindowHandle kMain = 1;
constexpr Rect kLargeScreen{0, 0, 3840, 2160};

constexpr Rect kBallRect{77, 9, 176, 216};
constexpr Rect kCaptionRect{87, 73, 160, 32};
constexpr Rect kAnswerRect{151, 161, 25, 25};
constexpr Rect kRetryRect{125, 233, 88, 40};
constexpr Rect kLinkRect{251, 393, 72, 24};
// The instructions label down to the hyperlink box, which lies over its corner.
constexpr Rect kInstructionsText{14, 281, 320, 112};

constexpr Point kBallCentre{165, 117};
constexpr Point kLinkCentre{287, 405};
constexpr Color kGreen{0, 255, 0};

Point doubled(Point p) { return {2 * p.x, 2 * p.y}; }

// A window's presented pixels, kept after the program has gone.
struct Shot {
    Size size;
    std::vector<Color> pixels;
    Color at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
    Color at(Point p) const { return at(p.x, p.y); }
};

Shot snapshot(const toolkit::HeadlessPlatform& platform, toolkit::WindowHandle window)
{
    Shot shot{platform.window(window).client_size, {}};
    for (int y = 0; y < shot.size.height; ++y)
        for (int x = 0; x < shot.size.width; ++x)
            shot.pixels.push_back(platform.pixel(window, x, y));
    return shot;
}

Color image_pixel(cairo_surface_t* image, int x, int y)
{
    cairo_surface_flush(image);
    std::uint32_t rgb;
    std::memcpy(&rgb, cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) + 4 * x, 4);
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
}

// Pixels that are not the background: the text's ink.
struct Ink {
    int count = 0;
    Rect box;
};

Ink ink(const Shot& shot, const Rect& area, Color background)
{
    Ink found;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            if (shot.at(x, y) != background) {
                ++found.count;
                found.box = toolkit::unite(found.box, {x, y, 1, 1});
            }
    return found;
}

// 2 x 2 blocks of device pixels within a doubled area that are not all one
// colour: an enlarged picture of the design's pixels has none.
int mixed_blocks(const Shot& shot, const Rect& design_area)
{
    int mixed = 0;
    for (int y = design_area.y; y < design_area.bottom(); ++y)
        for (int x = design_area.x; x < design_area.right(); ++x) {
            Color c = shot.at(2 * x, 2 * y);
            if (shot.at(2 * x + 1, 2 * y) != c || shot.at(2 * x, 2 * y + 1) != c || shot.at(2 * x + 1, 2 * y + 1) != c)
                ++mixed;
        }
    return mixed;
}

// How far an area of a shot lies from an image stretched over it, each of its
// pixels compared with the image's nearest one: the sum of channel differences.
long distance_to(const Shot& shot, const Rect& area, cairo_surface_t* image)
{
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    long sum = 0;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) {
            Color a = shot.at(x, y);
            Color b = image_pixel(image, (2 * (x - area.x) + 1) * width / (2 * area.width),
                                  (2 * (y - area.y) + 1) * height / (2 * area.height));
            sum += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
        }
    return sum;
}

// The real program, started as program_main starts it, at a display scale.
class ScaledWindow : public ::testing::Test {
protected:
    void start(int scale, bool renditions = true)
    {
        stop(); // whatever an earlier start of the same test left
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        headless = platform.get();
        headless->set_primary_monitor(kLargeScreen);
        toolkit::request_display_scale({scale, {}});
        app::ProgramStart program{.platform = std::move(platform)};
        if (!renditions)
            program.resources.renditions.clear();
        app::start_program(std::move(program));
    }

    void stop()
    {
        app::free_globals();
        toolkit::reset_for_testing();
        headless = nullptr;
    }

    void TearDown() override { stop(); }

    void run() { toolkit::process_events_for_testing(); }

    // The main window at scale 1 after the design pixel presses, as the reference.
    Shot at_scale_one(const std::vector<Point>& presses = {})
    {
        start(1);
        for (Point p : presses)
            headless->click(p);
        run();
        Shot shot = snapshot(*headless, kMain);
        stop();
        return shot;
    }

    // The same at scale 2, pressing at the doubled places.
    Shot at_scale_two(const std::vector<Point>& presses = {}, bool renditions = true)
    {
        start(2, renditions);
        for (Point p : presses)
            headless->click(doubled(p));
        run();
        return snapshot(*headless, kMain);
    }

    toolkit::HeadlessPlatform* headless = nullptr;
};

TEST_F(ScaledWindow, TheClientAreaIsTwiceTheDesignsCentredWithItsFrame)
{
    start(2);
    EXPECT_EQ(toolkit::display_scale(), 2);
    const auto& window = headless->window(kMain);
    EXPECT_EQ(window.client_size, (Size{1360, 1054}));
    // The outer frame, 1360 + 6 by 1054 + 28, centred; the client area 3 and 25 inside it.
    EXPECT_EQ(window.client_position.x, (3840 - 1366) / 2 + 3);
    EXPECT_EQ(window.client_position.y, (2160 - 1082) / 2 + 25);
}

TEST_F(ScaledWindow, TheScaleIsLoweredUntilTheFramedWindowFits)
{
    struct Case {
        Rect work_area;
        int scale;
    };
    const Case cases[] = {{{0, 0, 3840, 2160}, 3}, {{0, 0, 2046, 1608}, 2}, {{0, 0, 1366, 1082}, 2}, {{0, 0, 1365, 1082}, 1}};
    for (const Case& c : cases) {
        toolkit::reset_for_testing();
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        platform->set_primary_monitor(kLargeScreen);
        platform->set_work_area(c.work_area);
        toolkit::HeadlessPlatform& p = *platform;
        toolkit::install_platform(std::move(platform));
        toolkit::request_display_scale({3, {}});
        toolkit::start_toolkit(ui::program_resources());
        EXPECT_EQ(toolkit::display_scale(), c.scale) << c.work_area.width << "x" << c.work_area.height;
        EXPECT_EQ(p.display_scale(), c.scale) << "the platform is told";
    }
}

TEST_F(ScaledWindow, TheDesktopsScaleAloneChoosesIt)
{
    toolkit::reset_for_testing();
    auto platform = std::make_unique<toolkit::HeadlessPlatform>();
    platform->set_primary_monitor(kLargeScreen);
    platform->set_desktop_scale(2);
    headless = platform.get();
    app::start_program({.platform = std::move(platform)});
    EXPECT_EQ(toolkit::display_scale(), 2);
    EXPECT_EQ(headless->window(kMain).client_size, (Size{1360, 1054}));
}

// Borders, edges, backgrounds and the places of every control: wherever no
// text or picture is drawn, each design pixel becomes a 2 x 2 block of its colour.
TEST_F(ScaledWindow, EverythingButTextAndPicturesIsTheDesignDoubled)
{
    const std::pair<const char*, std::vector<Point>> states[] = {{"first sight", {}}, {"revealed", {kBallCentre}}};
    for (const auto& [state, presses] : states) {
        SCOPED_TRACE(state);
        const Shot one = at_scale_one(presses);
        const Shot two = at_scale_two(presses);
        ASSERT_EQ(two.size, (Size{2 * one.size.width, 2 * one.size.height}));

        std::vector<Rect> drawn_inside;
        for (const toolkit::Control& control : toolkit::window_for_testing(trick::kMainWindowId)->controls()) {
            if (!control.visible)
                continue;
            int edge = 2; // the push button's caption lies within its two-pixel edge
            if (const auto* label = std::get_if<toolkit::LabelStyle>(&control.design.style))
                edge = toolkit::border_width(label->border);
            if (const auto* box = std::get_if<toolkit::PictureBoxStyle>(&control.design.style))
                edge = toolkit::border_width(box->border);
            if (const auto* link = std::get_if<toolkit::HyperlinkStyle>(&control.design.style))
                edge = toolkit::border_width(link->border);
            drawn_inside.push_back(shrink(control.rect(), edge));
        }
        auto inside = [&](Point p) {
            return std::any_of(drawn_inside.begin(), drawn_inside.end(), [&](const Rect& r) { return r.contains(p); });
        };

        int compared = 0, differing = 0;
        for (int y = 0; y < two.size.height; ++y)
            for (int x = 0; x < two.size.width; ++x) {
                Point design{x / 2, y / 2};
                if (inside(design))
                    continue;
                ++compared;
                if (two.at(x, y) != one.at(design)) {
                    if (++differing <= 5)
                        ADD_FAILURE() << "device pixel " << x << "," << y << " is " << two.at(x, y) << ", design pixel "
                                      << design.x << "," << design.y << " is " << one.at(design);
                }
            }
        EXPECT_EQ(differing, 0) << "of " << compared;
        EXPECT_GT(compared, 300'000) << "the window's background and every border";
    }
}

TEST_F(ScaledWindow, TheCaptionsGradientRowsComeInPairs)
{
    const Shot one = at_scale_one({kBallCentre});
    const Shot two = at_scale_two({kBallCentre});
    // A column left of the centred text, at both scales.
    const int x = kCaptionRect.x + 2;
    for (int y = 0; y < kCaptionRect.height; ++y) {
        SCOPED_TRACE(y);
        const Color row = one.at(x, kCaptionRect.y + y);
        EXPECT_EQ(two.at(2 * x, 2 * (kCaptionRect.y + y)), row);
        EXPECT_EQ(two.at(2 * x, 2 * (kCaptionRect.y + y) + 1), row);
    }
    // Row 31 of 32 at scale 1, not the last of 64 rows: the rule runs on design rows.
    EXPECT_EQ(two.at(2 * x, 2 * kCaptionRect.bottom() - 1), (Color{239, 239, 239}));
    EXPECT_EQ(two.at(2 * x, 2 * (kCaptionRect.y + 16)), kBlack);
}

TEST_F(ScaledWindow, TheBallIsFittedAtTwiceItsPlaceFromItsRendition)
{
    const Shot two = at_scale_two();
    // Fitted at scale 1: 176 x 214 at (0, 1) of the box; doubled, two face-coloured rows above and below.
    const Rect box = scaled(kBallRect, 2);
    for (int x = box.x; x < box.right(); ++x) {
        SCOPED_TRACE(x);
        for (int y : {box.y, box.y + 1, box.bottom() - 2, box.bottom() - 1})
            EXPECT_EQ(two.at(x, y), kFaceColor) << y;
        for (int y : {box.y + 2, box.bottom() - 3})
            EXPECT_NE(two.at(x, y), kFaceColor) << y;
    }
    // Outside the globe the picture is transparent: white from the top left corner on.
    EXPECT_EQ(two.at(box.x, box.y + 2), kWhite);
    EXPECT_EQ(two.at(box.right() - 1, box.bottom() - 3), kWhite);
    // Drawn from the detailed rendition: closer to it than to the scale-1
    // picture, where the same program without renditions is the other way round.
    stop();
    const Shot enlarged = at_scale_two({}, false);
    const Rect picture = scaled(Rect{kBallRect.x, kBallRect.y + 1, kBallRect.width, 214}, 2);
    std::optional<toolkit::Picture> small = toolkit::decode_picture(toolkit::byte_string_contents(ui::ball_picture));
    std::optional<toolkit::Picture> large = toolkit::decode_picture(toolkit::byte_string_contents(ui::ball_picture_2x));
    ASSERT_TRUE(small && large);
    cairo_surface_t* small_frame = small->frames[0].image.get();
    cairo_surface_t* large_frame = large->frames[0].image.get();
    EXPECT_LT(distance_to(two, picture, large_frame), distance_to(two, picture, small_frame));
    EXPECT_LT(distance_to(enlarged, picture, small_frame), distance_to(enlarged, picture, large_frame));
}

TEST_F(ScaledWindow, TheBallAnimatesPresentingOnlyItsDoubledRectangle)
{
    start(2);
    run();
    const Shot first = snapshot(*headless, kMain);
    headless->wait(500);
    run();
    EXPECT_THAT(headless->last_presented(), ::testing::ElementsAre(scaled(kBallRect, 2)));
    const Shot second = snapshot(*headless, kMain);
    const Rect ball = scaled(kBallRect, 2);
    int changed = 0;
    for (int y = 0; y < second.size.height; ++y)
        for (int x = 0; x < second.size.width; ++x)
            if (second.at(x, y) != first.at(x, y)) {
                ++changed;
                ASSERT_TRUE(ball.contains({x, y})) << x << "," << y << " changed outside the ball";
            }
    EXPECT_GT(changed, 1000) << "the second frame shows";
}

TEST_F(ScaledWindow, TextIsDrawnAtTheDevicesResolutionInItsDoubledPlace)
{
    const Shot one = at_scale_one();
    const Shot two = at_scale_two();
    const Ink small = ink(one, kInstructionsText, kGreen);
    const Ink large = ink(two, scaled(kInstructionsText, 2), kGreen);
    ASSERT_GT(small.count, 1000);

    // The same lines in the same places, twice the size.
    EXPECT_NEAR(large.box.x, 2 * small.box.x, 2);
    EXPECT_NEAR(large.box.y, 2 * small.box.y, 2);
    EXPECT_NEAR(large.box.right(), 2 * small.box.right(), 2);
    EXPECT_NEAR(large.box.bottom(), 2 * small.box.bottom(), 2);
    EXPECT_GT(large.count, 2 * small.count);
    EXPECT_LT(large.count, 6 * small.count);

    // Not the scale-1 text enlarged: its strokes are finer than a design pixel.
    EXPECT_GT(mixed_blocks(two, kInstructionsText), small.count / 2);
    int unlike_enlarged = 0;
    const Rect area = scaled(kInstructionsText, 2);
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            unlike_enlarged += two.at(x, y) != one.at(x / 2, y / 2);
    EXPECT_GT(unlike_enlarged, small.count);
}

TEST_F(ScaledWindow, TheAnswerShowsItsSymbolsRenditionPixelForPixel)
{
    const Shot two = at_scale_two({kBallCentre});
    std::uint8_t* bytes = toolkit::get_picture(toolkit::control(trick::kMainWindowId, trick::kCell09PictureBoxId));
    ASSERT_NE(bytes, nullptr);
    std::span<const std::uint8_t> answer = toolkit::byte_string_bytes(bytes);
    const toolkit::PictureRenditions* renditions = nullptr;
    for (const toolkit::PictureRenditions& r : symbols::built_in_symbol_renditions())
        if (std::ranges::equal(toolkit::byte_string_contents(r.picture), answer))
            renditions = &r;
    toolkit::release_block(bytes);
    ASSERT_NE(renditions, nullptr) << "the answer is one of the built-in symbols";

    std::optional<toolkit::Picture> rendition = toolkit::decode_picture(toolkit::byte_string_contents(renditions->larger[0]));
    ASSERT_TRUE(rendition);
    ASSERT_EQ(rendition->width, 50);
    const Rect box = scaled(kAnswerRect, 2);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            ASSERT_EQ(two.at(box.x + x, box.y + y), image_pixel(rendition->frames[0].image.get(), x, y)) << x << "," << y;
}

// The nine answer cells show one built-in symbol: decoded once, from its
// rendition, and shown by all nine from the same frames.
TEST_F(ScaledWindow, ABuiltInPictureIsDecodedOnceForEveryBoxThatShowsIt)
{
    start(2);
    toolkit::Window& window = *toolkit::window_for_testing(trick::kMainWindowId);
    std::set<cairo_surface_t*> images;
    for (int tag = 9; tag <= 81; tag += 9) {
        const toolkit::Control* box = window.find(toolkit::find_control_by_tag(trick::kMainWindowId, tag).control_id);
        ASSERT_TRUE(box && box->picture) << tag;
        EXPECT_EQ(box->picture->width, 25) << "placed by its design size";
        EXPECT_EQ(box->picture->frames[0].scale, 2);
        EXPECT_EQ(cairo_image_surface_get_width(box->picture->frames[0].image.get()), 50);
        images.insert(box->picture->frames[0].image.get());
    }
    EXPECT_EQ(images.size(), 1u);
}

TEST_F(ScaledWindow, PressesAndTheCursorLandOnTheSameControlsAsAtScaleOne)
{
    start(2);
    struct Case {
        const char* where;
        Point device;
        Cursor cursor;
    };
    const Rect ball = scaled(kBallRect, 2);
    const Case cases[] = {
        {"the ball's top left device pixel", {ball.x, ball.y}, Cursor::hand},
        {"one to its left", {ball.x - 1, ball.y}, Cursor::arrow},
        {"the ball's bottom right device pixel", {ball.right() - 1, ball.bottom() - 1}, Cursor::hand},
        {"one below it", {ball.right() - 1, ball.bottom()}, Cursor::arrow},
        {"the hyperlink box", doubled(kLinkCentre), Cursor::hand},
        {"the banner's last device pixel", {2 * 334 - 1, 2 * 504 - 1}, Cursor::hand},
        {"the instructions", {200, 600}, Cursor::arrow},
    };
    for (const Case& c : cases) {
        headless->move_mouse(c.device);
        run();
        EXPECT_EQ(headless->cursor(), c.cursor) << c.where;
    }

    // The press on the ball's last device row reveals; the retry button's
    // first device pixel clicks it and deals again.
    headless->click({ball.x + 10, ball.bottom() - 1});
    run();
    const Rect retry = scaled(kRetryRect, 2);
    EXPECT_EQ(headless->pixel(kMain, retry.x, retry.y), kWhite) << "the retry button's highlight";
    EXPECT_EQ(headless->pixel(kMain, retry.right() - 1, retry.bottom() - 1), (Color{105, 105, 105}));
    headless->click({retry.x, retry.y});
    run();
    const Point globe = doubled(kBallCentre);
    EXPECT_NE(headless->pixel(kMain, globe.x, globe.y), kWhite) << "the ball is back";
    EXPECT_EQ(headless->pixel(kMain, retry.x, retry.y), kWhite) << "the retry button has gone";
    EXPECT_EQ(headless->pixel(kMain, retry.x + 20, retry.y + 20), kWhite);

    headless->click(doubled(kLinkCentre));
    run();
    ASSERT_EQ(headless->launches().size(), 1u) << "the hyperlink box opened the site";
}

TEST_F(ScaledWindow, TheHandCursorIsItsRenditionWithTheHotSpotDoubled)
{
    start(2);
    EXPECT_EQ(headless->hand_cursor().picture, ui::hand_cursor_picture_2x);
    EXPECT_EQ(headless->hand_cursor().hot_spot.x, 12);
    EXPECT_EQ(headless->hand_cursor().hot_spot.y, 2);

    toolkit::PlatformPictures pictures = ui::program_resources().pictures;
    struct Case {
        int scale;
        std::size_t renditions;
        toolkit::ByteString picture;
        Point hot_spot;
    };
    const Case cases[] = {
        {1, 3, ui::hand_cursor_picture, {6, 1}},
        {3, 3, ui::hand_cursor_picture_3x, {18, 3}},
        {3, 2, ui::hand_cursor_picture_2x, {12, 2}}, // the pictures stop short: the largest below
    };
    for (const Case& c : cases) {
        pictures.hand_cursors.resize(c.renditions);
        toolkit::CursorPicture cursor = toolkit::hand_cursor_for_scale(pictures, c.scale);
        EXPECT_EQ(cursor.picture, c.picture) << c.scale;
        EXPECT_EQ(cursor.hot_spot.x, c.hot_spot.x) << c.scale;
        EXPECT_EQ(cursor.hot_spot.y, c.hot_spot.y) << c.scale;
    }
}

TEST_F(ScaledWindow, AMessageBoxIsComposedAtTheScaleAndItsOkButtonTakesScaledPresses)
{
    start(2);
    const toolkit::MessageBoxLayout layout = toolkit::layout_message_box("测试", toolkit::MessageBoxIcon::none);
    const toolkit::WindowHandle box = 2;
    const Rect ok = scaled(layout.ok_button, 2);
    Shot shot;
    // A press just outside OK does nothing; one on OK's first device pixel
    // dismisses the box, which keeps the pixels it showed last: OK held down.
    headless->click({ok.x - 1, ok.y});
    headless->click({ok.x, ok.y});
    toolkit::message_box("测试", 0, "测试");
    EXPECT_TRUE(headless->window(box).destroyed);
    EXPECT_TRUE(headless->script_empty()) << "the first press dismissed the box";
    ASSERT_EQ(headless->message_boxes().size(), 1u);

    const auto& record = headless->window(box);
    EXPECT_EQ(record.client_size, scaled(layout.client, 2));
    const auto& main = headless->window(kMain);
    EXPECT_EQ(record.client_position.x, main.client_position.x + (1360 - record.client_size.width) / 2);
    EXPECT_EQ(record.client_position.y, main.client_position.y + (1054 - record.client_size.height) / 2);
    // The held button's two edge rings, each two device pixels wide.
    for (int i : {0, 1})
        EXPECT_EQ(headless->pixel(box, ok.x + i, ok.y + i), (Color{105, 105, 105})) << i;
    for (int i : {2, 3})
        EXPECT_EQ(headless->pixel(box, ok.x + i, ok.y + i), (Color{160, 160, 160})) << i;
    EXPECT_EQ(headless->pixel(box, ok.x + 4, ok.y + 4), kFaceColor);
}

// The system's drawing at scale 2: the same parts in doubled places, the stop
// icon and the text at the device's resolution.
TEST(ScaledSystemLook, MessageBoxesDrawTheStopIconAndTextAtTheDevicesResolution)
{
    const std::string text = "运行时出错!\r\n\r\n错误信息：测试\r\n";
    const toolkit::MessageBoxLayout layout = toolkit::layout_message_box(text, toolkit::MessageBoxIcon::stop);
    auto draw = [&](int scale) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scale * layout.client.width,
                                                              scale * layout.client.height);
        cairo_surface_set_device_scale(surface, scale, scale);
        cairo_t* cr = cairo_create(surface);
        toolkit::draw_message_box(cr, layout, text, toolkit::MessageBoxIcon::stop, {});
        cairo_destroy(cr);
        Shot shot{{scale * layout.client.width, scale * layout.client.height}, {}};
        for (int y = 0; y < shot.size.height; ++y)
            for (int x = 0; x < shot.size.width; ++x)
                shot.pixels.push_back(image_pixel(surface, x, y));
        cairo_surface_destroy(surface);
        return shot;
    };
    const Shot one = draw(1);
    const Shot two = draw(2);

    // The white text area, the face-coloured strip and the OK button's edges: doubled.
    for (Point p : {Point{0, 0}, Point{layout.client.width - 1, layout.client.height - 1},
                    Point{layout.ok_button.x, layout.ok_button.y},
                    Point{layout.ok_button.right() - 1, layout.ok_button.bottom() - 1}})
        for (Point d : {Point{0, 0}, Point{1, 1}})
            EXPECT_EQ(two.at(2 * p.x + d.x, 2 * p.y + d.y), one.at(p)) << p.x << "," << p.y;

    // The icon's disc edge and the text's strokes are finer than a design pixel.
    EXPECT_GT(mixed_blocks(two, layout.icon), 40);
    EXPECT_GT(mixed_blocks(two, layout.text), 200);
    EXPECT_GT(ink(two, scaled(layout.icon, 2), kWhite).count, 3 * ink(one, layout.icon, kWhite).count);
}

// A picture set at run time that is no built-in picture has no rendition: it
// is enlarged from its own pixels, smoothly.
class ScaledPictureBox : public toolkit_test::ToolkitTest {
protected:
    // Shows symbol 1's bytes in a 25 x 25 box at scale 2, with or without the
    // program's renditions known.
    Shot show_symbol(bool renditions_known)
    {
        static ui::Painter painter;
        static const toolkit::WindowDesign design = toolkit_test::window({toolkit_test::picture_box(2, {10, 10, 25, 25})});
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        headless = platform.get();
        toolkit::install_platform(std::move(platform));
        toolkit::request_display_scale({2, {}});
        toolkit::ProgramResources resources;
        resources.designs = {&design};
        resources.painter = &painter;
        if (renditions_known)
            resources.renditions.assign(symbols::built_in_symbol_renditions().begin(),
                                        symbols::built_in_symbol_renditions().end());
        toolkit::start_toolkit(resources);
        toolkit::load_start_window(toolkit_test::kWindowId);
        toolkit::set_picture(toolkit::control(toolkit_test::kWindowId, 2), symbols::symbol_picture_01);
        toolkit::process_events_for_testing();
        Shot shot = snapshot(*headless, 1);
        toolkit::reset_for_testing();
        return shot;
    }
};

TEST_F(ScaledPictureBox, ABuiltInPictureShowsItsRenditionAnyOtherIsEnlargedSmoothly)
{
    const Shot rendition = show_symbol(true);
    const Shot enlarged = show_symbol(false);
    std::optional<toolkit::Picture> drawn = toolkit::decode_picture(toolkit::byte_string_contents(symbols::symbol_picture_01_2x));
    ASSERT_TRUE(drawn);

    const Rect box{20, 20, 50, 50};
    int differing = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            EXPECT_EQ(rendition.at(box.x + x, box.y + y), image_pixel(drawn->frames[0].image.get(), x, y));
            const Color c = enlarged.at(box.x + x, box.y + y);
            differing += c != rendition.at(box.x + x, box.y + y);
            colours.insert(std::uint32_t(c.red) << 16 | c.green << 8 | c.blue);
        }
    EXPECT_GT(differing, 100) << "without the rendition the symbol cannot be as fine";
    // Smooth, not blocky: neighbouring device pixels of one design pixel differ.
    EXPECT_GT(mixed_blocks(enlarged, {10, 10, 25, 25}), 100);
    EXPECT_GT(colours.size(), 50u);
}

} // namespace

namespace {

// A desktop whose scale is 1 when the program starts, the user asking for none.
class DesktopScale : public ScaledWindow {
protected:
    void start_following_the_desktop(std::optional<int> fixed = std::nullopt)
    {
        stop();
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        headless = platform.get();
        headless->set_primary_monitor(kLargeScreen);
        headless->set_desktop_scale(1);
        toolkit::install_platform(std::move(platform));
        toolkit::request_display_scale({fixed, {}});
        toolkit::start_toolkit(ui::program_resources());
        app::init_globals();
        toolkit::register_cleanup(app::free_globals);
        toolkit::load_start_window(trick::kMainWindowId);
    }

    static toolkit::PlatformEvent scale_changed(int scale, toolkit::WindowHandle window = kMain)
    {
        toolkit::PlatformEvent event{toolkit::PlatformEvent::Type::scale_changed, window, {}, toolkit::Key::other};
        event.scale = scale;
        return event;
    }
};

bool same_pixels(const Shot& a, const Shot& b) { return a.size == b.size && a.pixels == b.pixels; }

} // namespace

// The window moved to a screen of twice the density: the same deal, the same
// state, every pixel as a program started at scale 2 shows it.
TEST_F(DesktopScale, AWindowMovedToAnotherScaleIsComposedAgainAsIfStartedThere)
{
    const Shot reference = at_scale_two({kBallCentre});
    stop();

    start_following_the_desktop();
    headless->click(kBallCentre);
    run();
    EXPECT_EQ(headless->window(kMain).client_size, (Size{680, 527}));
    headless->push(scale_changed(2));
    run();
    EXPECT_EQ(toolkit::display_scale(), 2);
    EXPECT_EQ(headless->display_scale(), 2) << "the platform is told";
    const Shot moved = snapshot(*headless, kMain);
    EXPECT_TRUE(same_pixels(moved, reference));

    // A press after the change lands where the doubled design puts it: the retry button.
    headless->click(doubled({kRetryRect.x + 10, kRetryRect.y + 10}));
    run();
    EXPECT_EQ(headless->message_boxes().size(), 0u);
    EXPECT_NE(snapshot(*headless, kMain).at(doubled(kBallCentre)), moved.at(doubled(kBallCentre)))
        << "the retry covered the answer with the ball again";

    // And back: the scale-1 composition again.
    headless->push(scale_changed(1));
    run();
    EXPECT_EQ(headless->window(kMain).client_size, (Size{680, 527}));
}

TEST_F(DesktopScale, AScaleTheUserFixedStaysWhateverTheDesktopSays)
{
    start_following_the_desktop(1);
    headless->push(scale_changed(2));
    run();
    EXPECT_EQ(toolkit::display_scale(), 1);
    EXPECT_EQ(headless->display_scale(), 1);
    EXPECT_EQ(headless->window(kMain).client_size, (Size{680, 527}));
}

TEST_F(DesktopScale, AnOpenMessageBoxIsComposedAgainAtTheNewScale)
{
    start_following_the_desktop();
    const toolkit::MessageBoxLayout layout = toolkit::layout_message_box("测试", toolkit::MessageBoxIcon::none);
    const toolkit::WindowHandle box = 2;
    headless->push(scale_changed(3, box));
    // OK's first device pixel at scale 3 dismisses the box.
    const Rect ok = scaled(layout.ok_button, 3);
    headless->click({ok.x, ok.y}, box);
    toolkit::message_box("测试", 0, "测试");
    EXPECT_TRUE(headless->script_empty());
    EXPECT_EQ(headless->window(box).client_size, scaled(layout.client, 3));
    EXPECT_EQ(headless->window(kMain).client_size, (Size{2040, 1581})) << "the main window follows too";
}
