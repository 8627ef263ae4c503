// What a repaint draws and presents: a control wholly under another one is
// not drawn until it can be seen, and a window shown or exposed again is
// presented again from its composed frame, drawing nothing that did not change.

#include "tests/toolkit_fixture.h"

#include "app/globals.h"
#include "toolkit/runtime/control_painter.h"
#include "toolkit/runtime/operations.h"
#include "trick/controls.h"
#include "ui/main_window_design.h"
#include "ui/painter.h"
#include "ui/program_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace toolkit_test;
using toolkit::Color;
using toolkit::Rect;

// Fills each control's inner area with a colour of its own (a label's text
// colour, a picture box's background) and notes every call by that colour.
class RecordingPainter final : public toolkit::ControlPainter {
public:
    void paint_label(cairo_t* cr, const toolkit::LabelStyle& style, toolkit::Size inner) override
    {
        fill(cr, style.text_color, inner);
    }
    void paint_picture_box(cairo_t* cr, const toolkit::PictureBoxStyle& style, const toolkit::PictureFrame*,
                           toolkit::Size inner) override
    {
        fill(cr, style.background.stops.at(0), inner);
    }
    void paint_hyperlink(cairo_t*, const toolkit::HyperlinkStyle&, toolkit::LinkLook, toolkit::Size) override {}

    int times_painted(Color color) const { return static_cast<int>(std::count(m_painted.begin(), m_painted.end(), color)); }
    int calls() const { return static_cast<int>(m_painted.size()); }

private:
    void fill(cairo_t* cr, Color color, toolkit::Size inner)
    {
        m_painted.push_back(color);
        cairo_set_source_rgb(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
        cairo_rectangle(cr, 0, 0, inner.width, inner.height);
        cairo_fill(cr);
    }
    std::vector<Color> m_painted;
};

constexpr Color kUpperColor{200, 0, 0};
constexpr Color kLowerColor{0, 0, 200};

toolkit::ControlDesign coloured_label(std::int32_t id, Rect rect, Color color, bool visible = true)
{
    toolkit::ControlDesign control = label(id, rect);
    std::get<toolkit::LabelStyle>(control.style).text_color = color;
    control.visible = visible;
    return control;
}

toolkit::PlatformEvent exposure_of_window_1()
{
    return {.type = toolkit::PlatformEvent::Type::exposed, .window = 1, .position = {}, .key = toolkit::Key::other};
}

class Repaint : public ToolkitTest {
protected:
    toolkit::HeadlessPlatform& start_with_painter(const toolkit::WindowDesign& design)
    {
        start({&design});
        toolkit::set_control_painter(&painter);
        toolkit::load_start_window(kWindowId);
        return *headless;
    }
    Color pixel(int x, int y) const { return headless->pixel(1, x, y); }

    RecordingPainter painter;
};

TEST_F(Repaint, AControlWhollyUnderAnotherIsDrawnOnlyWhileItCanBeSeen)
{
    // The upper control comes first in the control order: it is on top.
    static const toolkit::WindowDesign design =
        window({coloured_label(1, {10, 10, 80, 80}, kUpperColor), coloured_label(2, {30, 30, 20, 20}, kLowerColor)});
    start_with_painter(design);
    EXPECT_EQ(painter.times_painted(kUpperColor), 1);
    EXPECT_EQ(painter.times_painted(kLowerColor), 0) << "drawn although covered";
    EXPECT_EQ(pixel(40, 40), kUpperColor);

    toolkit::set_visible(toolkit::control(kWindowId, 1), false);
    toolkit::repaint_for_testing();
    EXPECT_EQ(painter.times_painted(kLowerColor), 1);
    EXPECT_EQ(pixel(40, 40), kLowerColor);

    toolkit::set_visible(toolkit::control(kWindowId, 1), true);
    toolkit::repaint_for_testing();
    EXPECT_EQ(painter.times_painted(kLowerColor), 1) << "drawn again once covered again";
    EXPECT_EQ(pixel(40, 40), kUpperColor) << "the covered control shows through";
}

// The lower control is drawn unless a visible control above it hides all of it.
TEST_F(Repaint, OnlyAWholeCoverAboveHidesAControl)
{
    struct Case {
        const char* what;
        Rect upper;
        bool upper_visible;
        bool upper_first; // on top of the lower one
        bool lower_drawn;
    };
    const Rect lower{30, 30, 20, 20};
    const Case cases[] = {
        {"inside a larger control", {10, 10, 80, 80}, true, true, false},
        {"under a control of its own rectangle", lower, true, true, false},
        {"under a hidden control", {10, 10, 80, 80}, false, true, true},
        {"one pixel outside the cover", {10, 10, 39, 80}, true, true, true},
        {"above the larger control", {10, 10, 80, 80}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto upper = coloured_label(1, c.upper, kUpperColor, c.upper_visible);
        auto under = coloured_label(2, lower, kLowerColor);
        const toolkit::WindowDesign design = c.upper_first ? window({upper, under}) : window({under, upper});
        start_with_painter(design);
        EXPECT_EQ(painter.times_painted(kLowerColor), c.lower_drawn ? 1 : 0);
        // Where the upper control shows, it is on top; elsewhere the lower one shows.
        bool upper_at_centre = c.upper_visible && c.upper_first && c.upper.contains({40, 40});
        EXPECT_EQ(pixel(40, 40), upper_at_centre ? kUpperColor : kLowerColor);
        EXPECT_EQ(pixel(49, 49), c.upper_visible && c.upper.contains({49, 49}) && c.upper_first ? kUpperColor
                                                                                                 : kLowerColor);
        toolkit::reset_for_testing();
        painter = {};
    }
}

// Without a painter a label draws only its border: it hides nothing under it.
TEST_F(Repaint, ALabelWithoutPainterHidesNothing)
{
    auto upper = coloured_label(1, {10, 10, 80, 80}, kUpperColor);
    std::get<toolkit::LabelStyle>(upper.style).border = toolkit::Border::single_line;
    auto under = label(2, {30, 30, 20, 20});
    std::get<toolkit::LabelStyle>(under.style).border = toolkit::Border::single_line;
    static const toolkit::WindowDesign design = window({upper, under});
    start({&design});
    toolkit::load_start_window(kWindowId);
    EXPECT_EQ(headless->pixel(1, 30, 30), toolkit::kBlack) << "the lower label's border is missing";
}

TEST_F(Repaint, ExposureIsPresentedAgainWithoutDrawing)
{
    static const toolkit::WindowDesign design =
        window({coloured_label(1, {10, 10, 40, 40}, kUpperColor), coloured_label(2, {60, 10, 40, 40}, kLowerColor)});
    toolkit::HeadlessPlatform& platform = start_with_painter(design);
    const Rect whole{0, 0, 200, 128};
    ASSERT_EQ(painter.calls(), 2);
    ASSERT_EQ(platform.last_presented(), std::vector<Rect>{whole});

    // Presented again whole, each time, from the frame as it is.
    for (int exposure = 1; exposure <= 2; ++exposure) {
        int presents = platform.presents();
        platform.push(exposure_of_window_1());
        toolkit::process_events_for_testing();
        EXPECT_EQ(painter.calls(), 2) << "exposure " << exposure << " drew the window again";
        EXPECT_EQ(platform.presents(), presents + 1);
        EXPECT_EQ(platform.last_presented(), std::vector<Rect>{whole});
    }
    EXPECT_EQ(pixel(20, 20), kUpperColor);

    // A change waiting at the exposure is drawn, and only it; all is presented.
    toolkit::set_visible(toolkit::control(kWindowId, 2), false);
    platform.push(exposure_of_window_1());
    toolkit::process_events_for_testing();
    EXPECT_EQ(painter.calls(), 2) << "something was drawn besides the change";
    EXPECT_EQ(platform.last_presented(), std::vector<Rect>{whole});
    EXPECT_EQ(pixel(70, 20), design.background);
}

// Where the platform lends the pixels it shows a window from, the window is
// composed in them: present then copies nothing, and the pixels are the
// platform's as soon as they are presented. The window lets go of them before
// the platform destroys it, whether it is closed or the program is asked to end.
TEST_F(Repaint, AWindowIsComposedInTheBufferThePlatformLends)
{
    static const toolkit::WindowDesign design =
        window({coloured_label(1, {10, 10, 40, 40}, kUpperColor), coloured_label(2, {60, 10, 40, 40}, kLowerColor)});
    for (auto ending : {toolkit::PlatformEvent::Type::close_requested, toolkit::PlatformEvent::Type::quit_requested}) {
        SCOPED_TRACE(ending == toolkit::PlatformEvent::Type::close_requested ? "closed" : "asked to end");
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        toolkit::HeadlessPlatform& lender = *platform;
        lender.set_offers_buffers(true);
        toolkit::install_platform(std::move(platform));
        toolkit::ProgramResources resources = designs_only({&design});
        resources.painter = &painter;
        toolkit::start_toolkit(resources);
        toolkit::load_start_window(kWindowId);

        const toolkit::HeadlessPlatform::WindowRecord& shown = lender.window(1);
        ASSERT_TRUE(shown.lent);
        EXPECT_EQ(cairo_image_surface_get_data(toolkit::window_for_testing(kWindowId)->frame()),
                  cairo_image_surface_get_data(shown.pixels.get()));
        EXPECT_EQ(lender.pixel(1, 20, 20), kUpperColor);
        EXPECT_EQ(lender.pixel(1, 70, 20), kLowerColor);

        toolkit::set_visible(toolkit::control(kWindowId, 2), false);
        toolkit::repaint_for_testing();
        EXPECT_EQ(lender.pixel(1, 70, 20), design.background);

        lender.push({.type = ending, .window = 1, .position = {}, .key = toolkit::Key::other});
        toolkit::process_events_for_testing();
        EXPECT_TRUE(shown.destroyed);
        EXPECT_FALSE(shown.buffer_held_at_destroy);
        toolkit::reset_for_testing();
    }
}

// The program's own window: the caption and the answer box under the ball are
// laid out and drawn once the ball is hidden, not before.
class CountingProgramPainter final : public toolkit::ControlPainter {
public:
    void paint_label(cairo_t* cr, const toolkit::LabelStyle& style, toolkit::Size inner) override
    {
        painted.push_back(&style);
        m_painter.paint_label(cr, style, inner);
    }
    void paint_picture_box(cairo_t* cr, const toolkit::PictureBoxStyle& style, const toolkit::PictureFrame* frame,
                           toolkit::Size inner) override
    {
        painted.push_back(&style);
        m_painter.paint_picture_box(cr, style, frame, inner);
    }
    void paint_hyperlink(cairo_t* cr, const toolkit::HyperlinkStyle& style, toolkit::LinkLook look,
                         toolkit::Size inner) override
    {
        m_painter.paint_hyperlink(cr, style, look, inner);
    }
    int times_painted(std::int32_t control_id) const
    {
        for (const toolkit::ControlDesign& control : ui::main_window_design().controls) {
            if (control.id == control_id)
                return static_cast<int>(std::count_if(painted.begin(), painted.end(), [&](const void* style) {
                    return std::visit([](const auto& s) -> const void* { return &s; }, control.style) == style;
                }));
        }
        return -1;
    }
    std::vector<const void*> painted;

private:
    ui::Painter m_painter;
};

class ProgramRepaint : public ::testing::Test {
protected:
    void TearDown() override
    {
        app::free_globals();
        toolkit::reset_for_testing();
    }
};

TEST_F(ProgramRepaint, WhatLiesUnderTheBallIsDrawnOnlyOnceTheBallIsHidden)
{
    auto platform = std::make_unique<toolkit::HeadlessPlatform>();
    toolkit::HeadlessPlatform& headless = *platform;
    toolkit::install_platform(std::move(platform));
    CountingProgramPainter painter;
    toolkit::ProgramResources resources = ui::program_resources();
    resources.painter = &painter;
    toolkit::start_toolkit(resources);
    app::init_globals();
    toolkit::register_cleanup(app::free_globals);
    toolkit::load_start_window(trick::kMainWindowId);
    toolkit::process_events_for_testing();
    EXPECT_EQ(painter.times_painted(trick::kBallId), 1);
    EXPECT_EQ(painter.times_painted(trick::kCaptionId), 0);
    EXPECT_EQ(painter.times_painted(trick::kAnswerBoxId), 0);

    headless.click({165, 117});
    toolkit::process_events_for_testing();
    EXPECT_EQ(painter.times_painted(trick::kCaptionId), 1);
    EXPECT_EQ(painter.times_painted(trick::kAnswerBoxId), 1);
}

} // namespace
