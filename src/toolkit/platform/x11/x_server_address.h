#pragma once

// Where the X server of a display name listens, as Xlib looks for it: a name
// "[protocol/][host]:N[.S]" without a host, or with the host "unix", is the
// local server's socket XN in /tmp/.X11-unix; with any other host it is TCP
// port 6000 + N on that host.

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

struct XServerAddress {
    std::string host;        // empty for the local server
    int display_number = 0;
    std::string socket_path; // the local server's socket
    int tcp_port = 0;        // a remote server's port
    friend bool operator==(const XServerAddress&, const XServerAddress&) = default;
};

// Nothing for a name that is not of that form.
std::optional<XServerAddress> x_server_address(std::string_view display_name,
                                               std::string_view socket_folder = "/tmp/.X11-unix");

} // namespace toolkit
