/*
 * Scans the resource text line by line and returns the trimmed value of the last line whose
 * trimmed name equals the one asked for.
 */
#include "x_resources.h"

namespace toolkit {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view strip(std::string_view text)
{
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // find_last_not_of cannot fail here, since first found a non-blank; "  a b \t" gives "a b".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

std::optional<std::string> x_resource_value(std::string_view resources, std::string_view name)
{
    std::optional<std::string> value;
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        // A last line without a newline is taken whole and ends the scan.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);

        line = strip(line);
        std::size_t colon = line.find(':');
        if (line.empty() || line.front() == '!' || colon == std::string_view::npos)
            continue;
        // A later match overwrites an earlier one, so the last line naming the resource wins.
        if (strip(line.substr(0, colon)) == name)
            value = std::string(strip(line.substr(colon + 1)));
    }
    return value;
}

} // namespace toolkit
