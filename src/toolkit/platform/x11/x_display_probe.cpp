#include "toolkit/platform/x11/x_display_probe.h"

#include "toolkit/platform/x11/standard_error_capture.h"
#include "toolkit/platform/x11/xlib.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace toolkit {

namespace {

// The server's words on one line, without the line ends.
std::string one_line(std::string_view text)
{
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

bool out_of_descriptors(int error) { return error == EMFILE || error == ENFILE; }

std::string descriptors_exhausted(int error)
{
    return "out of file descriptors (" + std::string(std::strerror(error)) + ")";
}

// Xlib needs two descriptors to connect: the socket and the authority file.
// errno when there are not two to spare.
int missing_descriptors()
{
    int first = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int error = first < 0 ? errno : 0;
    int second = first < 0 ? -1 : open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (first >= 0 && second < 0)
        error = errno;
    for (int descriptor : {first, second}) {
        if (descriptor >= 0)
            close(descriptor);
    }
    return out_of_descriptors(error) ? error : 0;
}

// Connects a fresh socket; 0 when it connects, else errno. A server that does
// not answer within the time is the same as one that refuses.
int try_connect(int family, const sockaddr* address, socklen_t length)
{
    int socket_fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_fd < 0)
        return errno;
    int error = 0;
    if (connect(socket_fd, address, length) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd writable{socket_fd, POLLOUT, 0};
            if (poll(&writable, 1, 3000) == 1) {
                socklen_t size = sizeof error;
                getsockopt(socket_fd, SOL_SOCKET, SO_ERROR, &error, &size);
            } else {
                error = ETIMEDOUT;
            }
        }
    }
    close(socket_fd);
    return error;
}

std::string local_failure(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return "no such display (its socket's name " + path + " is too long)";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int error = try_connect(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (out_of_descriptors(error))
        return descriptors_exhausted(error);
    switch (error) {
    case 0:
        return "the X server at " + path + " ended the connection before it began";
    case ENOENT:
        return "no such display (no X server listens at " + path + ")";
    case ECONNREFUSED:
        return "connection refused (the X server's socket " + path + " is there, but no server accepts on it)";
    case EACCES:
        return "not authorised (the X server's socket " + path + " may not be opened by this user)";
    default:
        return "cannot connect to " + path + " (" + std::strerror(error) + ")";
    }
}

std::string remote_failure(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string where = host + " port " + std::to_string(port);
    if (int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); status != 0) {
        if (status == EAI_SYSTEM && out_of_descriptors(errno))
            return descriptors_exhausted(errno);
        return "no such display (the host " + host + " is not found: " + gai_strerror(status) + ")";
    }
    int error = ECONNREFUSED;
    for (addrinfo* candidate = found; candidate; candidate = candidate->ai_next) {
        error = try_connect(candidate->ai_family, candidate->ai_addr, candidate->ai_addrlen);
        if (error == 0 || out_of_descriptors(error))
            break;
    }
    freeaddrinfo(found);
    if (out_of_descriptors(error))
        return descriptors_exhausted(error);
    switch (error) {
    case 0:
        return "the X server at " + where + " ended the connection before it began";
    case ECONNREFUSED:
        return "connection refused (no X server accepts on " + where + ")";
    default:
        return "cannot connect to " + where + " (" + std::strerror(error) + ")";
    }
}

std::optional<unsigned long> rgb_visual(const Xlib& xlib, Display* display, int screen)
{
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* visuals = xlib.get_visual_info(display, VisualScreenMask | VisualClassMask, &wanted, &count);
    std::optional<unsigned long> found;
    for (int depth : {24, 32}) {
        for (int i = 0; i < count && !found; ++i) {
            const XVisualInfo& visual = visuals[i];
            if (visual.depth == depth && visual.red_mask == 0xff0000 && visual.green_mask == 0xff00 &&
                visual.blue_mask == 0xff)
                found = visual.visualid;
        }
    }
    if (visuals)
        xlib.free(visuals);
    return found;
}

} // namespace

std::string x_connection_failure(const std::optional<XServerAddress>& address, std::string_view server_reason)
{
    // Without them Xlib cannot read the authority file, and the server then
    // refuses a client that would otherwise be welcome.
    if (int error = missing_descriptors(); error != 0)
        return descriptors_exhausted(error);
    if (std::string reason = one_line(server_reason); !reason.empty())
        return "not authorised (the X server refused the connection: " + reason + ")";
    if (!address)
        return "no such display (the name is not of the form [host]:number[.screen])";
    if (address->host.empty())
        return local_failure(address->socket_path);
    return remote_failure(address->host, address->tcp_port);
}

std::optional<std::string> descriptor_shortage(int needed)
{
    std::vector<int> opened;
    int error = 0;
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
    if (!out_of_descriptors(error))
        return std::nullopt;
    return "out of file descriptors (" + std::to_string(needed) + " are needed, " + std::to_string(opened.size()) +
           " more can be opened; ulimit -n sets the limit)";
}

std::string x_visual_class_name(int visual_class)
{
    switch (visual_class) {
    case StaticGray:
        return "StaticGray";
    case GrayScale:
        return "GrayScale";
    case StaticColor:
        return "StaticColor";
    case PseudoColor:
        return "PseudoColor";
    case TrueColor:
        return "TrueColor";
    case DirectColor:
        return "DirectColor";
    default:
        return "visual class " + std::to_string(visual_class);
    }
}

void CloseXDisplay::operator()(Display* display) const { xlib()->close_display(display); }

XDisplayProbe probe_x_display(const char* display_name)
{
    XDisplayProbe probe;
    const Xlib* xlib = toolkit::xlib();
    if (!xlib) {
        probe.failure = "libX11 cannot be loaded";
        return probe;
    }
    StandardErrorCapture capture;
    Display* display = xlib->open_display(display_name);
    std::string server_reason = capture.finish();
    if (!display) {
        probe.failure = x_connection_failure(x_server_address(display_name ? display_name : ""), server_reason);
        return probe;
    }
    int screen = DefaultScreen(display);
    XDisplayFacts facts;
    facts.depth = DefaultDepth(display, screen);
    facts.visual_class = DefaultVisual(display, screen)->c_class;
    facts.rgb_visual = rgb_visual(*xlib, display, screen);
    if (const char* resources = xlib->resource_manager_string(display))
        facts.resources = resources;
    probe.facts = std::move(facts);
    probe.connection.reset(display);
    return probe;
}

} // namespace toolkit
