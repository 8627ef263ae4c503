/*
 * Finds out in words why a display connection failed by trying the failing steps again. It first
 * opens descriptors to see whether the process limit is reached. Then it connects to the Unix
 * socket once more and turns the errno it gets into a message.
 */
#include "toolkit/platform/connection_failure.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace toolkit {

std::optional<std::string> descriptor_shortage(int needed)
{
    std::vector<int> opened;
    int error = 0;
    // Every descriptor opened here is closed again before returning. Only EMFILE or ENFILE count
    // as a shortage, so any other open error, or opening all `needed`, gives nothing.
    while (static_cast<int>(opened.size()) < needed) {
        int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            error = errno;
            break;
        }
        opened.push_back(descriptor);
    }
    for (int descriptor : opened)
        close(descriptor);
    if (error != EMFILE && error != ENFILE)
        return std::nullopt;
    // With needed 16 and a limit that leaves 5 free, this says 16 are needed and 5 more can be
    // opened.
    return "out of file descriptors (" + std::to_string(needed) + " are needed, " + std::to_string(opened.size()) +
           " more can be opened; ulimit -n sets the limit)";
}

std::string unix_socket_failure(const std::string& path, std::string_view server)
{
    if (std::optional<std::string> shortage = descriptor_shortage(1))
        return *shortage;
    const std::string named(server);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name and its terminating zero must fit in sun_path, because the memcpy below copies size
    // plus one bytes.
    if (path.size() >= sizeof address.sun_path)
        return "no such display (the socket's name " + path + " is too long)";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int error = 0;
    if (socket_fd < 0 || connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        error = errno;
    if (socket_fd >= 0)
        close(socket_fd);
    switch (error) {
    // No error means this connect succeeded, so the socket is accepting connections now.
    case 0:
        return "the " + named + " at " + path + " ended the connection before it began";
    case ENOENT:
        return "no such display (no " + named + " listens at " + path + ")";
    case ECONNREFUSED:
        return "connection refused (the " + named + "'s socket " + path + " is there, but nothing accepts on it)";
    case EACCES:
        return "not authorised (the " + named + "'s socket " + path + " may not be opened by this user)";
    case EMFILE:
    case ENFILE:
        return "out of file descriptors (" + std::string(std::strerror(error)) + ")";
    default:
        return "cannot connect to " + path + " (" + std::strerror(error) + ")";
    }
}

} // namespace toolkit
