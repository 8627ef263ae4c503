/*
 * Writes the program's lines to standard error, each prefixed with its name. diagnose goes through
 * stdio and flushes at once; pass_on_notes splits text at newlines into diagnose calls;
 * diagnose_at_once builds the same line from four iovec parts and hands them straight to writev,
 * without stdio or allocation.
 */
#include "toolkit/base/diagnostic.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace toolkit {

std::string_view program_name() { return XINGLAN_PROGRAM_NAME; }

void diagnose(std::string_view line, std::string_view following)
{
    auto put = [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); };
    put(program_name());
    put(": ");
    put(line);
    put("\n");
    put(following);
    std::fflush(stderr);
}

void pass_on_notes(std::string_view notes)
{
    while (!notes.empty()) {
        std::size_t end = notes.find('\n');
        std::string_view line = notes.substr(0, end);
        // A last line without a newline is still passed on; "a\n\nb" gives the lines a and b.
        notes = end == std::string_view::npos ? std::string_view{} : notes.substr(end + 1);
        if (!line.empty())
            diagnose(line);
    }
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
    // Restoring errno leaves an interrupted caller, such as code a signal handler broke into, with
    // its own errno.
    int saved = errno;
    int first = 0;
    while (first < static_cast<int>(std::size(parts))) {
        ssize_t written = writev(STDERR_FILENO, parts + first, static_cast<int>(std::size(parts)) - first);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes or any error other than EINTR stops the write and reports nothing.
        if (written <= 0)
            break;
        // A short write: skip what went out and carry on with the rest.
        auto left = static_cast<std::size_t>(written);
        // For example, 10 bytes written past "xinglan" (7) and ": " (2) skip both parts and leave
        // 1, which advances the line's part by one byte.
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
