// The whole program on the headless platform, read back from the main
// window's presented frame: the first sight, the revealed answer, the ball's
// animation, the banner, the hyperlink box's colours and the cursor.

#include "tests/canvas.h"
#include "tests/pixel_checks.h"
#include "tests/toolkit_fixture.h"

#include "app/globals.h"
#include "app/program.h"
#include "toolkit/pictures/picture.h"
#include "toolkit/platform/headless/headless_platform.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/runtime/operations.h"
#include "toolkit/testing/testing.h"
#include "trick/controls.h"
#include "trick/grid.h"
#include "ui/painter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>


namespace {

using pixel_checks::near;

using toolkit::Color;
using toolkit::Cursor;
using toolkit::kBlack;
using toolkit::kFaceColor;
using toolkit::kWhite;
using toolkit::Point;
using toolkit::Rect;

// Handle of the program's main window; `pixel()` reads every colour through it, and the
// EmptyGridBox test passes the same literal 1 to the headless platform.
constexpr toolkit::WindowHandle kMain = 1;

constexpr Color kGreen{0, 255, 0};
constexpr Color kYellow{255, 255, 0};
constexpr Color kDarkRed{128, 0, 0};
constexpr Color kLinkBlue{0, 0, 255};
constexpr Color kLinkHover{49, 106, 197};
constexpr Color kShadow{160, 160, 160};
constexpr Color kLight{227, 227, 227};
constexpr Color kDarkShadow{105, 105, 105};

// Control rectangles in window coordinates, taken as they stand. Several tests derive their last
// row or column as `right() - 1` or `bottom() - 1`, so `bottom()` and `right()` are exclusive.
constexpr Rect kBallRect{77, 9, 176, 216};
constexpr Rect kBallPicture{77, 10, 176, 214}; // fitted: 220 x 268 at 0.8, one row down
constexpr Rect kCaptionRect{87, 73, 160, 32};
constexpr Rect kAnswerRect{151, 161, 25, 25};
constexpr Rect kHintRect{354, 9, 304, 496};
constexpr Rect kRetryRect{125, 233, 88, 40};
constexpr Rect kBannerRect{14, 422, 320, 82};
constexpr Rect kLinkRect{251, 393, 72, 24};
constexpr Rect kLinkInner{253, 395, 68, 20};
// Inside the hint label's rectangle: the grid's dark red shows here until the hint covers it.
constexpr Rect kGridArea{366, 17, 281, 481};

constexpr Point kBallCentre{165, 117};
constexpr Point kLinkCentre{287, 405};
// A point over no hand-cursor control; the hyperlink test uses it as the place the mouse leaves
// to.
constexpr Point kOnInstructions{100, 300};

// Antialiased text: a pixel counts as the text colour when every channel is
// within this of it. Far enough from the face colour and from the link box's
// other colours that a blend of one never passes for another.
constexpr int kTextTolerance = 40;


// True when all three channels are equal. "Not grey" is how the tests pick out coloured ink from
// the black, white and grey of frames and text.
bool grey(Color c) { return c.red == c.green && c.green == c.blue; }

// A stretched picture's pixel may blend its neighbours by this much.
constexpr int kScalingTolerance = 16;

// The decoded picture a box holds.
std::optional<toolkit::Picture> picture_of(const toolkit::ControlRef& box)
{
    // `get_picture` hands back a byte block. It is decoded only when non-null, and it goes to
    // `release_block` in either case once decoding is done.
    std::uint8_t* bytes = toolkit::get_picture(box);
    auto picture = bytes ? toolkit::decode_picture(toolkit::byte_string_bytes(bytes)) : std::nullopt;
    toolkit::release_block(bytes);
    return picture;
}

Color frame_pixel(const toolkit::Picture& picture, int x, int y)
{
    // Reads the first frame only, so the picture must hold at least one frame.
    return pixel_checks::surface_pixel(picture.frames.front().image.get(), x, y);
}

// The caption's 32 gradient rows, white to black to white, as the integer
// rule gives them (span 16, truncated toward zero): the grey of each row.
constexpr std::uint8_t kCaptionRowGreys[32] = {255, 240, 224, 208, 192, 176, 160, 144, 128, 112, 96,
                                               80,  64,  48,  32,  16,  0,   15,  31,  47,  63,  79,
                                               95,  111, 127, 143, 159, 175, 191, 207, 223, 239};

// The real program, started as program_main starts it, on a headless platform.
class WindowPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // State is reset before the platform is built. The raw pointer is taken before the
        // `unique_ptr` is moved into `start_program`, because afterwards only `start_program`'s
        // side holds the platform.
        toolkit::reset_for_testing();
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        headless = platform.get();
        app::start_program({.platform = std::move(platform)});
    }

    void TearDown() override
    {
        // Globals are freed before the toolkit is reset, the reverse of the order in which
        // `start_program` set them up.
        app::free_globals();
        toolkit::reset_for_testing();
    }

    // Each action below is followed by this call, so the events it queued are handled and painted
    // before any pixel is read.
    void run() { toolkit::process_events_for_testing(); }

    void move_to(Point point)
    {
        headless->move_mouse(point);
        run();
    }

    void click(Point point)
    {
        headless->click(point);
        run();
    }

    Color pixel(int x, int y) const { return headless->pixel(kMain, x, y); }

    std::vector<Color> pixels(const Rect& area) const
    {
        std::vector<Color> out;
        // Row by row, left to right. Two vectors compare equal only when every pixel matches at
        // the same place, which the animation and identical-cell tests rely on.
        for (int y = area.y; y < area.bottom(); ++y)
            for (int x = area.x; x < area.right(); ++x)
                out.push_back(pixel(x, y));
        return out;
    }

    // Counts the pixels in the area that satisfy `match`, using the same scan as `pixels()`.
    int count(const Rect& area, const std::function<bool(Color)>& match) const
    {
        auto all = pixels(area);
        return static_cast<int>(std::count_if(all.begin(), all.end(), match));
    }

    int count_near(const Rect& area, Color color, int tolerance) const
    {
        return count(area, [&](Color c) { return near(c, color, tolerance); });
    }

    toolkit::HeadlessPlatform* headless = nullptr;
};

// First sight ---------------------------------------------------------------

TEST_F(WindowPixels, BallIsFittedOneRowDownWithFaceColourAboveAndBelow)
{
    // `kBallRect.y` is row 9 and its last row is 9+216-1 = 224. The picture fills rows 10 to 223
    // (10+214-1), so only the rows 9 and 224 keep the face colour.
    for (int x = kBallRect.x; x < kBallRect.right(); ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(x, kBallRect.y), kFaceColor);
        EXPECT_EQ(pixel(x, kBallRect.bottom() - 1), kFaceColor);
        EXPECT_NE(pixel(x, kBallPicture.y), kFaceColor);
        EXPECT_NE(pixel(x, kBallPicture.bottom() - 1), kFaceColor);
    }
    // The picture's corners lie outside the globe: transparent in both frames,
    // so they keep the canvas's white.
    for (Point corner : {Point{kBallPicture.x, kBallPicture.y}, Point{kBallPicture.right() - 1, kBallPicture.y},
                         Point{kBallPicture.x, kBallPicture.bottom() - 1},
                         Point{kBallPicture.right() - 1, kBallPicture.bottom() - 1}}) {
        EXPECT_EQ(pixel(corner.x, corner.y), kWhite) << corner.x << "," << corner.y;
    }
    // More than half of 176 × 214 = 37664 pixels, that is over 18832, must be non-grey.
    EXPECT_GT(count(kBallPicture, [](Color c) { return !grey(c); }), kBallPicture.width * kBallPicture.height / 2)
        << "the globe and its base are coloured";
}

TEST_F(WindowPixels, HintLabelAndRetryButtonAreNotShown)
{
    // Where they would be: the window's white, and the grid under the hint label.
    EXPECT_EQ(count(kRetryRect, [](Color c) { return c != kWhite; }), 0);
    // A shown hint would put its grey sunken edge on these corners.
    EXPECT_EQ(pixel(kHintRect.x, kHintRect.y), kWhite) << "no sunken edge";
    EXPECT_EQ(pixel(kHintRect.right() - 1, kHintRect.bottom() - 1), kWhite);
    // Dark red grid numbers can only be seen while the hint label is not covering the grid.
    EXPECT_GT(count_near(kGridArea, kDarkRed, kTextTolerance), 0);
}

TEST_F(WindowPixels, InstructionsLieOnGreen)
{
    // The text begins with a line break: its first line is empty.
    EXPECT_EQ(pixel(14, 281), kGreen);
    // These points sit where the instructions' first, empty line lies, so no text covers the green
    // there.
    EXPECT_EQ(pixel(40, 286), kGreen);
    EXPECT_EQ(pixel(330, 283), kGreen);
}

TEST_F(WindowPixels, GridCellsShowDarkRedNumbersAndSymbolsInBlackBorders)
{
    // Sample cells spread from the first to the last number, so each sampled position is checked.
    for (int number : {0, 9, 19, 45, 81, 99}) {
        SCOPED_TRACE(number);
        const Rect label = trick::label_rect(number);
        const Rect box = trick::picture_box_rect(number);

        // The number's ink, inside the label's border and clear of the box's column.
        const Rect label_inner{label.x + 1, label.y + 1, label.width - 2, label.height - 2};
        EXPECT_GT(count_near(label_inner, kDarkRed, 8), 0);
        // The label's top-left inner pixel carries no ink: the number is drawn inside, away from
        // the border.
        EXPECT_EQ(pixel(label_inner.x, label_inner.y), kFaceColor);

        // A single loop runs over `box.width` for both the horizontal and the vertical edges, so
        // it checks the full border only because the box is square.
        for (int i = 0; i < box.width; ++i) {
            EXPECT_EQ(pixel(box.x + i, box.y), kBlack) << "top " << i;
            EXPECT_EQ(pixel(box.x + i, box.bottom() - 1), kBlack) << "bottom " << i;
            EXPECT_EQ(pixel(box.x, box.y + i), kBlack) << "left " << i;
            EXPECT_EQ(pixel(box.right() - 1, box.y + i), kBlack) << "right " << i;
        }
        // The symbol fills the 23 x 23 inner area: the picture's own corners
        // reach the inner corners (within what the scaling filter blends in).
        const Rect inner{box.x + 1, box.y + 1, 23, 23};
        const auto symbol = picture_of(toolkit::find_control_by_tag(trick::kMainWindowId, trick::grid_tag(number)));
        ASSERT_TRUE(symbol);
        ASSERT_EQ(symbol->width, 25);
        // The symbol is 25 pixels wide (asserted above), so 24 is its last index. The 25-pixel
        // source is scaled into 23 pixels, and corner maps to corner.
        const int last = 24;
        const std::pair<Point, Point> corners[] = {{{inner.x, inner.y}, {0, 0}},
                                                   {{inner.right() - 1, inner.y}, {last, 0}},
                                                   {{inner.x, inner.bottom() - 1}, {0, last}},
                                                   {{inner.right() - 1, inner.bottom() - 1}, {last, last}}};
        for (const auto& [shown, source] : corners) {
            const Color expected = frame_pixel(*symbol, source.x, source.y);
            EXPECT_TRUE(near(pixel(shown.x, shown.y), expected, kScalingTolerance))
                << shown.x << "," << shown.y << ": " << pixel(shown.x, shown.y) << " for " << expected;
        }
        // Zero face-colour pixels inside means the scaled symbol covers the whole 23 × 23 area.
        EXPECT_EQ(count(inner, [](Color c) { return c == kFaceColor; }), 0);
        // A reddish test: (200, 60, 60) passes because 200 > 2·60+40 = 160, while grey (120, 120,
        // 120) fails.
        EXPECT_GT(count(inner, [](Color c) { return c.red > 2 * c.green + 40; }), 0) << "no symbol ink";
    }
}

// The same symbol scaled into boxes at different places gives the same pixels.
TEST_F(WindowPixels, AnswerCellsShowIdenticalPixels)
{
    // The 23 × 23 area inside the one-pixel border, as in the test above.
    auto inner_of = [](int number) {
        const Rect box = trick::picture_box_rect(number);
        return Rect{box.x + 1, box.y + 1, 23, 23};
    };
    // Cell 9 is the reference. Cells 18 to 81 in steps of 9 must match it exactly, even though
    // each one lies at a different window position.
    const auto first = pixels(inner_of(9));
    for (int number : {18, 27, 36, 45, 54, 63, 72, 81})
        EXPECT_EQ(pixels(inner_of(number)), first) << "cell " << number;
}

// Revealed --------------------------------------------------------------------

TEST_F(WindowPixels, RevealedCaptionHasTheIntegerGradientAndYellowText)
{
    // Clicking the ball reveals the caption, the answer and the hint.
    click(kBallCentre);

    auto column_is_gradient = [&](int x) {
        for (int y = 0; y < kCaptionRect.height; ++y) {
            // Exact match per row. Row 1 is 255 − 255·1/16 = 255 − 15 = 240. Row 17 is 255·1/16 =
            // 15, rising again from black.
            const std::uint8_t grey = kCaptionRowGreys[y];
            if (pixel(x, kCaptionRect.y + y) != Color{grey, grey, grey})
                return false;
        }
        return true;
    };
    // Columns where every row matches the gradient exactly; any text ink in a column removes it
    // from this list.
    std::vector<int> free_columns;
    for (int x = kCaptionRect.x; x < kCaptionRect.right(); ++x) {
        if (column_is_gradient(x))
            free_columns.push_back(x);
    }
    // The centred text leaves both ends of the label free.
    ASSERT_THAT(free_columns, ::testing::Contains(kCaptionRect.x));
    ASSERT_THAT(free_columns, ::testing::Contains(kCaptionRect.right() - 1));
    // At least one of the 160 columns must hold text ink.
    EXPECT_LT(free_columns.size(), static_cast<std::size_t>(kCaptionRect.width)) << "no text drawn";

    // Samples the table's ends and its middle in one ink-free column: row 0 white, row 16 black,
    // row 31 at 239.
    const int x = free_columns.front();
    EXPECT_EQ(pixel(x, kCaptionRect.y), kWhite);
    EXPECT_EQ(pixel(x, kCaptionRect.y + 16), kBlack);
    EXPECT_EQ(pixel(x, kCaptionRect.y + 31), (Color{239, 239, 239}));
    EXPECT_GT(count_near(kCaptionRect, kYellow, kTextTolerance), 0);
}

TEST_F(WindowPixels, RevealedAnswerShowsTheSymbolUnscaled)
{
    click(kBallCentre);

    // The answer box holds what 图片框90 holds; shown unscaled, pixel for pixel.
    const auto answer = picture_of(toolkit::control(trick::kMainWindowId, trick::kCell09PictureBoxId));
    ASSERT_TRUE(answer);
    // The decoded picture is 25 × 25, the same as the answer rectangle, so it is compared pixel
    // for pixel with no scaling slack.
    ASSERT_EQ(answer->width, kAnswerRect.width);
    ASSERT_EQ(answer->height, kAnswerRect.height);
    for (int y = 0; y < kAnswerRect.height; ++y)
        for (int x = 0; x < kAnswerRect.width; ++x)
            ASSERT_EQ(pixel(kAnswerRect.x + x, kAnswerRect.y + y), frame_pixel(*answer, x, y)) << x << "," << y;
}

TEST_F(WindowPixels, RevealedHintCoversTheGridWithItsSunkenEdge)
{
    click(kBallCentre);

    // Inclusive last column and last row of the hint.
    const int left = kHintRect.x, top = kHintRect.y;
    const int right = kHintRect.right() - 1, bottom = kHintRect.bottom() - 1;
    // Points on the top and left edges. They stop at `right - 1` and `bottom - 1` because the
    // corners at (`right`, `top`) and (`left`, `bottom`) belong to the white bottom and right
    // edges checked next.
    for (Point p : {Point{left, top}, Point{left + 100, top}, Point{left, top + 200}, Point{right - 1, top},
                    Point{left, bottom - 1}})
        EXPECT_EQ(pixel(p.x, p.y), kShadow) << p.x << "," << p.y;
    for (Point p : {Point{right, bottom}, Point{right, top + 200}, Point{left + 100, bottom}, Point{right, top},
                    Point{left, bottom}})
        EXPECT_EQ(pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
    EXPECT_EQ(pixel(left + 1, top + 1), kWhite) << "white ground";

    // Black text with white one pixel right and down of it.
    bool engraved = false;
    // Stops at the first black pixel whose lower-right neighbour is white.
    for (int y = kHintRect.y + 1; y < bottom - 1 && !engraved; ++y)
        for (int x = kHintRect.x + 1; x < right - 1 && !engraved; ++x)
            engraved = pixel(x, y) == kBlack && pixel(x + 1, y + 1) == kWhite;
    EXPECT_TRUE(engraved);

    // Nothing of the grid: the hint is black on white only, and the grid's top
    // border line lies among its leading empty lines.
    EXPECT_EQ(count(kGridArea, [](Color c) { return !grey(c); }), 0);
    // The single top row of the grid area must be white all along.
    EXPECT_EQ(count({kGridArea.x, kGridArea.y, kGridArea.width, 1}, [](Color c) { return c != kWhite; }), 0);
}

// The ball's animation ----------------------------------------------------------

TEST_F(WindowPixels, BallFramesAlternateEvery500MsRepaintingOnlyTheBall)
{
    const auto first = pixels(kBallRect);

    // The present count is sampled before the wait, so exactly one present per frame change can be
    // checked.
    int before = headless->presents();
    headless->wait(500);
    run();
    const auto second = pixels(kBallRect);
    EXPECT_NE(second, first);
    EXPECT_EQ(headless->presents(), before + 1);
    // Only the ball's rectangle was presented, not the whole window.
    EXPECT_THAT(headless->last_presented(), ::testing::ElementsAre(kBallRect));

    headless->wait(500);
    run();
    // After a second 500 ms the first frame returns, so the ball alternates between two frames.
    EXPECT_EQ(pixels(kBallRect), first);
    EXPECT_EQ(headless->presents(), before + 2);
    EXPECT_THAT(headless->last_presented(), ::testing::ElementsAre(kBallRect));
}

TEST_F(WindowPixels, BallGoesOnAnimatingWhileAMessageBoxIsOpen)
{
    const auto first = pixels(kBallRect);
    // Three frame changes while the box waits, then the script's end dismisses it.
    headless->wait(1500);
    toolkit::message_box("测试", 0, "测试");

    // Exactly one message box was recorded by the platform.
    ASSERT_EQ(headless->message_boxes().size(), 1u);
    EXPECT_NE(pixels(kBallRect), first);
    headless->wait(500);
    // A fourth change brings back the first frame.
    run();
    EXPECT_EQ(pixels(kBallRect), first);
}

// The banner --------------------------------------------------------------------

TEST_F(WindowPixels, BannerFillsItsBoxWithLetteringOnBlack)
{
    const int left = kBannerRect.x, top = kBannerRect.y;
    const int right = kBannerRect.right() - 1, bottom = kBannerRect.bottom() - 1;
    // The four corners are black ground; the five points one pixel outside must keep the window's
    // white.
    for (Point corner : {Point{left, top}, Point{right, top}, Point{left, bottom}, Point{right, bottom}})
        EXPECT_EQ(pixel(corner.x, corner.y), kBlack) << corner.x << "," << corner.y;
    for (Point outside : {Point{left - 1, top}, Point{right + 1, top}, Point{left, top - 1}, Point{left, bottom + 1},
                          Point{right, bottom + 1}})
        EXPECT_EQ(pixel(outside.x, outside.y), kWhite) << outside.x << "," << outside.y;

    // Each predicate picks one hue. Yellow (255, 255, 0) passes the second one: 255 > 150 twice,
    // and 0+60 < 255.
    auto hue = [&](auto&& is) { return count(kBannerRect, is); };
    EXPECT_GT(hue([](Color c) { return c.green > 120 && c.green > c.red + 40 && c.green > c.blue + 40; }), 0)
        << "green";
    EXPECT_GT(hue([](Color c) { return c.red > 150 && c.green > 150 && c.blue + 60 < c.green; }), 0) << "yellow";
    EXPECT_GT(hue([](Color c) { return c.red > 150 && c.blue > 80 && c.green + 40 < c.red; }), 0) << "pink";
}

// The hyperlink box ---------------------------------------------------------------

TEST_F(WindowPixels, HyperlinkBoxHasARaisedFrameAroundAFaceColouredGround)
{
    // The raised frame has two rings. The outer ring is white at the top-left and dark shadow at
    // the bottom-right; the inner ring is light and shadow.
    const int left = kLinkRect.x, top = kLinkRect.y;
    const int right = kLinkRect.right() - 1, bottom = kLinkRect.bottom() - 1;
    EXPECT_EQ(pixel(left, top), kWhite);
    EXPECT_EQ(pixel(left + 30, top), kWhite);
    EXPECT_EQ(pixel(right, bottom), kDarkShadow);
    EXPECT_EQ(pixel(left + 30, bottom), kDarkShadow);
    EXPECT_EQ(pixel(left + 1, top + 1), kLight);
    EXPECT_EQ(pixel(right - 1, bottom - 1), kShadow);
    EXPECT_EQ(pixel(kLinkInner.x, kLinkInner.y), kFaceColor);
    EXPECT_EQ(pixel(kLinkInner.right() - 1, kLinkInner.bottom() - 1), kFaceColor);
}

TEST_F(WindowPixels, HyperlinkCaptionColourFollowsHoverAndTheLastPress)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        Color expected;
    };
    // The point the mouse leaves to, off the link box.
    const Point outside = kOnInstructions;
    const std::vector<Step> steps{
        {"at load", [] {}, kLinkBlue},
        {"mouse enters", [&] { headless->move_mouse(kLinkCentre); }, kLinkHover},
        {"mouse leaves", [&] { headless->move_mouse(outside); }, kLinkBlue},
        {"press that opens, still over it", [&] { headless->click(kLinkCentre); }, kLinkHover},
        {"after a press that opened", [&] { headless->move_mouse(outside); }, kDarkRed},
        {"press that fails, then away",
         [&] {
             // Set before the click, so this second press fails to launch; the colour then returns
             // to blue instead of dark red.
             headless->set_launch_succeeds(false);
             headless->click(kLinkCentre);
             headless->move_mouse(outside);
         },
         kLinkBlue},
    };
    // For each step, exactly one of these three colours must show (more than 10 pixels) and the
    // other two none, so two colours at once also fails.
    const Color colours[] = {kLinkBlue, kLinkHover, kDarkRed};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = headless->presents();
        step.act();
        run();
        // The first step does nothing, so no redraw is expected for it.
        if (&step != &steps.front()) {
            EXPECT_GT(headless->presents(), before) << "not redrawn";
            EXPECT_THAT(headless->last_presented(), ::testing::Contains(kLinkRect)) << "not redrawn";
        }
        for (Color colour : colours) {
            const int n = count_near(kLinkInner, colour, kTextTolerance);
            if (colour == step.expected)
                EXPECT_GT(n, 10) << colour;
            else
                EXPECT_EQ(n, 0) << colour;
        }
    }
    // Both presses reached the platform as launches, the failing one included.
    EXPECT_EQ(headless->launches().size(), 2u);
}

// The cursor ----------------------------------------------------------------------

TEST_F(WindowPixels, HandOnlyOverTheBallTheBannerAndTheHyperlinkBox)
{
    struct Case {
        const char* where;
        Point point;
        Cursor cursor;
    };
    // Cell 45's label and picture box; the points 12 pixels in fall inside each.
    const Rect grid_label = trick::label_rect(45);
    const Rect grid_box = trick::picture_box_rect(45);
    const Case cases[] = {
        {"ball", kBallCentre, Cursor::hand},
        {"instructions", kOnInstructions, Cursor::arrow},
        {"banner", {174, 463}, Cursor::hand},
        {"grid label", {grid_label.x + 12, grid_label.y + 12}, Cursor::arrow},
        {"hyperlink box", kLinkCentre, Cursor::hand},
        {"grid picture box", {grid_box.x + 12, grid_box.y + 12}, Cursor::arrow},
        {"ball's top row", {kBallRect.x, kBallRect.y}, Cursor::hand},
        {"background", {340, 5}, Cursor::arrow},
        {"ball's bottom row", {kBallRect.right() - 1, kBallRect.bottom() - 1}, Cursor::hand},
        {"just below the ball", {kBallRect.right() - 1, kBallRect.bottom()}, Cursor::arrow},
    };
    // The cases alternate between hand and arrow, so every move must change the cursor, and a
    // cursor left over from the previous case fails.
    for (const Case& c : cases) {
        move_to(c.point);
        EXPECT_EQ(headless->cursor(), c.cursor) << c.where;
    }
}

TEST_F(WindowPixels, ArrowWhereTheBallWasOnceItIsHidden)
{
    move_to(kBallCentre);
    ASSERT_EQ(headless->cursor(), Cursor::hand);
    click(kBallCentre);
    // The cursor is expected to change on the click itself, before any move.
    EXPECT_EQ(headless->cursor(), Cursor::arrow) << "without moving the mouse";

    for (Point p : {Point{165, 90} /* caption */, Point{163, 173} /* answer */, Point{400, 300} /* hint */}) {
        // The banner gives a hand first, so each arrow at `p` is a fresh change and not a
        // leftover.
        move_to({174, 463});
        move_to(p);
        EXPECT_EQ(headless->cursor(), Cursor::arrow) << p.x << "," << p.y;
    }
}

// A grid box before its first picture -------------------------------------------

class EmptyGridBox : public toolkit_test::ToolkitTest {};

TEST_F(EmptyGridBox, ShowsTheFaceColourInsideItsBorder)
{
    // The painter and the design are static, so both stay alive for the rest of the program run,
    // not only for this test body.
    static ui::Painter painter;
    // Box id 2 covers x and y from 10 to 34 (10+25-1) and holds no picture yet.
    auto box = toolkit_test::picture_box(2, {10, 10, 25, 25});
    std::get<toolkit::PictureBoxStyle>(box.style).border = toolkit::Border::single_line;
    static const toolkit::WindowDesign design = toolkit_test::window({box});
    start({&design});
    toolkit::set_control_painter(&painter);
    toolkit::load_start_window(toolkit_test::kWindowId);

    // Every pixel of the 25 × 25 box: its outer ring (10 or 34 on either axis) is the black
    // single-line border, and all else is face colour.
    for (int y = 10; y < 35; ++y) {
        for (int x = 10; x < 35; ++x) {
            const bool border = x == 10 || x == 34 || y == 10 || y == 34;
            ASSERT_EQ(headless->pixel(1, x, y), border ? kBlack : kFaceColor) << x << "," << y;
        }
    }
    // One pixel outside the top-left and bottom-right corners, the window's white remains.
    EXPECT_EQ(headless->pixel(1, 9, 9), kWhite);
    EXPECT_EQ(headless->pixel(1, 35, 35), kWhite);
}

} // namespace
