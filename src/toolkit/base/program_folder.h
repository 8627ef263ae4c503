#pragma once

#include <string>

namespace toolkit {

// The folder that holds the running program's file, as /proc/self/exe names
// it, ending in '/' ("/usr/games/", or "/" itself); empty when that link
// cannot be read.
std::string program_folder();

} // namespace toolkit
