// What the program says on standard error, it says in one voice: the
// program's name first on every line it writes, whichever path writes it.

#include "toolkit/base/diagnostic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Diagnostics, EveryPathStartsItsLineWithTheProgramsName)
{
    struct Case {
        const char* name;
        void (*say)();
        const char* written;
    } cases[] = {
        {"a line", [] { toolkit::diagnose("cannot do that"); }, "xinglan: cannot do that\n"},
        {"a line and a text that follows it as it is",
         [] { toolkit::diagnose("fatal error:", "运行时出错!\n\n错误信息：x\n"); },
         "xinglan: fatal error:\n运行时出错!\n\n错误信息：x\n"},
        {"a line from a signal's path", [] { toolkit::diagnose_at_once("ending at once"); }, "xinglan: ending at once\n"},
        {"an empty line from a signal's path", [] { toolkit::diagnose_at_once(""); }, "xinglan: \n"},
        {"another library's notes, a line each, empty ones dropped",
         [] { toolkit::pass_on_notes("Xlib: extension missing\n\nsecond note"); },
         "xinglan: Xlib: extension missing\nxinglan: second note\n"},
        {"no notes", [] { toolkit::pass_on_notes(""); }, ""},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        c.say();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.written) << c.name;
    }
}

} // namespace
