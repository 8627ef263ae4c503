/*
 * Tests trick's grid of 100 cells, each a label and a picture box. Cells are numbered 0 to 99 in
 * columns of 20 from the bottom up, and the columns run from right to left. Each cell number maps
 * to a form number, which names the cell's label and picture box, to a tag that can be mapped back
 * to the cell number, and to a two-digit text. The tests check the cells' rectangles, which tags
 * are answer tags, and which cells place their picture box first.
 */
#include "trick/grid.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace trick {
namespace {

TEST(GridRules, CellsAtTheColumnEdgesHaveTheirPlacesAndFormNames)
{
    struct Case {
        int number;
        int form_number;
        int label_left;
        int top;
    };
    // Each row up is 24 pixels higher, (473-17)/19, and each column left is 58 pixels further. The
    // form numbers run 81-100, 41-60, 61-80 and 21-40 by column, then 11-20 for cells 80-89 and 10
    // down to 1 for cells 90-99.
    const Case cases[] = {
        {0, 81, 598, 473},  {9, 90, 598, 257},  {19, 100, 598, 17}, {20, 41, 540, 473}, {39, 60, 540, 17},
        {40, 61, 482, 473}, {59, 80, 482, 17},  {60, 21, 424, 473}, {79, 40, 424, 17},  {80, 11, 366, 473},
        {89, 20, 366, 257}, {90, 10, 366, 233}, {99, 1, 366, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(form_number(c.number), c.form_number);
        EXPECT_EQ(label_rect(c.number), (toolkit::Rect{c.label_left, c.top, 25, 25}));
        // The picture box sits 24 pixels right of its label.
        EXPECT_EQ(picture_box_rect(c.number), (toolkit::Rect{c.label_left + 24, c.top, 25, 25}));
    }
    EXPECT_EQ(picture_box_form_name(9), "图片框90");
    EXPECT_EQ(label_form_name(90), "标签10");
}

// Form numbers, tags and texts each cover 100 distinct values, and cell_number inverts grid_tag
// for every cell. Cell 0's tag is 100.
TEST(GridRules, FormNumbersTagsAndTextsNameEachCellOnce)
{
    std::set<int> form_numbers, tags;
    std::set<std::string> texts;
    for (int n = 0; n < kCellCount; ++n) {
        form_numbers.insert(form_number(n));
        tags.insert(grid_tag(n));
        texts.insert(number_text(n));
        EXPECT_EQ(cell_number(grid_tag(n)), n);
    }
    EXPECT_EQ(form_numbers.size(), 100u);
    EXPECT_EQ(*form_numbers.begin(), 1);
    EXPECT_EQ(*form_numbers.rbegin(), 100);
    EXPECT_EQ(tags.size(), 100u);
    EXPECT_EQ(*tags.begin(), 1);
    EXPECT_EQ(*tags.rbegin(), 100);
    EXPECT_EQ(texts.size(), 100u);
    EXPECT_EQ(number_text(0), "00");
    EXPECT_EQ(number_text(7), "07");
    EXPECT_EQ(grid_tag(0), 100);
}

TEST(GridRules, AnswerTagsAreTheNineMultiplesOfNineThatASubtractionReaches)
{
    const std::set<int> answers = {9, 18, 27, 36, 45, 54, 63, 72, 81};
    // In the order the deal gives them the answer symbol.
    EXPECT_EQ(std::vector<int>(kAnswerTags.begin(), kAnswerTags.end()),
              (std::vector<int>{9, 18, 27, 36, 45, 54, 63, 72, 81}));
    for (int tag = 1; tag <= 100; ++tag)
        EXPECT_EQ(is_answer_tag(tag), answers.contains(tag)) << tag;
    // Any two-digit number minus its digits is 10t + u - t - u = 9t, so only 9 to 81 are reached.
    // 90 and 99 are multiples of 9 but are not answer tags.
    for (int tens = 1; tens <= 9; ++tens)
        for (int units = 0; units <= 9; ++units)
            EXPECT_TRUE(is_answer_tag(10 * tens + units - tens - units));
    EXPECT_FALSE(is_answer_tag(90));
    EXPECT_FALSE(is_answer_tag(99));
    EXPECT_FALSE(is_answer_tag(grid_tag(0)));
}

TEST(GridRules, PictureBoxComesFirstOnlyInCellsEndingInNine)
{
    const std::set<int> first = {9, 19, 29, 39, 49, 59, 69, 79, 89, 99};
    for (int n = 0; n < kCellCount; ++n)
        EXPECT_EQ(picture_box_first(n), first.contains(n)) << n;
}

TEST(GridRules, RowsOverlapByOnePixelAndColumnsLeaveNineFree)
{
    for (int n = 0; n < kCellCount; ++n) {
        SCOPED_TRACE(n);
        const toolkit::Rect label = label_rect(n), box = picture_box_rect(n);
        // With a label 25 wide and its box 24 to the right, the two overlap in one column.
        EXPECT_EQ(label.right() - box.x, 1) << "a label and its picture box share one column";
        if (n % 20 != 19) {
            // The next cell up sits 24 higher, so its 25-pixel label overlaps this one by a row.
            EXPECT_EQ(label_rect(n + 1).bottom() - label.y, 1);
        }
        if (n >= 20) {
            // For cell 20, the box ends at 564+25 = 589 and cell 0's label starts at 598, a gap of
            // 9.
            EXPECT_EQ(label_rect(n - 20).x - box.right(), 9);
        }
        // 680x527 is the window's client size, so every cell lies within the window.
        EXPECT_TRUE(box.x >= 0 && box.right() <= 680 && box.y >= 0 && box.bottom() <= 527);
    }
}

} // namespace
} // namespace trick
