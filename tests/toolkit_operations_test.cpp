// Tag lookup, the picture-box reference, pictures copied in and out, array
// blocks and the command line.

#include "tests/toolkit_fixture.h"

#include "toolkit/runtime/array_block.h"
#include "toolkit/runtime/command_line.h"
#include "toolkit/runtime/control_ref.h"
#include "toolkit/runtime/operations.h"
#include "toolkit/testing/testing.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>

using namespace toolkit_test;
using toolkit::ControlKind;
using toolkit::Key;

namespace {

// Reads a whole file; a file that cannot be opened gives an empty vector, which callers check with
// ASSERT_FALSE.
std::vector<std::uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TagLookup : public ToolkitTest {
protected:
    void SetUp() override
    {
        // Tags read as decimal prefixes: "7x" is 7, "x7" is 0; a later control
        // with the same value is never found.
        design = window({label(1, {}, "888"), label(2, {}, "7x"), picture_box(3, {}, "7"),
                         picture_box(4, {}, "x7"), picture_box(5, {}, "12"), label(6, {}, "0012")});
        // The window's own tag, so a lookup of 3 finds the window rather than a control.
        design.tag = "3";
        start({&design});
        toolkit::load_start_window(kWindowId);
    }
    toolkit::WindowDesign design;
};

// Expected: 888 is control 1; "7x" on label 2 is found before picture box 3's "7"; "x7" reads as 0
// and is found on 4; "12" on 5 wins over "0012" on 6; a match on the window gives control id 0.
TEST_F(TagLookup, FindsTheFirstInControlOrderWithTheWindowFirst)
{
    struct Case {
        int tag;
        std::int32_t control_id;
        ControlKind kind;
    } cases[] = {
        {888, 1, ControlKind::label}, {7, 2, ControlKind::label}, {0, 4, ControlKind::picture_box},
        {12, 5, ControlKind::picture_box}, {3, 0, ControlKind::window},
    };
    for (const Case& c : cases) {
        toolkit::ControlRef found = toolkit::find_control_by_tag(kWindowId, c.tag);
        EXPECT_EQ(found.window_id, kWindowId);
        EXPECT_EQ(found.control_id, c.control_id) << "tag " << c.tag;
        EXPECT_EQ(found.kind, c.kind) << "tag " << c.tag;
    }
}

TEST_F(TagLookup, NoMatchIsFatalWithoutCode)
{
    // No control or window carries tag 99: the process ends with status 255 and exactly this text
    // on standard error.
    EXPECT_EXIT(toolkit::find_control_by_tag(kWindowId, 99), ::testing::ExitedWithCode(255),
                "^xinglan: fatal error, ending with status 255:\n运行时出错!\n\n错误信息：未找到指定标记的组件\n$");
}

TEST_F(TagLookup, APictureBoxReferenceTakesOnlyPictureBoxes)
{
    // A default reference is null until it is assigned.
    toolkit::PictureBoxRef ref;
    EXPECT_TRUE(ref.ref().is_null());
    ref = toolkit::find_control_by_tag(kWindowId, 12);
    EXPECT_EQ(ref.control_id(), 5);
    // Tag 7 finds label 2 and tag 3 the window; assigning either to a picture-box reference ends
    // the process with error code 5, inside the death test's child process.
    EXPECT_EXIT(ref = toolkit::find_control_by_tag(kWindowId, 7), ::testing::ExitedWithCode(255),
                "错误代码：5\n\n错误信息：数据或数组类型不匹配");
    EXPECT_EXIT(ref = toolkit::find_control_by_tag(kWindowId, 3), ::testing::ExitedWithCode(255), "错误代码：5");
}

TEST_F(TagLookup, PicturesAreCopiedInAndOut)
{
    std::vector<std::uint8_t> jpeg = read_file(SOURCE_DIR "/src/symbols/pictures/symbol_01.jpg");
    ASSERT_FALSE(jpeg.empty());
    std::uint8_t* bytes = toolkit::make_byte_string(jpeg);
    toolkit::ControlRef box = toolkit::control(kWindowId, 3);
    EXPECT_EQ(toolkit::get_picture(box), nullptr);

    toolkit::set_picture(box, bytes);
    // Zeroing the given block's bytes after set_picture shows the box kept its own copy: what
    // comes out below still equals the file.
    std::memset(bytes + toolkit::kArrayHeaderBytes, 0, jpeg.size()); // the box kept its own copy
    // get_picture hands back a new block, not the one given, and the caller must release it.
    std::uint8_t* copy = toolkit::get_picture(box);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bytes);
    auto out = toolkit::byte_string_bytes(copy);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), jpeg.begin(), jpeg.end()));
    toolkit::release_block(copy);
    toolkit::release_block(bytes);

    // Control 1 is a label, so asking it for a picture is fatal with error code 5.
    EXPECT_EXIT(toolkit::get_picture(toolkit::control(kWindowId, 1)), ::testing::ExitedWithCode(255), "错误代码：5");
}

// Boxes given the bytes of a built-in picture share the built-in bytes, which
// last as long as the process, rather than each keeping a copy; the program
// may still free the byte string it gave.
TEST_F(ToolkitTest, BoxesShowingABuiltInPictureShareItsBytes)
{
    std::vector<std::uint8_t> jpeg = read_file(SOURCE_DIR "/src/symbols/pictures/symbol_01.jpg");
    ASSERT_FALSE(jpeg.empty());
    std::uint8_t* built_in = toolkit::make_byte_string(jpeg);
    toolkit::WindowDesign design = window({picture_box(1, {}), picture_box(2, {})});
    // The built-in picture is passed as a rendition whose second member is left empty.
    start({&design}, {{built_in, {}}});
    toolkit::load_start_window(kWindowId);

    std::uint8_t* given = toolkit::make_byte_string(jpeg);
    for (std::int32_t id : {1, 2})
        toolkit::set_picture(toolkit::control(kWindowId, id), given);
    toolkit::release_block(given);

    for (std::int32_t id : {1, 2}) {
        const toolkit::Control* box = toolkit::window_for_testing(kWindowId)->find(id);
        ASSERT_NE(box, nullptr);
        // The address check proves sharing: the box's bytes start exactly where the built-in byte
        // string's contents start.
        EXPECT_EQ(box->picture_bytes.view().data(), toolkit::byte_string_contents(built_in).data()) << "box " << id;
        EXPECT_TRUE(box->picture.has_value()) << "box " << id;
        std::uint8_t* out = toolkit::get_picture(toolkit::control(kWindowId, id));
        auto bytes = toolkit::byte_string_bytes(out);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), jpeg.begin(), jpeg.end())) << "box " << id;
        toolkit::release_block(out);
    }
    // Reset first: the boxes point into built_in, so it may only be released once no box is left.
    toolkit::reset_for_testing(); // before the built-in bytes go
    toolkit::release_block(built_in);
}

TEST_F(TagLookup, BytesThatCannotBeDecodedLeaveTheBoxWithoutAPicture)
{
    std::vector<std::uint8_t> jpeg = read_file(SOURCE_DIR "/src/symbols/pictures/symbol_01.jpg");
    toolkit::ControlRef box = toolkit::control(kWindowId, 3);
    // An empty string, three bytes, half the file and all but its last two bytes; each fails to
    // decode, after which get_picture gives null.
    for (std::size_t length : {std::size_t{0}, std::size_t{3}, jpeg.size() / 2, jpeg.size() - 2}) {
        std::vector<std::uint8_t> broken(jpeg.begin(), jpeg.begin() + static_cast<long>(length));
        std::uint8_t* bytes = toolkit::make_byte_string(broken);
        toolkit::set_picture(box, bytes);
        EXPECT_EQ(toolkit::get_picture(box), nullptr) << "length " << length;
        toolkit::release_block(bytes);
    }
    toolkit::process_events_for_testing(); // and drawing the box does not fail either
}

TEST(ArrayBlock, ByteStringsAndElementCounts)
{
    const std::uint8_t data[] = {9, 8, 7};
    // Block layout: a word with the number of dimensions, one word per dimension, then the
    // elements; a byte string has one dimension, here 3.
    std::uint8_t* block = toolkit::make_byte_string(data);
    std::uint32_t words[2];
    std::memcpy(words, block, sizeof words);
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 3u);
    EXPECT_EQ(toolkit::element_count(block), 3u);
    EXPECT_THAT(toolkit::byte_string_bytes(block), ::testing::ElementsAre(9, 8, 7));
    toolkit::release_block(block);

    const std::uint32_t no_dimensions[] = {0};
    const std::uint32_t two_by_three[] = {2, 2, 3};
    // element_count multiplies the dimension sizes: {2, 2, 3} is two dimensions of 2 and 3, giving
    // 6, while a block with no dimensions counts 0, not 1.
    EXPECT_EQ(toolkit::element_count(no_dimensions), 0u);
    EXPECT_EQ(toolkit::element_count(two_by_three), 6u);
}

TEST(ArrayBlock, StorageThatCannotBeHadIsFatalWithTheByteCount)
{
    // The hook fails only the 1041-byte request, 1033 picture bytes plus the 8-byte two-word
    // header, so the message must carry the full size; it runs in the death test's child, so the
    // hook never reaches other tests.
    EXPECT_EXIT(
        {
            toolkit::set_allocation_failure_for_testing([](std::size_t bytes) { return bytes == 1033 + 8; });
            const std::vector<std::uint8_t> picture(1033);
            toolkit::make_byte_string(picture);
        },
        ::testing::ExitedWithCode(255), "^xinglan: fatal error, ending with status 255:\n运行时出错!\n\n错误信息：分配 1041 字节内存失败!\n$");
}

TEST(CommandLine, SplitsIntoWordsWithoutAShell)
{
    // Whitespace, tabs included, separates words; double quotes group and join with text next to
    // them, so x"y z" gives xy z; shell characters stay plain text; an empty pair of quotes gives
    // an empty word and an empty line no words.
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"explorer http://www.norvane.example", {"explorer", "http://www.norvane.example"}},
        {"  a\t b  ", {"a", "b"}},
        {"p \"two words\" x\"y z\"", {"p", "two words", "xy z"}},
        {"p $(touch x) ;|& *", {"p", "$(touch", "x)", ";|&", "*"}},
        {"p \"\"", {"p", ""}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolkit::split_command_line(c.line), c.words) << c.line;
}

class RunCommand : public ToolkitTest {};

TEST_F(RunCommand, ExplorerStandsForTheSystemOpener)
{
    static const toolkit::WindowDesign design = window({});
    start({&design});
    // explorer is replaced by xdg-open; any other program is launched as named with its split
    // arguments.
    EXPECT_TRUE(toolkit::run_command("explorer http://www.norvane.example", false));
    EXPECT_TRUE(toolkit::run_command("other \"a b\"", false));
    // A blank line gives false and launches nothing, which is why four calls record three
    // launches.
    EXPECT_FALSE(toolkit::run_command("   ", false));
    headless->set_launch_succeeds(false);
    // With launches made to fail, run_command gives false, yet the attempt is still recorded.
    EXPECT_FALSE(toolkit::run_command("missing-program", false));
    EXPECT_THAT(headless->launches(),
                ::testing::ElementsAre(std::vector<std::string>{"xdg-open", "http://www.norvane.example"},
                                       std::vector<std::string>{"other", "a b"},
                                       std::vector<std::string>{"missing-program"}));
}

// A setter, or input, that leaves everything as it was asks for no repaint:
// nothing is presented afterwards.
class NothingChanged : public ToolkitTest {};

TEST_F(NothingChanged, NothingIsRepainted)
{
    auto link = hyperlink(2, {0, 0, 60, 20}, "http://a.example");
    auto hidden = picture_box(3, {0, 30, 40, 40});
    hidden.visible = false;
    // The link spans x 0 to 59 and y 0 to 19, the hidden box lies below it, and the button at y 80
    // is the only tab stop.
    static const toolkit::WindowDesign design = window({link, hidden, button(4, {0, 80, 60, 30})});
    start({&design});
    toolkit::load_start_window(kWindowId);

    struct Step {
        const char* what;
        std::function<void()> first; // may change something
        std::function<void()> again; // changes nothing
    };
    auto show = [](std::int32_t id, bool visible) {
        return [id, visible] { toolkit::set_visible(toolkit::control(kWindowId, id), visible); };
    };
    toolkit::HeadlessPlatform& p = *headless;
    // The link moves stay inside it, the background moves stay outside all three controls, and the
    // second Tab lands on the button that already has the focus.
    const Step steps[] = {
        {"showing a shown control", show(2, true), show(2, true)},
        {"hiding a hidden control", show(3, false), show(3, false)},
        {"moving within the link", [&p] { p.move_mouse({10, 10}); }, [&p] { p.move_mouse({50, 15}); }},
        {"moving over the background", [&p] { p.move_mouse({150, 100}); }, [&p] { p.move_mouse({160, 110}); }},
        {"tab to the one tab stop", [&p] { p.press_key(Key::tab); }, [&p] { p.press_key(Key::tab); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.first();
        toolkit::process_events_for_testing();
        // Counted after first and its events were handled, so only what again did is compared.
        const int presents = headless->presents();
        step.again();
        toolkit::process_events_for_testing();
        EXPECT_EQ(headless->presents(), presents);
    }
}

} // namespace
