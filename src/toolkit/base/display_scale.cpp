#include "display_scale.h"

#include <algorithm>
#include <cstdint>

namespace toolkit {

namespace {

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number in thousandths, kept below an upper bound that no screen
// reaches; nothing unless the whole text is digits with an optional fraction.
std::optional<std::int64_t> thousandths(std::string_view text)
{
    constexpr std::int64_t kCeiling = 1'000'000'000;
    std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (!std::all_of(whole.begin(), whole.end(), is_digit) || !std::all_of(fraction.begin(), fraction.end(), is_digit))
        return std::nullopt;
    if (point != std::string_view::npos && fraction.empty())
        return std::nullopt;

    std::int64_t value = 0;
    for (char c : whole)
        value = std::min(value * 10 + (c - '0'), kCeiling);
    value *= 1000;
    std::int64_t unit = 100;
    for (char c : fraction.substr(0, 3)) {
        value += (c - '0') * unit;
        unit /= 10;
    }
    return value;
}

bool fits(const ScaleLimits& limits, int scale)
{
    if (limits.work_area.width <= 0 || limits.work_area.height <= 0)
        return true;
    return scale * limits.client.width + limits.frame.width <= limits.work_area.width &&
           scale * limits.client.height + limits.frame.height <= limits.work_area.height;
}

} // namespace

std::optional<int> parse_display_scale(std::string_view text)
{
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kMaxDisplayScale)
        return text[0] - '0';
    return std::nullopt;
}

std::optional<int> scale_for_dpi(std::string_view xft_dpi)
{
    std::optional<std::int64_t> dpi = thousandths(trimmed(xft_dpi));
    if (!dpi || *dpi <= 0)
        return std::nullopt;
    // Rounded to the nearest whole multiple of 96 dpi, halves up.
    std::int64_t scale = (*dpi + 48'000) / 96'000;
    return static_cast<int>(std::clamp<std::int64_t>(scale, 1, kMaxDisplayScale));
}

ScaleChoice choose_display_scale(const ScaleRequest& request, const std::optional<std::string>& xft_dpi,
                                 const ScaleLimits& limits)
{
    ScaleChoice choice;
    std::optional<int> asked = request.option;
    for (const ScaleVariable& variable : request.variables) {
        if (asked)
            break;
        if (variable.value.empty())
            continue;
        asked = parse_display_scale(variable.value);
        if (!asked)
            choice.warnings.push_back(variable.name + "=\"" + variable.value +
                                      "\" is ignored: the display scale is 1, 2 or 3");
    }
    bool explicitly_asked = asked.has_value();
    if (!asked && xft_dpi)
        asked = scale_for_dpi(*xft_dpi);

    choice.scale = asked.value_or(1);
    while (choice.scale > 1 && !fits(limits, choice.scale))
        --choice.scale;
    if (explicitly_asked && choice.scale != *asked) {
        choice.warnings.push_back("the window at display scale " + std::to_string(*asked) + " does not fit the " +
                                  std::to_string(limits.work_area.width) + "x" +
                                  std::to_string(limits.work_area.height) + " work area; scale " +
                                  std::to_string(choice.scale) + " is used");
    }
    return choice;
}

} // namespace toolkit
