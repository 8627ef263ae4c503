#include "toolkit/base/diagnostic.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace toolkit {

std::string_view program_name() { return XINGLAN_PROGRAM_NAME; }

void diagnose(std::string_view line, std::string_view following)
{
    std::fprintf(stderr, "%.*s: %.*s\n%.*s", static_cast<int>(program_name().size()), program_name().data(),
                 static_cast<int>(line.size()), line.data(), static_cast<int>(following.size()), following.data());
    std::fflush(stderr);
}

void diagnose_at_once(std::string_view line) noexcept
{
    constexpr std::string_view separator = ": ";
    constexpr std::string_view newline = "\n";
    iovec parts[] = {
        {const_cast<char*>(program_name().data()), program_name().size()},
        {const_cast<char*>(separator.data()), separator.size()},
        {const_cast<char*>(line.data()), line.size()},
        {const_cast<char*>(newline.data()), newline.size()},
    };
    int saved = errno;
    int first = 0;
    while (first < static_cast<int>(std::size(parts))) {
        ssize_t written = writev(STDERR_FILENO, parts + first, static_cast<int>(std::size(parts)) - first);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        // A short write: skip what went out and carry on with the rest.
        auto left = static_cast<std::size_t>(written);
        while (first < static_cast<int>(std::size(parts)) && left >= parts[first].iov_len)
            left -= parts[first++].iov_len;
        if (first < static_cast<int>(std::size(parts))) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
    errno = saved;
}

} // namespace toolkit
