#include "toolkit/runtime/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace toolkit {

namespace {

bool is_open(int descriptor) { return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

} // namespace

bool open_closed_standard_descriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (is_open(descriptor))
            continue;
        // open() returns the lowest free number: this one, as those below it are open.
        int opened = open("/dev/null", O_RDWR);
        if (opened < 0)
            return false;
        if (opened != descriptor) {
            int moved = dup2(opened, descriptor);
            close(opened);
            if (moved < 0)
                return false;
        }
    }
    return true;
}

} // namespace toolkit
