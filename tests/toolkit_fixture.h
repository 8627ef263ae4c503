/*
 * Builds small window designs and starts the toolkit on a headless platform for tests of the
 * toolkit on its own. Each builder fills one ControlDesign of its kind, with a form name made from
 * a fixed prefix and the id, and window() wraps the controls in one design whose id is kWindowId.
 * ToolkitTest::start installs a fresh HeadlessPlatform and keeps a pointer to it in headless. Only
 * then does it start the toolkit with resources holding the designs and any built-in pictures.
 * Tests call load_start_window after start, and TearDown resets the toolkit after every test.
 */
#pragma once

// A small window design of the toolkit's own and a headless start, for tests
// of the toolkit apart from the program.

#include "toolkit/base/design.h"
#include "toolkit/platform/headless/headless_platform.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/testing/testing.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace toolkit_test {

// The id that window() gives every design; tests pass it to load_start_window and to control()
// lookups.
inline constexpr std::int32_t kWindowId = 1000;

inline toolkit::ControlDesign label(std::int32_t id, toolkit::Rect rect, std::string tag = {})
{
    toolkit::ControlDesign control;
    control.form_name = "标签" + std::to_string(id);
    control.kind = toolkit::ControlKind::label;
    control.id = id;
    control.rect = rect;
    control.tag = std::move(tag);
    control.style = toolkit::LabelStyle{};
    return control;
}

inline toolkit::ControlDesign picture_box(std::int32_t id, toolkit::Rect rect, std::string tag = {})
{
    toolkit::ControlDesign control;
    control.form_name = "图片框" + std::to_string(id);
    control.kind = toolkit::ControlKind::picture_box;
    control.id = id;
    control.rect = rect;
    control.tag = std::move(tag);
    control.style = toolkit::PictureBoxStyle{};
    return control;
}

inline toolkit::ControlDesign button(std::int32_t id, toolkit::Rect rect)
{
    toolkit::ControlDesign control;
    control.form_name = "按钮" + std::to_string(id);
    control.kind = toolkit::ControlKind::button;
    control.id = id;
    control.rect = rect;
    // Only button() sets a tab stop, so a button is what Tab can reach in these windows.
    control.tab_stop = true;
    control.style = toolkit::ButtonStyle{"OK"};
    return control;
}

inline toolkit::ControlDesign hyperlink(std::int32_t id, toolkit::Rect rect, std::string web_address)
{
    toolkit::ControlDesign control;
    control.form_name = "超级链接框" + std::to_string(id);
    control.kind = toolkit::ControlKind::hyperlink_box;
    control.id = id;
    control.rect = rect;
    toolkit::HyperlinkStyle style;
    style.caption = "link";
    style.web_address = std::move(web_address);
    control.style = std::move(style);
    return control;
}

inline toolkit::WindowDesign window(std::vector<toolkit::ControlDesign> controls)
{
    toolkit::WindowDesign design;
    design.form_name = "窗口1";
    design.id = kWindowId;
    design.title = "test window";
    design.outer_size = {206, 155};
    design.client_size = {200, 128};
    // Lets Escape close the test window, which the input tests count on.
    design.escape_closes = true;
    design.controls = std::move(controls);
    return design;
}

// Resources holding only designs: no pictures, painter or window class.
inline toolkit::ProgramResources designs_only(std::vector<const toolkit::WindowDesign*> designs)
{
    toolkit::ProgramResources resources;
    resources.designs = std::move(designs);
    return resources;
}

// Starts the toolkit on a fresh headless platform with the given designs.
class ToolkitTest : public ::testing::Test {
protected:
    toolkit::HeadlessPlatform& start(std::vector<const toolkit::WindowDesign*> designs,
                                     std::vector<toolkit::PictureRenditions> built_in_pictures = {})
    {
        // The pointer is taken before the platform is moved into install_platform; after the move
        // this fixture no longer owns it.
        auto platform = std::make_unique<toolkit::HeadlessPlatform>();
        headless = platform.get();
        toolkit::install_platform(std::move(platform));
        toolkit::ProgramResources resources = designs_only(std::move(designs));
        resources.renditions = std::move(built_in_pictures);
        toolkit::start_toolkit(resources);
        return *headless;
    }
    // Resets the toolkit after every test so the next start begins from nothing; tests that start
    // several times in one body call reset_for_testing themselves first.
    void TearDown() override { toolkit::reset_for_testing(); }

    toolkit::HeadlessPlatform* headless = nullptr;
};

} // namespace toolkit_test
