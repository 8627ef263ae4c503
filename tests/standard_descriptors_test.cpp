#include "toolkit/runtime/standard_descriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

// What a child found, as its exit status: with standard error closed it has
// no other way to say it.
enum Finding { all_well, not_opened = 10, still_closed, not_dev_null, open_one_changed, new_descriptor_below_3 };

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// In a child process: closes the given standard descriptors, lets the
// program's start open them again, and checks what every descriptor is then.
[[noreturn]] void start_with_closed(std::initializer_list<int> closed)
{
    struct stat dev_null {};
    struct stat before[3] {};
    stat("/dev/null", &dev_null);
    // The descriptors left open point at a file that is not /dev/null.
    int file = open("/proc/self/exe", O_RDONLY);
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
        dup2(file, descriptor);
    close(file);
    for (int descriptor : closed)
        close(descriptor);
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
        fstat(descriptor, &before[descriptor]);

    if (!toolkit::open_closed_standard_descriptors())
        std::_Exit(not_opened);
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        struct stat now {};
        if (fstat(descriptor, &now) != 0)
            std::_Exit(still_closed);
        bool was_closed = false;
        for (int c : closed)
            was_closed = was_closed || c == descriptor;
        if (was_closed && !same_file(now, dev_null))
            std::_Exit(not_dev_null);
        if (!was_closed && !same_file(now, before[descriptor]))
            std::_Exit(open_one_changed);
    }
    int next = open("/dev/null", O_RDONLY);
    std::_Exit(next > 2 ? all_well : new_descriptor_below_3);
}

TEST(StandardDescriptorsDeathTest, ClosedOnesAreOpenedOnDevNullAndNothingLaterTakesTheirPlace)
{
    const std::initializer_list<int> cases[] = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (std::initializer_list<int> closed : cases) {
        std::string name = "closed:";
        for (int descriptor : closed)
            name += " " + std::to_string(descriptor);
        SCOPED_TRACE(name);
        EXPECT_EXIT(start_with_closed(closed), ::testing::ExitedWithCode(all_well), "");
    }
}

} // namespace
