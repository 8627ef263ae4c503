/*
 * Reads values from the desktop's X resource string, as Xlib returns it from the server, and turns
 * Xft.dpi into a whole display scale. The DPI text is parsed exactly, in thousandths, so no
 * floating-point rounding affects the choice of scale.
 */
#include "toolkit/platform/x11/x_resources.h"

#include "toolkit/base/display_scale.h"

#include <algorithm>
#include <cstdint>

namespace toolkit {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view strip(std::string_view text)
{
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // find_last_not_of cannot miss here, since a non-blank character was already found.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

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
    // Clamping the whole part at 1e9 before multiplying by 1000 keeps the value within int64.
    constexpr std::int64_t kCeiling = 1'000'000'000;
    std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // A lone "." or an empty text has no digits.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (!std::all_of(whole.begin(), whole.end(), is_digit) || !std::all_of(fraction.begin(), fraction.end(), is_digit))
        return std::nullopt;
    // "96." is rejected, while ".5" is accepted as 500.
    if (point != std::string_view::npos && fraction.empty())
        return std::nullopt;

    std::int64_t value = 0;
    for (char c : whole)
        value = std::min(value * 10 + (c - '0'), kCeiling);
    value *= 1000;
    std::int64_t unit = 100;
    // Digits after the third decimal are dropped, not rounded: "96.5" gives 96000 + 500 = 96500,
    // and "96.1239" gives 96123.
    for (char c : fraction.substr(0, 3)) {
        value += (c - '0') * unit;
        unit /= 10;
    }
    return value;
}

} // namespace

std::optional<std::string> x_resource_value(std::string_view resources, std::string_view name)
{
    std::optional<std::string> value;
    // Every line is read, and a later line with the name replaces an earlier value. Only the first
    // colon splits a line, so a value may itself contain colons.
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);

        line = strip(line);
        std::size_t colon = line.find(':');
        // Lines beginning with '!' are X resource comments.
        if (line.empty() || line.front() == '!' || colon == std::string_view::npos)
            continue;
        if (strip(line.substr(0, colon)) == name)
            value = std::string(strip(line.substr(colon + 1)));
    }
    return value;
}

std::optional<int> scale_for_dpi(std::string_view xft_dpi)
{
    // trimmed also removes line ends, unlike strip.
    std::optional<std::int64_t> dpi = thousandths(trimmed(xft_dpi));
    if (!dpi || *dpi <= 0)
        return std::nullopt;
    // Rounded to the nearest whole multiple of 96 dpi, halves up.
    std::int64_t scale = (*dpi + 48'000) / 96'000;
    // For example, 144 dpi gives (144000 + 48000) / 96000 = 2, and 143.999 dpi gives 1. Very low
    // DPI values still give at least 1.
    return static_cast<int>(std::clamp<std::int64_t>(scale, 1, kMaxDisplayScale));
}

} // namespace toolkit
