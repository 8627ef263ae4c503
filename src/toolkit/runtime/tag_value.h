#pragma once

#include <string_view>

namespace toolkit {

// A tag text read as a decimal integer up to its first non-digit; none gives 0.
long long tag_value(std::string_view text);

} // namespace toolkit
