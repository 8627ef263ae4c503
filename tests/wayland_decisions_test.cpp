// The Wayland platform's own decisions, without a compositor: the scale a
// window is drawn at from what the compositor says, the keys from xkb's
// keysyms, and what each of a window's buffers must be brought up to date with.

#include "toolkit/platform/wayland/buffer_damage.h"
#include "toolkit/platform/wayland/compositor_scale.h"
#include "toolkit/platform/wayland/keyboard_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>
#include <vector>

namespace {

using toolkit::Key;
using toolkit::Rect;
using toolkit::wayland::BufferDamage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The largest scale any output reports wins, capped at 3; an empty list gives nullopt, and a scale
// of 0 gives 1.
TEST(WaylandScale, OfTheOutputsIsTheFinestAmongThem)
{
    struct Case {
        const char* what;
        std::vector<int> outputs;
        std::optional<int> scale;
    };
    const Case cases[] = {
        {"no output has said", {}, std::nullopt},
        {"one output at 1", {1}, 1},
        {"one output at 2", {2}, 2},
        {"across a 1x and a 2x output", {1, 2}, 2},
        {"across a 3x and a 1x output", {3, 1}, 3},
        {"beyond what the program draws", {4}, 3},
        {"a nonsense scale", {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toolkit::wayland::scale_of_outputs(c.outputs), c.scale);
    }
}

// The preferred scale arrives in 120ths and is rounded up to a whole number. For example, 121
// gives 2 and 241 gives 3. The result is never below 1 and is capped at 3, even for the largest
// unsigned value.
TEST(WaylandScale, AFractionIsRoundedUpToAWholeScale)
{
    struct Case {
        unsigned preferred_120ths;
        int scale;
    };
    const Case cases[] = {
        {0, 1},   {60, 1},  {120, 1}, {121, 2}, {150, 2}, {180, 2}, {210, 2},
        {240, 2}, {241, 3}, {300, 3}, {360, 3}, {480, 3}, {0xffffffffu, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferred_120ths);
        EXPECT_EQ(toolkit::wayland::scale_of_fraction(c.preferred_120ths), c.scale);
    }
}

// Both Return and keypad Enter give enter, and both Tab and the Shift+Tab keysym give tab; any
// other keysym, including none, gives other.
TEST(WaylandKeys, TheToolkitsKeysComeFromTheirKeysyms)
{
    struct Case {
        const char* what;
        unsigned keysym;
        Key key;
    };
    const Case cases[] = {
        {"Escape", XKB_KEY_Escape, Key::escape},
        {"Return", XKB_KEY_Return, Key::enter},
        {"keypad Enter", XKB_KEY_KP_Enter, Key::enter},
        {"space", XKB_KEY_space, Key::space},
        {"Tab", XKB_KEY_Tab, Key::tab},
        {"Shift+Tab", XKB_KEY_ISO_Left_Tab, Key::tab},
        {"a letter", XKB_KEY_a, Key::other},
        {"a digit", XKB_KEY_1, Key::other},
        {"a modifier", XKB_KEY_Shift_L, Key::other},
        {"no symbol", XKB_KEY_NoSymbol, Key::other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toolkit::wayland::key_of_keysym(c.keysym), c.key);
    }
}

// Two buffers taking turns, as when the compositor holds the one on screen.
TEST(WaylandBufferDamage, ABufferThatComesBackGetsWhatChangedMeanwhile)
{
    // One damage record for a 100 by 80 frame.
    BufferDamage damage({100, 80});
    int first = damage.add_buffer();
    // The first take of a newly added buffer is always the whole frame.
    EXPECT_THAT(damage.take(first), ElementsAre(Rect{0, 0, 100, 80})) << "a new buffer has missed everything";

    // This change is owed only to the first buffer, since the second is added afterwards and
    // starts with the whole frame.
    damage.changed(std::vector<Rect>{{10, 10, 5, 5}});
    int second = damage.add_buffer();
    EXPECT_THAT(damage.take(second), ElementsAre(Rect{0, 0, 100, 80}));

    damage.changed(std::vector<Rect>{{20, 20, 4, 4}});
    // The first buffer gets both changes in the order they happened, and taking again straight
    // away gives nothing.
    EXPECT_THAT(damage.take(first), ElementsAre(Rect{10, 10, 5, 5}, Rect{20, 20, 4, 4}))
        << "the first buffer missed both changes while the compositor held it";
    EXPECT_THAT(damage.take(first), IsEmpty());

    damage.changed(std::vector<Rect>{{30, 30, 2, 2}});
    // The second buffer missed the change made after its first take as well as this one.
    EXPECT_THAT(damage.take(second), ElementsAre(Rect{20, 20, 4, 4}, Rect{30, 30, 2, 2}));
}

TEST(WaylandBufferDamage, RectanglesAreClippedToTheFrameAndBounded)
{
    BufferDamage damage({100, 80});
    int buffer = damage.add_buffer();
    damage.take(buffer);
    damage.changed(std::vector<Rect>{{90, 70, 20, 20}, {-5, -5, 10, 10}, {200, 200, 5, 5}});
    // {90,70,20,20} is cut to {90,70,10,10} and {-5,-5,10,10} to {0,0,5,5}; {200,200,5,5} lies
    // outside the frame and is dropped.
    EXPECT_THAT(damage.take(buffer), ElementsAre(Rect{90, 70, 10, 10}, Rect{0, 0, 5, 5}));

    // A buffer held through many small changes gets their bounding box.
    std::vector<Rect> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({i, 2 * i, 1, 1});
    for (const Rect& rect : many)
        damage.changed(std::vector<Rect>{rect});
    std::vector<Rect> taken = damage.take(buffer);
    // Forty separate one-pixel changes come back as at most 16 rectangles, each change lying
    // wholly inside one of them.
    ASSERT_LE(taken.size(), 16u);
    for (const Rect& rect : many) {
        bool covered = false;
        for (const Rect& t : taken)
            covered = covered || toolkit::intersect(t, rect) == rect;
        EXPECT_TRUE(covered) << rect.x << "," << rect.y;
    }
}

} // namespace
