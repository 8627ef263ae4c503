#pragma once

// Why a display server cannot be reached, in the same words on every
// platform: no such display, connection refused, not authorised, out of file
// descriptors. Learnt by trying again what the display library tried.

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// What a platform's start needs at the most, with room to spare: the quit
// signals' pipe, the display connections (two on X11) and the authority
// file, the capture of standard error, the display library's and the fonts'.
inline constexpr int kDescriptorsToStart = 16;

// Why the process cannot open `needed` more descriptors, in words; nothing
// when it can. A process started with a low limit (ulimit -n) fails in odd
// places otherwise: an X client whose authority file cannot be read is
// refused by the server as not authorised.
std::optional<std::string> descriptor_shortage(int needed);

// Why no connection to the Unix socket at `path`, where a `server` ("X
// server", "compositor") would listen, can be made: connecting once more
// tells. A socket that accepts gets "the <server> at <path> ended the
// connection before it began".
std::string unix_socket_failure(const std::string& path, std::string_view server);

} // namespace toolkit
