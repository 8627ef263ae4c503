/*
 * Turns an X display name into where its server listens: a socket path inside socket_folder for a
 * local name, or a host and TCP port for a remote one. Names that do not parse give nothing.
 */
#include "toolkit/platform/x11/x_server_address.h"

#include <charconv>

namespace toolkit {

std::optional<XServerAddress> x_server_address(std::string_view display_name, std::string_view socket_folder)
{
    std::string_view name = display_name;
    if (name.empty())
        return std::nullopt;
    // A slash marks a protocol prefix only when the name does not begin with one, so "tcp/host:0"
    // becomes "host:0". A name like "/path:0" keeps its leading slash and is refused just below.
    if (std::size_t slash = name.find('/'); slash != std::string_view::npos && name.front() != '/')
        name.remove_prefix(slash + 1); // the protocol
    // The last colon splits host from number, so "[::1]:2" splits before the 2 and keeps the
    // bracketed IPv6 host whole.
    std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos || name.front() == '/')
        return std::nullopt;
    std::string_view host = name.substr(0, colon);
    std::string_view number = name.substr(colon + 1);
    number = number.substr(0, number.find('.')); // the screen
    XServerAddress address;
    // For "host:10.0" the screen is cut off, leaving "10". The check on end refuses trailing text
    // such as "10x".
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), address.display_number);
    // The ceiling 59535 keeps 6000 + N within 65535; display 10 gives port 6010.
    if (number.empty() || error != std::errc{} || end != number.data() + number.size() || address.display_number < 0 ||
        address.display_number > 65535 - 6000 ||
        host.ends_with(':')) // a DECnet name ("host::N")
        return std::nullopt;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2); // an IPv6 address
    if (host.empty() || host == "unix") {
        address.socket_path = std::string(socket_folder) + "/X" + std::to_string(address.display_number);
    } else {
        address.host = std::string(host);
        address.tcp_port = 6000 + address.display_number;
    }
    return address;
}

} // namespace toolkit
