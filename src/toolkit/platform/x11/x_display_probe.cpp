/*
 * Opens the X display once through Xlib to learn what SDL will not say: why a connection fails, in
 * words, and what pixels the screen has. probe_x_display captures Xlib's standard error around the
 * open call. On failure it hands that text to x_connection_failure. That function checks, in turn,
 * for a descriptor shortage, the server's own reason, a malformed display name, a Unix socket
 * failure, and finally a fresh TCP connection to the remote host. On success the probe returns the
 * default visual's facts, an 8-bit RGB visual and the resource string, with the connection still
 * open.
 */
#include "toolkit/platform/x11/x_display_probe.h"

#include "toolkit/base/diagnostic.h"
#include "toolkit/platform/connection_failure.h"
#include "toolkit/platform/standard_error_capture.h"
#include "toolkit/platform/x11/xlib.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace toolkit {

namespace {

// The server's words on one line, without the line ends.
std::string one_line(std::string_view text)
{
    // Each run of line ends becomes one space, and trailing spaces are dropped: "No
    // protocol\r\n\n" gives "No protocol".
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

// Connects a fresh TCP socket; 0 when it connects, else errno. A server that
// does not answer within the time is the same as one that refuses.
int try_connect(const addrinfo& candidate)
{
    // Non-blocking, so the connect below can be bounded by poll instead of the system's own long
    // timeout.
    int socket_fd = socket(candidate.ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_fd < 0)
        return errno;
    int error = 0;
    if (connect(socket_fd, candidate.ai_addr, candidate.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd writable{socket_fd, POLLOUT, 0};
            // Writable within 3 seconds means the attempt finished; SO_ERROR then says whether it
            // connected (0) or why not.
            if (poll(&writable, 1, 3000) == 1) {
                socklen_t size = sizeof error;
                getsockopt(socket_fd, SOL_SOCKET, SO_ERROR, &error, &size);
            } else {
                error = ETIMEDOUT;
            }
        }
    }
    // Only the outcome matters here; the socket is never used.
    close(socket_fd);
    return error;
}

std::string remote_failure(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string where = host + " port " + std::to_string(port);
    if (int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); status != 0) {
        // An EAI_SYSTEM failure leaves the cause in errno.
        if (status == EAI_SYSTEM && out_of_descriptors(errno))
            return descriptors_exhausted(errno);
        return "no such display (the host " + host + " is not found: " + gai_strerror(status) + ")";
    }
    // Stays the answer only if no candidate is tried.
    int error = ECONNREFUSED;
    for (addrinfo* candidate = found; candidate; candidate = candidate->ai_next) {
        error = try_connect(*candidate);
        // Every address is tried until one connects, since a host may resolve to IPv6 and IPv4. A
        // descriptor shortage stops the search, because every further try would fail the same way.
        if (error == 0 || out_of_descriptors(error))
            break;
    }
    freeaddrinfo(found);
    if (out_of_descriptors(error))
        return descriptors_exhausted(error);
    switch (error) {
    // The TCP connection succeeded, yet Xlib's open failed without a word from the server.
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
    // The outer loop over depths, with the `!found` test, prefers a 24-deep match over a 32-deep
    // one wherever each appears in the list.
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
    // Xlib needs two: the socket and the authority file. Without the second
    // the server refuses a client that would otherwise be welcome.
    if (std::optional<std::string> shortage = descriptor_shortage(2))
        return *shortage;
    if (std::string reason = one_line(server_reason); !reason.empty()) {
        bool about_authority = reason.find("uthori") != std::string::npos; // -ization, -ised, -ized
        return std::string(about_authority ? "not authorised" : "connection refused") +
               " (the X server refused the connection: " + reason + ")";
    }
    // No parsed address means the display name itself could not be read.
    if (!address)
        return "no such display (the name is not of the form [host]:number[.screen])";
    // An empty host means a local display reached through its Unix socket.
    if (address->host.empty())
        return unix_socket_failure(address->socket_path, "X server");
    return remote_failure(address->host, address->tcp_port);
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
    // Xlib reports a refusal, such as an authorisation failure, only on standard error, so that
    // text is captured for the failure message.
    StandardErrorCapture capture;
    Display* display = xlib->open_display(display_name);
    std::string server_reason = capture.finish();
    if (!display) {
        probe.failure = x_connection_failure(x_server_address(display_name ? display_name : ""), server_reason);
        return probe;
    }
    // The connection succeeded, so anything Xlib wrote is passed on as notes instead of being
    // dropped.
    pass_on_notes(server_reason); // Xlib's own notes, if any
    int screen = DefaultScreen(display);
    XDisplayFacts facts;
    facts.depth = DefaultDepth(display, screen);
    facts.visual_class = DefaultVisual(display, screen)->c_class;
    facts.rgb_visual = rgb_visual(*xlib, display, screen);
    if (const char* resources = xlib->resource_manager_string(display))
        facts.resources = resources;
    probe.facts = std::move(facts);
    // Kept open so the server still has a client while SDL connects.
    probe.connection.reset(display);
    return probe;
}

} // namespace toolkit
