#include "toolkit/base/invariant.h"

#include "toolkit/base/diagnostic.h"

#include <cstdio>
#include <cstdlib>

namespace toolkit {

void broken_invariant(const char* what, const char* file, int line)
{
    // No allocation: the invariant may be the one about storage.
    char text[512];
    std::snprintf(text, sizeof text, "broken invariant: %s (%s:%d)", what, file, line);
    diagnose(text);
    std::abort();
}

} // namespace toolkit
