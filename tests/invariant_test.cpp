// Broken invariants stop the program, saying what broke and where.

#include "tests/toolkit_fixture.h"

#include "toolkit/base/invariant.h"
#include "toolkit/base/random.h"
#include "toolkit/look/system_look.h"
#include "toolkit/runtime/operations.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(InvariantDeathTest, NamesWhatBrokeAndItsFileAndLineFromTheTreesTop)
{
    // __LINE__ + 1 is the line of the first EXPECT_DEATH, so its pattern demands the exact line
    // VERIFY stands on, given as a path from the tree's top rather than an absolute one.
    const std::string line = std::to_string(__LINE__ + 1);
    EXPECT_DEATH(VERIFY(1 + 1 == 3, "arithmetic broke"), "^xinglan: broken invariant: arithmetic broke \\(tests/invariant_test\\.cpp:" + line + "\\)\n$");
    // VERIFY_NOT_REACHED takes only a message; here any line number is accepted.
    EXPECT_DEATH(VERIFY_NOT_REACHED("reached"), "^xinglan: broken invariant: reached \\(tests/invariant_test\\.cpp:[0-9]+\\)\n$");
}

// Loads a one-label window on a headless platform and then changes control 1 from a second thread,
// which the toolkit's thread check must refuse.
void call_off_the_gui_thread()
{
    static const toolkit::WindowDesign design = toolkit_test::window({toolkit_test::label(1, {0, 0, 5, 5})});
    toolkit::install_platform(std::make_unique<toolkit::HeadlessPlatform>());
    toolkit::start_toolkit(toolkit_test::designs_only({&design}));
    toolkit::load_start_window(toolkit_test::kWindowId);
    std::thread([] { toolkit::set_visible(toolkit::control(toolkit_test::kWindowId, 1), false); }).join();
}

TEST(InvariantDeathTest, TheToolkitsOwnChecksSayWhereTheyAre)
{
    struct Case {
        const char* name;
        void (*broken)();
        const char* message;
    } cases[] = {
        {"empty range", [] { toolkit::random_int(5, 4); },
         "^xinglan: broken invariant: random_int needs min <= max \\(src/toolkit/base/random\\.cpp:[0-9]+\\)\n$"},
        {"unknown border", [] { toolkit::border_width(static_cast<toolkit::Border>(9)); },
         "^xinglan: broken invariant: a border style that does not exist \\(src/toolkit/look/system_look\\.cpp:[0-9]+\\)\n$"},
        {"off the GUI thread", call_off_the_gui_thread,
         "xinglan: broken invariant: an operation was called off the GUI thread \\(src/toolkit/runtime/[a-z_]+\\.cpp:[0-9]+\\)\n$"},
    };
    // Each case runs in its own death-test child. The thread case's pattern has no ^, so other
    // output may come before its message.
    for (const Case& c : cases)
        EXPECT_DEATH(c.broken(), c.message) << c.name;
}

} // namespace
