// Reading the arrow from the desktop's cursor theme: the Xcursor file's
// picture of the nearest size, the theme's inheritance, and files that are
// not what they claim.

#include "toolkit/platform/wayland/theme_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using toolkit::wayland::CursorImage;
using toolkit::wayland::read_xcursor;

// One square picture: nominal is the size it is listed under, side its width and height in pixels,
// hot both coordinates of its hot spot, and colour the one 32-bit value every pixel gets.
struct Picture {
    std::uint32_t nominal;
    std::uint32_t side;
    std::uint32_t hot;
    std::uint32_t colour;
};

// Appends the word least significant byte first, the byte order the whole file is written in.
void put(std::vector<std::uint8_t>& bytes, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

// An Xcursor file of square pictures, each one colour, with a comment chunk first.
std::vector<std::uint8_t> xcursor(const std::vector<Picture>& pictures)
{
    constexpr std::uint32_t kComment = 0xfffe0001, kImage = 0xfffd0002;
    // One table entry per picture, plus one for the comment chunk.
    std::uint32_t entries = static_cast<std::uint32_t>(pictures.size()) + 1;
    // Chunks begin after the 16-byte header and 12 bytes per table entry; with three pictures that
    // is 16 + 12 * 4 = 64.
    std::uint32_t position = 16 + 12 * entries;
    std::vector<std::uint8_t> bytes;
    put(bytes, 0x72756358);
    put(bytes, 16);
    put(bytes, 0x10000);
    put(bytes, entries);
    put(bytes, kComment);
    put(bytes, 1);
    put(bytes, position);
    // The comment chunk takes 20 bytes, so in the three-picture file the first picture starts at
    // 84.
    position += 20;
    for (const Picture& picture : pictures) {
        put(bytes, kImage);
        put(bytes, picture.nominal);
        put(bytes, position);
        // Each picture chunk is a 36-byte header plus 4 bytes per pixel: a 24-pixel picture takes
        // 36 + 4 * 576 = 2340 bytes, putting the next chunk at 84 + 2340 = 2424.
        position += 36 + 4 * picture.side * picture.side;
    }
    // The comment chunk: its 20-byte header size and its type, then three words, with no text
    // following.
    for (std::uint32_t word : {20u, kComment, 1u, 1u, 0u})
        put(bytes, word);
    for (const Picture& picture : pictures) {
        // The picture chunk header: size 36, type, nominal size, 1, width and height, hot spot x
        // and y, and 50.
        for (std::uint32_t word : {36u, kImage, picture.nominal, 1u, picture.side, picture.side, picture.hot, picture.hot, 50u})
            put(bytes, word);
        for (std::uint32_t i = 0; i < picture.side * picture.side; ++i)
            put(bytes, picture.colour);
    }
    return bytes;
}

TEST(ThemeCursor, ThePictureOfTheNearestSizeIsRead)
{
    // Each colour's low byte equals its nominal size (0x18 = 24, 0x30 = 48, 0x20 = 32) and each
    // hot spot is nominal / 8, so the checks below can tell which picture was read; the list is
    // deliberately out of size order.
    const std::vector<Picture> pictures = {{24, 24, 3, 0xff000018}, {48, 48, 6, 0xff000030}, {32, 32, 4, 0xff000020}};
    struct Case {
        int wanted;
        std::uint32_t nominal;
    };
    // Nearest by difference: 30 is 2 from 32 and 6 from 24, 39 is 7 from 32 and 9 from 48, and 44
    // is 4 from 48; sizes beyond either end take the largest or the smallest picture.
    for (const Case& c : {Case{24, 24}, Case{48, 48}, Case{30, 32}, Case{39, 32}, Case{44, 48}, Case{96, 48}, Case{1, 24}}) {
        SCOPED_TRACE(c.wanted);
        std::optional<CursorImage> image = read_xcursor(xcursor(pictures), c.wanted);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size, (toolkit::Size{int(c.nominal), int(c.nominal)}));
        EXPECT_EQ(image->hot_spot.x, int(c.nominal / 8));
        EXPECT_EQ(image->hot_spot.y, int(c.nominal / 8));
        ASSERT_EQ(image->pixels.size(), std::size_t(c.nominal * c.nominal));
        EXPECT_EQ(image->pixels.front(), 0xff000000u | c.nominal);
        EXPECT_EQ(image->pixels.back(), 0xff000000u | c.nominal);
    }
}

TEST(ThemeCursor, BrokenFilesGiveNothing)
{
    const std::vector<std::uint8_t> good = xcursor({{24, 24, 3, 0xffffffff}});
    // Copies the good file with one little-endian word overwritten at byte offset at.
    auto with = [&good](std::size_t at, std::uint32_t word) {
        std::vector<std::uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
        return bytes;
    };
    // Where the only picture chunk starts: after the header, two table entries and the 20-byte
    // comment chunk, 60 bytes in.
    const std::size_t image_chunk = 16 + 12 * 2 + 20;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Offsets within the good file: 16 + 12 + 8 = 36 is the second table entry's position word,
    // image_chunk + 16 the width, image_chunk + 24 the hot spot x (25 lies outside a 24-pixel
    // side), and 16 + 12 the second entry's type, turned into a comment's so no picture is listed;
    // 30 bytes stops inside that entry.
    const Case cases[] = {
        {"empty", {}},
        {"not an Xcursor file", with(0, 0x474e5089)},
        {"cut in its pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 4)},
        {"cut in its table", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"a table pointing past the end", with(16 + 12 + 8, 0xfffffff0)},
        {"a huge picture", with(image_chunk + 16, 0x10000)},
        {"a hot spot outside", with(image_chunk + 24, 25)},
        {"only a comment", with(16 + 12, 0xfffe0001)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(read_xcursor(c.bytes, 24));
    }
    EXPECT_TRUE(read_xcursor(good, 24)) << "the unbroken file reads";
}

TEST(ThemeCursor, ThemesInheritCursorsTheyLack)
{
    // A folder of its own per process, removed at the end of the test.
    fs::path icons = fs::temp_directory_path() / ("xinglan-cursors-" + std::to_string(::getpid()));
    fs::create_directories(icons / "plain" / "cursors");
    fs::create_directories(icons / "fancy");
    fs::create_directories(icons / "loop");
    fs::create_directories(icons / "other_loop");
    // fancy has no cursors of its own and inherits first from a theme that does not exist, then
    // from plain, so the arrow must be found through the second name.
    std::ofstream(icons / "fancy" / "index.theme") << "[Icon Theme]\nName=Fancy\nInherits=missing, plain\n";
    // loop inherits itself and other_loop, which inherits loop back; the lookup must end with
    // nothing rather than go round.
    std::ofstream(icons / "loop" / "index.theme") << "[Icon Theme]\nInherits=loop,other_loop\n";
    std::ofstream(icons / "other_loop" / "index.theme") << "[Icon Theme]\nInherits=loop\n";
    std::vector<std::uint8_t> arrow = xcursor({{24, 24, 3, 0xff112233}});
    std::ofstream(icons / "plain" / "cursors" / "left_ptr", std::ios::binary)
        .write(reinterpret_cast<const char*>(arrow.data()), static_cast<std::streamsize>(arrow.size()));
    // The first folder does not exist and has to be passed over.
    std::vector<std::string> folders = {(icons / "none").string(), icons.string()};

    std::optional<CursorImage> inherited = toolkit::wayland::load_theme_cursor(folders, "fancy", "left_ptr", 24);
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->pixels.front(), 0xff112233u);
    // plain holds only a 24-pixel picture; asking for 48 still gives it.
    EXPECT_TRUE(toolkit::wayland::load_theme_cursor(folders, "plain", "left_ptr", 48));
    EXPECT_FALSE(toolkit::wayland::load_theme_cursor(folders, "plain", "hand2", 24));
    EXPECT_FALSE(toolkit::wayland::load_theme_cursor(folders, "loop", "left_ptr", 24)) << "themes inheriting from each other";
    // A theme name holding a parent-folder step finds nothing.
    EXPECT_FALSE(toolkit::wayland::load_theme_cursor(folders, "../plain", "left_ptr", 24));
    fs::remove_all(icons);
}

} // namespace
