/*
 * Checks the main window's design against values written out independently: its texts byte for
 * byte, the window's properties, a sampled table of controls, the 100-cell grid rebuilt from its
 * layout rules, its looks, handlers and stacking, and the program's pictures. Controls 0 to 7 are
 * the single controls, and from index 8 on each grid cell takes two slots, a label and a picture
 * box, in the order kPictureBoxFirst gives. Most tests read ui::main_window_design() directly.
 * LoadedMainWindow instead starts the whole program on a headless platform to find the same order
 * after loading, then resets the toolkit and globals. The resource tests decode the embedded
 * pictures and compare their sizes, frames and addresses in memory.
 */
#include "app/globals.h"
#include "app/program.h"
#include "symbols/pictures.h"
#include "toolkit/pictures/picture.h"
#include "toolkit/platform/headless/headless_platform.h"
#include "toolkit/runtime/array_block.h"
#include "toolkit/runtime/lifecycle.h"
#include "toolkit/testing/testing.h"
#include "trick/author.h"
#include "trick/controls.h"
#include "trick/turn_flow.h"
#include "ui/main_window_design.h"
#include "ui/main_window_texts.h"
#include "ui/pictures.h"
#include "ui/program_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace toolkit;

// Returns the design by reference; WindowProperties checks that repeated calls give the same
// object.
const WindowDesign& design() { return ui::main_window_design(); }

// Written out independently of the code, with the punctuation that is easy to
// mistake spelt as escapes: U+3000 ideographic space, U+201C/U+201D curly
// quotes, U+FF1A full-width colon, U+FF08/U+FF09 full-width parentheses.
const std::string kTitle = "星澜宝镜\uff08神奇灵犀诀\uff09--- By 柏青岚 QQ:01234567";
// Each line ends in \r\n and the text opens with an empty line; the worked example 23-2-3=18 is
// part of the exact bytes.
const std::string kInstructions =
    "\r\n"
    "\u201c吉普赛人祖传的神奇灵犀诀.它能测算出你的内心感应\u201d\r\n"
    "\r\n"
    "\u3000\u3000提示\uff1a\r\n"
    "\u3000\u3000任意选择一个两位数\uff08或者说\uff0c从10~99之间任意选择一个数\uff09\uff0c"
    "用这个数减去十位的数字\uff0c再减去个位的数字\u3002例如\uff1a你选的数是23\uff0c然后23-2-3=18\r\n"
    "\u3000\u3000在图表中找出与最后得出的数所相应的图形\uff0c并把这个图形牢记心中\uff0c然后点击水晶球\u3002"
    "你会发现\uff0c水晶球所显示出来的图形就是你刚刚心里记下的那个图形\u3002\r\n";
// No line break follows the last line, which the contact test's ends_with depends on.
const std::string kHint = "\r\n\r\n\r\n\r\n\r\n\r\n"
                          "已经读出你心中所想\uff01\r\n"
                          "对不对\uff1f\r\n"
                          "\r\n"
                          "要不要再试一次\uff1f\r\n"
                          "\r\n\r\n\r\n"
                          "作者QQ:01234567\r\n"
                          "主站\uff1awww.norvane.example";
const std::string kCaption = "读到的记忆图形";
const std::string kRetry = "再试一次\uff1f";
const std::string kLink = "进入网站";

// What a control of this kind shows as its text, read from the style of that
// kind: a label's text, a button's or hyperlink box's caption, nothing for a
// picture box. A style of any other kind fails the test.
std::string shown_text(const ControlDesign& control, ControlKind kind)
{
    // get_if yields null unless the variant holds that style, so a text is returned only when kind
    // and style agree.
    const LabelStyle* label = std::get_if<LabelStyle>(&control.style);
    const ButtonStyle* button = std::get_if<ButtonStyle>(&control.style);
    const HyperlinkStyle* link = std::get_if<HyperlinkStyle>(&control.style);
    if (kind == ControlKind::label && label)
        return label->text;
    if (kind == ControlKind::button && button)
        return button->caption;
    if (kind == ControlKind::hyperlink_box && link)
        return link->caption;
    if (kind == ControlKind::picture_box && std::holds_alternative<PictureBoxStyle>(control.style))
        return "";
    // ADD_FAILURE records the failure without stopping the test, and the placeholder returned
    // cannot equal any expected text.
    ADD_FAILURE() << control.form_name << " has the style of another kind of control";
    return "(the style of another kind)";
}

// ---- texts ----------------------------------------------------------------

TEST(MainWindowTexts, AreByteExact)
{
    EXPECT_EQ(ui::main_window_title(), kTitle);
    EXPECT_EQ(ui::kInstructionsText, kInstructions);
    EXPECT_EQ(ui::hint_text(), kHint);
    EXPECT_EQ(ui::kCaptionText, kCaption);
    EXPECT_EQ(ui::kRetryButtonCaption, kRetry);
    EXPECT_EQ(ui::kLinkCaption, kLink);
}

TEST(MainWindowTexts, BreakLinesOnlyWithCarriageReturnLineFeed)
{
    // Within each text every \n must follow a \r and every \r must precede a \n; a \n at index 0
    // or a \r at the end fails.
    for (const std::string& text : {ui::main_window_title(), std::string(ui::kInstructionsText), ui::hint_text()}) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare carriage return at " << i;
            }
        }
    }
}

TEST(MainWindowTexts, ShowTheSameContactDetailsAsTheSiteCommand)
{
    // The number and domain come from the trick's constants, so a change there must show in both
    // texts and in the site address.
    std::string number(trick::kAuthorMessengerNumber);
    std::string domain(trick::kAuthorSiteDomain);
    EXPECT_TRUE(ui::main_window_title().ends_with("QQ:" + number));
    EXPECT_TRUE(ui::hint_text().ends_with("作者QQ:" + number + "\r\n主站\uff1a" + domain));
    EXPECT_EQ(std::string(trick::kAuthorSiteAddress), "http://" + domain);
}

// ---- the window -------------------------------------------------------------

TEST(MainWindowDesign, WindowProperties)
{
    const WindowDesign& w = design();
    EXPECT_EQ(w.id, trick::kMainWindowId);
    // Both the constant and the literal are checked, so editing the constant alone is caught.
    EXPECT_EQ(w.id, 1375797249);
    EXPECT_EQ(w.title, kTitle);
    // The outer size is 6 wider and 28 taller than the client.
    EXPECT_EQ(w.outer_size, (Size{686, 555}));
    EXPECT_EQ(w.client_size, (Size{680, 527}));
    EXPECT_EQ(w.stored_position.x, 50);
    EXPECT_EQ(w.stored_position.y, 50);
    EXPECT_EQ(w.background, kWhite);
    EXPECT_TRUE(w.escape_closes);
    EXPECT_EQ(w.tag, "");
    EXPECT_EQ(w.on_created, &trick::on_main_window_created);
    // 8 single controls, then 100 grid cells of a label and a picture box each.
    EXPECT_EQ(w.controls.size(), 208u);
    EXPECT_EQ(&ui::main_window_design(), &w) << "built once";
}

// ---- the controls, by table ---------------------------------------------------

struct Row {
    std::size_t index; // in the control order
    const char* form_name;
    ControlKind kind;
    std::optional<std::int32_t> id; // grid ids are free but for 图片框90
    Rect rect;
    bool visible;
    bool enabled;
    std::string tag;
    std::string text;
};

// Short names keep each table row on one line.
constexpr auto L = ControlKind::label;
constexpr auto P = ControlKind::picture_box;

// A sample, not the whole window: the eight singles at 0 to 7, plus grid cells at the corners and
// at column ends; the rest is left to GridFollowsItsRules.
const std::vector<Row> kRows = {
    {0, "超级链接框1", ControlKind::hyperlink_box, 369164642, {251, 393, 72, 24}, true, true, "", kLink},
    {1, "图片框102", P, 369164629, {14, 422, 320, 82}, true, true, "", ""},
    {2, "标签102", L, 369164621, {14, 281, 320, 136}, true, true, "", kInstructions},
    {3, "图片框_zb", P, 369164610, {77, 9, 176, 216}, true, true, "", ""},
    {4, "标签101", L, 369164620, {87, 73, 160, 32}, true, true, "", kCaption},
    {5, "标签_提示", L, 369164609, {354, 9, 304, 496}, false, false, "", kHint},
    {6, "图片框_jg", P, 369164608, {151, 161, 25, 25}, true, true, "", ""},
    {7, "按钮1", ControlKind::button, 369164490, {125, 233, 88, 40}, true, true, "", kRetry},
    // cell "00": bottom right, tag 100
    {8, "标签81", L, {}, {598, 473, 25, 25}, true, true, "888", "00"},
    {9, "图片框81", P, {}, {622, 473, 25, 25}, true, true, "100", ""},
    // cell "09": picture box first, named by its id
    {26, "图片框90", P, 369164468, {622, 257, 25, 25}, true, true, "9", ""},
    {27, "标签90", L, {}, {598, 257, 25, 25}, true, true, "888", "09"},
    // cell "19": top right
    {46, "图片框100", P, {}, {622, 17, 25, 25}, true, true, "19", ""},
    {47, "标签100", L, {}, {598, 17, 25, 25}, true, true, "888", "19"},
    {48, "标签41", L, {}, {540, 473, 25, 25}, true, true, "888", "20"},
    {49, "图片框41", P, {}, {564, 473, 25, 25}, true, true, "20", ""},
    {126, "图片框80", P, {}, {506, 17, 25, 25}, true, true, "59", ""},
    {127, "标签80", L, {}, {482, 17, 25, 25}, true, true, "888", "59"},
    {128, "标签21", L, {}, {424, 473, 25, 25}, true, true, "888", "60"},
    {129, "图片框21", P, {}, {448, 473, 25, 25}, true, true, "60", ""},
    // cell "80": bottom left
    {168, "标签11", L, {}, {366, 473, 25, 25}, true, true, "888", "80"},
    {169, "图片框11", P, {}, {390, 473, 25, 25}, true, true, "80", ""},
    {188, "标签10", L, {}, {366, 233, 25, 25}, true, true, "888", "90"},
    {189, "图片框10", P, {}, {390, 233, 25, 25}, true, true, "90", ""},
    // cell "99": top left, the last cell
    {206, "图片框1", P, {}, {390, 17, 25, 25}, true, true, "99", ""},
    {207, "标签1", L, {}, {366, 17, 25, 25}, true, true, "888", "99"},
};

TEST(MainWindowDesign, ControlsMatchTheTable)
{
    const auto& controls = design().controls;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.form_name);
        // ASSERT ends the loop before an index past the end could be read.
        ASSERT_LT(row.index, controls.size());
        const ControlDesign& c = controls[row.index];
        EXPECT_EQ(c.form_name, row.form_name);
        EXPECT_EQ(c.kind, row.kind);
        // Ids are compared only for rows that give one.
        if (row.id) {
            EXPECT_EQ(c.id, *row.id);
        }
        EXPECT_EQ(c.rect, row.rect);
        EXPECT_EQ(c.visible, row.visible);
        EXPECT_EQ(c.enabled, row.enabled);
        EXPECT_EQ(c.tag, row.tag);
        // shown_text fails the test by itself when the style does not fit the kind.
        EXPECT_EQ(shown_text(c, row.kind), row.text);
    }
}

// The window as loaded: the same controls in the same order, and at first
// sight the designed visibility but for the retry button, which the first
// turn hides again before the window is shown.
TEST(LoadedMainWindow, HoldsTheDesignedControlsInOrder)
{
    // Starts the whole program on a headless platform; the loaded window is then read back through
    // window_for_testing.
    app::start_program({.platform = std::make_unique<toolkit::HeadlessPlatform>()});
    const toolkit::Window* window = toolkit::window_for_testing(trick::kMainWindowId);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->controls().size(), 208u);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.form_name);
        // The loaded controls keep the design's order, so the table's indexes apply to the loaded
        // window unchanged.
        const toolkit::Control& c = window->controls()[row.index];
        EXPECT_EQ(c.design.form_name, row.form_name);
        // kind() and rect() are read from the loaded control, while enabled, tag and text come
        // from its design.
        EXPECT_EQ(c.kind(), row.kind);
        if (row.id) {
            EXPECT_EQ(c.design.id, *row.id);
        }
        EXPECT_EQ(c.rect(), row.rect);
        // Every row keeps its designed visibility except 按钮1, which the first turn hides.
        EXPECT_EQ(c.visible, row.visible && row.form_name != std::string("按钮1"));
        EXPECT_EQ(c.design.enabled, row.enabled);
        EXPECT_EQ(c.design.tag, row.tag);
        EXPECT_EQ(shown_text(c.design, row.kind), row.text);
    }
    // Resetting the toolkit and freeing the program's globals lets later tests start from nothing.
    toolkit::reset_for_testing();
    app::free_globals();
}

TEST(MainWindowDesign, OnlyTheRetryButtonTakesTheFocus)
{
    // A control's tab_stop is true exactly when it is 按钮1.
    for (const ControlDesign& c : design().controls)
        EXPECT_EQ(c.tab_stop, c.form_name == "按钮1") << c.form_name;
}

TEST(MainWindowDesign, HandlersAndHandCursorWhereDesigned)
{
    // Both handlers default to null, which is the expectation for every control missing from the
    // map.
    struct Binding {
        PressHandler pressed = nullptr;
        EventHandler clicked = nullptr;
    };
    const std::map<std::string, Binding> bound = {
        {"超级链接框1", {&trick::on_link_pressed, nullptr}},
        {"图片框102", {&trick::on_banner_pressed, nullptr}},
        {"图片框_zb", {&trick::on_ball_pressed, nullptr}},
        {"按钮1", {nullptr, &trick::on_retry_clicked}},
    };
    const std::set<std::string> hand = {"超级链接框1", "图片框102", "图片框_zb"};
    for (const ControlDesign& c : design().controls) {
        SCOPED_TRACE(c.form_name);
        auto it = bound.find(c.form_name);
        Binding expected = it == bound.end() ? Binding{} : it->second;
        EXPECT_EQ(c.on_left_pressed, expected.pressed);
        EXPECT_EQ(c.on_clicked, expected.clicked);
        // The three pressable controls show the hand cursor; 按钮1 keeps the arrow.
        EXPECT_EQ(c.cursor, hand.contains(c.form_name) ? Cursor::hand : Cursor::arrow);
    }
}

// ---- the grid, by its rules -------------------------------------------------

// The grid as the design's table gives it, written out: N in the form names
// 标签N and 图片框N of cells "00" to "99", a column of twenty cells a line,
// from the rightmost column to the leftmost.
constexpr int kFormNumbers[100] = {
    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100,
    41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
    61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
    11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,
};
// The label and picture box lefts of the five columns, right to left.
constexpr int kLabelLefts[5] = {598, 540, 482, 424, 366};
// Columns lie 58 apart, and each picture box starts 24 to the right of its label, overlapping the
// 25-pixel label by one pixel; the tops below step by 24 in the same way.
constexpr int kPictureBoxLefts[5] = {622, 564, 506, 448, 390};
// The tops of a column's twenty cells, bottom row first.
constexpr int kTops[20] = {473, 449, 425, 401, 377, 353, 329, 305, 281, 257,
                           233, 209, 185, 161, 137, 113, 89,  65,  41,  17};
// The cells whose picture box comes before their label in the control order.
const std::set<int> kPictureBoxFirst = {9, 19, 29, 39, 49, 59, 69, 79, 89, 99};

TEST(MainWindowDesign, GridFollowsItsRules)
{
    const auto& controls = design().controls;
    ASSERT_EQ(controls.size(), 208u);
    std::set<int> form_numbers;
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE("cell " + std::to_string(n));
        // picture_first swaps which of the cell's two slots holds the label.
        bool picture_first = kPictureBoxFirst.contains(n);
        // Cell n's pair starts at 8 + 2n. For cell 0 the label is at 8 and the box at 9; for cell
        // 9, which is picture-first, the box is at 26 and the label at 27, as in the table.
        const ControlDesign& label = controls[8 + 2 * n + (picture_first ? 1 : 0)];
        const ControlDesign& box = controls[8 + 2 * n + (picture_first ? 0 : 1)];
        // Worked: cell 20 gives column 1 and row 0, so label left 540, top 473 and form number 41,
        // matching 标签41 at index 48.
        int column = n / 20;
        int row = n % 20;
        int N = kFormNumbers[n];
        form_numbers.insert(N);

        ASSERT_EQ(label.kind, ControlKind::label);
        ASSERT_EQ(box.kind, ControlKind::picture_box);
        EXPECT_EQ(label.form_name, "标签" + std::to_string(N));
        EXPECT_EQ(box.form_name, "图片框" + std::to_string(N));
        EXPECT_EQ(label.rect, (Rect{kLabelLefts[column], kTops[row], 25, 25}));
        EXPECT_EQ(box.rect, (Rect{kPictureBoxLefts[column], kTops[row], 25, 25}));
        EXPECT_EQ(label.tag, "888");
        // Cell 0 carries tag 100, so every grid tag lies in 1..100.
        EXPECT_EQ(box.tag, std::to_string(n == 0 ? 100 : n));
        char digits[3];
        // %02d pads to two digits, so 9 becomes "09"; the three bytes hold both digits and the
        // terminator.
        std::snprintf(digits, sizeof digits, "%02d", n);
        EXPECT_EQ(shown_text(label, ControlKind::label), digits);

        // Every grid control is visible and enabled at design time.
        for (const ControlDesign* c : {&label, &box}) {
            EXPECT_TRUE(c->visible);
            EXPECT_TRUE(c->enabled);
        }
        // std::get throws if the label's style is not a LabelStyle; the kind was asserted above.
        const auto& text = std::get<LabelStyle>(label.style);
        EXPECT_EQ(text.font.face, "黑体");
        EXPECT_EQ(text.font.pixel_height, 14);
        EXPECT_TRUE(text.font.bold);
        EXPECT_TRUE(text.font.italic);
        EXPECT_EQ(text.text_color, (Color{128, 0, 0}));
        EXPECT_TRUE(text.background.stops.empty());
        EXPECT_EQ(text.border, Border::single_line);
        EXPECT_EQ(text.effect, TextEffect::none);
        EXPECT_EQ(text.horizontal_align, HorizontalAlign::center);
        EXPECT_EQ(text.vertical_align, VerticalAlign::center);
        EXPECT_FALSE(text.word_wrap);

        const auto& picture = std::get<PictureBoxStyle>(box.style);
        // Grid picture boxes start without a picture and in stretch mode.
        EXPECT_EQ(picture.picture, nullptr);
        EXPECT_EQ(picture.mode, DisplayMode::stretch);
        EXPECT_TRUE(picture.background.stops.empty());
        EXPECT_EQ(picture.border, Border::single_line);
    }
    // 100 distinct numbers whose least is 1 and whose greatest is 100 must be each of 1 to 100
    // exactly once.
    EXPECT_EQ(form_numbers.size(), 100u);
    EXPECT_EQ(*form_numbers.begin(), 1);
    EXPECT_EQ(*form_numbers.rbegin(), 100);
}

TEST(MainWindowDesign, IdsAreUniqueWithinTheWindow)
{
    // Seeding the set with the window's id means no control may reuse it either; insert's second
    // is false on a repeat.
    std::set<std::int32_t> ids = {design().id};
    for (const ControlDesign& c : design().controls)
        EXPECT_TRUE(ids.insert(c.id).second) << c.form_name << " repeats id " << c.id;
}

// A lookup of tag t in 1..100 must find exactly the picture box of cell t mod 100.
TEST(MainWindowDesign, OnlyGridPictureBoxesCarryTagsFrom1To100)
{
    // The tag texts "1" to "100"; besides them only "888" and "" occur,
    // whose values (888 and 0) lie outside 1..100.
    std::set<std::string> grid_tags;
    for (int t = 1; t <= 100; ++t)
        grid_tags.insert(std::to_string(t));
    std::map<std::string, const ControlDesign*> by_tag;
    for (const ControlDesign& c : design().controls) {
        // The labels' 888 and the empty tags are skipped; every other tag must be a grid number,
        // on a picture box, and appear only once.
        if (c.tag == "888" || c.tag.empty())
            continue;
        EXPECT_TRUE(grid_tags.contains(c.tag)) << c.form_name << " has the tag \"" << c.tag << '"';
        EXPECT_EQ(c.kind, ControlKind::picture_box) << c.form_name;
        EXPECT_TRUE(by_tag.emplace(c.tag, &c).second) << "tag " << c.tag << " twice";
    }
    // 100 distinct tags drawn from 1..100 cover the range exactly.
    EXPECT_EQ(by_tag.size(), 100u);
    // Tag 9 falls on the one grid box with a fixed id, and tag 100 falls on cell 0's box.
    EXPECT_EQ(by_tag.at("9")->form_name, "图片框90");
    EXPECT_EQ(by_tag.at("9")->id, 369164468);
    EXPECT_EQ(by_tag.at("100")->form_name, "图片框81");
}

// ---- looks ------------------------------------------------------------------

const ControlDesign& control(std::string_view form_name)
{
    // A linear search by form name; a missing name throws, which fails the calling test.
    for (const ControlDesign& c : design().controls)
        if (c.form_name == form_name)
            return c;
    throw std::runtime_error("no control " + std::string(form_name));
}

TEST(MainWindowDesign, LabelLooks)
{
    struct Look {
        const char* form_name;
        Font font;
        Color color;
        std::vector<Color> background;
        Border border;
        TextEffect effect;
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        bool wrap;
    };
    // 标签102 has one background stop, 标签101 a white-black-white run of three, and 标签_提示 one white
    // stop.
    const Look looks[] = {
        {"标签102", {"", 0, false, false}, kBlack, {{0, 255, 0}}, Border::none, TextEffect::none,
         HorizontalAlign::left, VerticalAlign::top, true},
        {"标签101", {"隶书", 20, false, false}, {255, 255, 0}, {kWhite, kBlack, kWhite}, Border::none,
         TextEffect::none, HorizontalAlign::center, VerticalAlign::center, false},
        {"标签_提示", {"楷体_GB2312", 24, true, false}, kBlack, {kWhite}, Border::thin_sunken,
         TextEffect::engraved, HorizontalAlign::center, VerticalAlign::top, true},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.form_name);
        // std::get requires the named control to hold a LabelStyle.
        const auto& s = std::get<LabelStyle>(control(look.form_name).style);
        EXPECT_EQ(s.font.face, look.font.face);
        EXPECT_EQ(s.font.pixel_height, look.font.pixel_height);
        EXPECT_EQ(s.font.bold, look.font.bold);
        EXPECT_EQ(s.font.italic, look.font.italic);
        EXPECT_EQ(s.text_color, look.color);
        EXPECT_EQ(s.background.stops, look.background);
        EXPECT_EQ(s.border, look.border);
        EXPECT_EQ(s.effect, look.effect);
        EXPECT_EQ(s.horizontal_align, look.horizontal);
        EXPECT_EQ(s.vertical_align, look.vertical);
        EXPECT_EQ(s.word_wrap, look.wrap);
    }
}

TEST(MainWindowDesign, PictureBoxLooks)
{
    struct Look {
        const char* form_name;
        ByteString picture;
        DisplayMode mode;
        std::vector<Color> background;
    };
    // Pictures are compared with ui's embedded ByteStrings; 图片框_jg has no picture but has a white
    // background.
    const Look looks[] = {
        {"图片框102", ui::banner_picture, DisplayMode::stretch, {}},
        {"图片框_zb", ui::ball_picture, DisplayMode::fit, {}},
        {"图片框_jg", nullptr, DisplayMode::stretch, {kWhite}},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.form_name);
        const auto& s = std::get<PictureBoxStyle>(control(look.form_name).style);
        EXPECT_EQ(s.picture, look.picture);
        EXPECT_EQ(s.mode, look.mode);
        EXPECT_EQ(s.background.stops, look.background);
        EXPECT_EQ(s.border, Border::none);
    }
}

TEST(MainWindowDesign, HyperlinkBoxOpensTheAuthorsSite)
{
    // The web address is the same constant that the contact test ties to the domain.
    const auto& s = std::get<HyperlinkStyle>(control("超级链接框1").style);
    EXPECT_EQ(s.link_kind, LinkKind::web);
    EXPECT_EQ(s.web_address, trick::kAuthorSiteAddress);
    EXPECT_EQ(s.mail_address, "");
    EXPECT_EQ(s.normal_color, (Color{0, 0, 255}));
    EXPECT_EQ(s.hover_color, (Color{49, 106, 197}));
    EXPECT_EQ(s.visited_color, (Color{128, 0, 0}));
    EXPECT_TRUE(s.background.stops.empty());
    EXPECT_EQ(s.border, Border::raised_frame);
    EXPECT_EQ(s.font.face, "");
}

// ---- stacking -----------------------------------------------------------------

std::size_t order_of(std::string_view form_name)
{
    // Gives the index in the control order, which is also the stacking order; a missing name
    // throws.
    const auto& controls = design().controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].form_name == form_name)
            return i;
    throw std::runtime_error("no control " + std::string(form_name));
}

// intersect returns inner unchanged only when inner lies wholly inside outer.
bool inside(const Rect& inner, const Rect& outer) { return intersect(inner, outer) == inner; }

// Earlier in the control order is drawn on top.
void expect_on_top(std::string_view upper, std::string_view lower)
{
    EXPECT_LT(order_of(upper), order_of(lower)) << upper << " must lie over " << lower;
}

TEST(MainWindowDesign, OverlapsHideWhatTheTurnUncovers)
{
    // The ball lies above the caption and the result box and covers both of them entirely.
    const Rect ball = control("图片框_zb").rect;
    expect_on_top("图片框_zb", "标签101");
    expect_on_top("图片框_zb", "图片框_jg");
    EXPECT_TRUE(inside(control("标签101").rect, ball));
    EXPECT_TRUE(inside(control("图片框_jg").rect, ball));

    // The link box sits in the instructions' bottom right corner.
    const Rect link = control("超级链接框1").rect;
    const Rect instructions = control("标签102").rect;
    expect_on_top("超级链接框1", "标签102");
    EXPECT_TRUE(inside(link, instructions));
    EXPECT_EQ(link.bottom(), instructions.bottom());
    EXPECT_GT(link.x, instructions.x + instructions.width / 2);

    // The hint label covers the whole grid, x 366..646 and y 17..497.
    const auto& controls = design().controls;
    Rect grid;
    // From index 8 on every control is a grid cell. unite grows grid to their combined bounds, and
    // each cell must lie under 标签_提示.
    for (std::size_t i = 8; i < controls.size(); ++i) {
        grid = unite(grid, controls[i].rect);
        expect_on_top("标签_提示", controls[i].form_name);
    }
    // Worked: the lefts start at 366 and the rightmost box ends at 622 + 25 = 647, a width of 281;
    // the tops start at 17 and the bottom row ends at 473 + 25 = 498, a height of 481.
    EXPECT_EQ(grid, (Rect{366, 17, 281, 481}));
    // 标签_提示 spans 354..658 across and 9..505 down, which holds the grid.
    EXPECT_TRUE(inside(grid, control("标签_提示").rect));
}

TEST(MainWindowDesign, EverythingFitsTheClientAreaAndButtonAndBannerStandAlone)
{
    // The client area placed at the origin; each control must equal its own intersection with it.
    Rect client{0, 0, design().client_size.width, design().client_size.height};
    for (const ControlDesign& c : design().controls)
        EXPECT_EQ(intersect(client, c.rect), c.rect) << c.form_name;
    // 按钮1 and 图片框102 must intersect no other control.
    for (const char* alone : {"按钮1", "图片框102"})
        for (const ControlDesign& c : design().controls)
            if (c.form_name != alone) {
                EXPECT_FALSE(intersects(c.rect, control(alone).rect)) << alone << " overlaps " << c.form_name;
            }
}

// ---- resources ----------------------------------------------------------------

// Width and height from a PNG's header chunk.
Size png_size(ByteString picture)
{
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 read "PNG", followed by the header
    // chunk's length and type. Its big-endian width therefore lies at 16 and its height at 20.
    // Data that is short or not a PNG gives an empty Size, which no expected size equals.
    auto bytes = byte_string_bytes(picture);
    if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G')
        return {};
    auto be32 = [&](std::size_t at) {
        return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 | int(bytes[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(ProgramResources, HoldTheMainWindowTheIconsTheHandCursorAndThePainter)
{
    ProgramResources resources = ui::program_resources();
    // There is one design only: the main window.
    ASSERT_EQ(resources.designs.size(), 1u);
    EXPECT_EQ(resources.designs[0], &ui::main_window_design());

    // Five icons, in this order of size.
    const int icon_sizes[] = {32, 48, 64, 96, 256};
    ASSERT_EQ(resources.pictures.icons.size(), std::size(icon_sizes));
    for (std::size_t i = 0; i < std::size(icon_sizes); ++i)
        EXPECT_EQ(png_size(resources.pictures.icons[i]), (Size{icon_sizes[i], icon_sizes[i]})) << i;

    // The hand at display scales 1, 2 and 3, its hot spot given for the first.
    ASSERT_EQ(resources.pictures.hand_cursors.size(), 3u);
    // The first hand cursor is ui's hand picture itself.
    EXPECT_EQ(resources.pictures.hand_cursors[0], ui::hand_cursor_picture);
    for (int scale = 1; scale <= 3; ++scale)
        EXPECT_EQ(png_size(resources.pictures.hand_cursors[scale - 1]), (Size{32 * scale, 32 * scale})) << scale;
    EXPECT_EQ(resources.pictures.hand_hot_spot.x, 6);
    EXPECT_EQ(resources.pictures.hand_hot_spot.y, 1);

    ASSERT_NE(resources.painter, nullptr);
    // A second call yields the same painter.
    EXPECT_EQ(ui::program_resources().painter, resources.painter) << "one painter for the process";
    // The toolkit gives every window the program's class, as LoadOrder's test shows, so these
    // names are what each window carries.
    EXPECT_EQ(resources.window_class.instance, "xinglan");
    EXPECT_EQ(resources.window_class.class_name, "Xinglan");
}

// Each rendition is its picture at 2 and 3 times the size: the same frames with
// the same delays, so that the window shows it in the picture's place.
TEST(ProgramResources, RenditionsAreTheirPicturesAtTwoAndThreeTimesTheSize)
{
    ProgramResources resources = ui::program_resources();
    // Renditions follow this order: the ball, the banner, then every built-in symbol.
    std::vector<ByteString> pictures{ui::ball_picture, ui::banner_picture};
    pictures.insert(pictures.end(), symbols::built_in_symbols().begin(), symbols::built_in_symbols().end());
    ASSERT_EQ(resources.renditions.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Each rendition's picture must decode, or its scaled forms cannot be compared.
        const toolkit::PictureRenditions& r = resources.renditions[i];
        EXPECT_EQ(r.picture, pictures[i]) << i;
        std::optional<toolkit::Picture> base = toolkit::decode_picture(byte_string_bytes(r.picture));
        ASSERT_TRUE(base) << i;
        for (int scale = 2; scale <= 3; ++scale) {
            SCOPED_TRACE(testing::Message() << "picture " << i << " at " << scale << "x");
            // larger[0] holds the 2x rendition and larger[1] the 3x.
            std::optional<toolkit::Picture> large = toolkit::decode_picture(byte_string_bytes(r.larger[scale - 2]));
            ASSERT_TRUE(large);
            // Width and height scale exactly, the frame count stays the same, and each frame keeps
            // its delay.
            EXPECT_EQ(large->width, base->width * scale);
            EXPECT_EQ(large->height, base->height * scale);
            ASSERT_EQ(large->frames.size(), base->frames.size());
            for (std::size_t f = 0; f < base->frames.size(); ++f)
                EXPECT_EQ(large->frames[f].delay_ms, base->frames[f].delay_ms);
        }
    }
}


// The kernel maps the program's file 64 KiB around each page the program reads.
// A start at scale 1 reads the pictures at their own size, the icons and the
// first hand cursor; the larger renditions lie farther than that from every
// one of them, or each start would bring them into memory too.
TEST(ProgramResources, LargerRenditionsLieApartFromWhatAStartAtScaleOneReads)
{
    ProgramResources resources = ui::program_resources();
    // read holds what a scale-1 start touches: the first hand cursor, the icons and each
    // rendition's own picture. apart holds the other cursors and every larger rendition.
    std::vector<ByteString> read{resources.pictures.hand_cursors[0]};
    std::vector<ByteString> apart(resources.pictures.hand_cursors.begin() + 1, resources.pictures.hand_cursors.end());
    read.insert(read.end(), resources.pictures.icons.begin(), resources.pictures.icons.end());
    for (const toolkit::PictureRenditions& r : resources.renditions) {
        read.push_back(r.picture);
        apart.insert(apart.end(), r.larger.begin(), r.larger.end());
    }
    struct Extent {
        std::uintptr_t begin, end;
    };
    // An extent runs from the picture's address to the end of its bytes.
    auto extent = [](ByteString picture) {
        auto bytes = byte_string_bytes(picture);
        return Extent{reinterpret_cast<std::uintptr_t>(picture),
                      reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size())};
    };
    constexpr std::uintptr_t kFaultAround = 64 * 1024;
    // Each far picture is measured against every read one, keeping the smallest gap.
    for (ByteString far : apart) {
        Extent a = extent(far);
        // Because nearest starts at UINTPTR_MAX, a picture with nothing to compare against passes.
        std::uintptr_t nearest = UINTPTR_MAX;
        for (ByteString near : read) {
            Extent b = extent(near);
            // This is the gap between the two extents, or 0 when they overlap: a at 100..200 and b
            // at 300..400 gives 100.
            nearest = std::min(nearest, a.begin >= b.end ? a.begin - b.end : b.begin >= a.end ? b.begin - a.end : 0);
        }
        // Every larger rendition must lie at least 64 KiB from the nearest picture that a scale-1
        // start reads.
        EXPECT_GE(nearest, kFaultAround) << "the rendition of " << byte_string_bytes(far).size() << " bytes";
    }
}

} // namespace
