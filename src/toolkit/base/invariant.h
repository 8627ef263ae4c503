#pragma once

// Broken invariants stop the program in every build, saying what broke and
// where: VERIFY(condition, "what is wrong when it fails") and
// VERIFY_NOT_REACHED("what is wrong when it is reached").
// Failures a caller can recover from are not invariants: they return a result
// the caller looks at.

namespace toolkit {

// Writes "xinglan: broken invariant: <what> (<file>:<line>)" to standard error and aborts.
[[noreturn]] void broken_invariant(const char* what, const char* file, int line);

} // namespace toolkit

#define VERIFY(condition, what) \
    ((condition) ? static_cast<void>(0) : ::toolkit::broken_invariant((what), __FILE__, __LINE__))

#define VERIFY_NOT_REACHED(what) ::toolkit::broken_invariant((what), __FILE__, __LINE__)
