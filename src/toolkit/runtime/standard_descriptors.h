#pragma once

// A process may be started with standard input, output or error closed (some
// launchers and service managers do). The next descriptor it opens then takes
// the free number: a display connection opened as descriptor 2 would receive
// everything written to standard error, and its requests would be broken by
// it. So before anything opens a descriptor, each closed one of 0, 1 and 2 is
// opened on /dev/null.

namespace toolkit {

// Opens every closed one of descriptors 0, 1 and 2 on /dev/null. False, with
// errno set, when /dev/null cannot be opened.
bool open_closed_standard_descriptors();

} // namespace toolkit
