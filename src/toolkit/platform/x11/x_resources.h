#pragma once

// The desktop's X resources, as the window system hands them over: one
// "name:<tab>value" line each (the RESOURCE_MANAGER text that xrdb loads).

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// The value of the resource named exactly `name`, blanks around it removed;
// nothing when no line names it. Comment lines ('!') and lines without a
// colon are skipped; a name given twice keeps its last value, as xrdb does.
std::optional<std::string> x_resource_value(std::string_view resources, std::string_view name);

// The display scale an Xft.dpi value asks for, within 1 to 3 (96 dots per inch
// are 1; 1.5 and above round up); nothing for a value that is not a positive
// decimal number.
std::optional<int> scale_for_dpi(std::string_view xft_dpi);

} // namespace toolkit
