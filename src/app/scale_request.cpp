#include "app/scale_request.h"

#include <cstdlib>

namespace app {

namespace {

constexpr std::string_view kOption = "--scale";

ScaleOption checked(std::string_view value)
{
    std::optional<int> scale = toolkit::parse_display_scale(value);
    if (!scale)
        return {std::nullopt, "invalid argument '" + std::string(value) + "' for '--scale': the display scale is 1, 2 or 3"};
    return {scale, {}};
}

} // namespace

ScaleOption parse_scale_option(std::span<const std::string_view> arguments)
{
    ScaleOption option;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == "--")
            break;
        if (argument.starts_with(kOption) && argument.size() > kOption.size() && argument[kOption.size()] == '=') {
            option = checked(argument.substr(kOption.size() + 1));
        } else if (argument == kOption) {
            if (i + 1 == arguments.size())
                return {std::nullopt, "option '--scale' requires an argument"};
            option = checked(arguments[++i]);
        }
        if (!option.error.empty())
            return option;
    }
    return option;
}

toolkit::ScaleRequest scale_request(std::optional<int> option)
{
    toolkit::ScaleRequest request{option, {}};
    for (const char* name : {"XINGLAN_SCALE", "GDK_SCALE"}) {
        const char* value = std::getenv(name);
        request.variables.push_back({name, value ? value : ""});
    }
    return request;
}

} // namespace app
