#pragma once

// The one voice the program speaks in on standard error: every line starts
// with the program's name and a colon, as a GNU program's lines do, so that a
// user who reads a terminal or a session log knows who is speaking.

#include <string_view>

namespace toolkit {

// "xinglan": the name the program is installed under.
std::string_view program_name();

// Writes "xinglan: <line>" and a newline to standard error, then `following`
// as it is (a usage text, the whole text of an error box), and flushes.
void diagnose(std::string_view line, std::string_view following = {});

// Another library's own notes, caught on their way to standard error, passed
// on line by line in the program's voice; empty lines are dropped.
void pass_on_notes(std::string_view notes);

// The same line written with write(2) alone, for the paths that may not
// touch stdio or allocate: a signal, a display connection that broke in the
// middle of a call. Async-signal-safe.
void diagnose_at_once(std::string_view line) noexcept;

} // namespace toolkit
