/*
 * Leading decimal digits form the value: "42px" gives 42, and reading stops once the value passes
 * 2^40.
 */
#include "toolkit/runtime/tag_value.h"

namespace toolkit {

long long tag_value(std::string_view text)
{
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > (1LL << 40))
            break;
    }
    return value;
}

} // namespace toolkit
