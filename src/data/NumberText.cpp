/*
 * Converts between text and numbers with from_chars and to_chars, which ignore the system locale,
 * so the decimal mark is a point everywhere. Parsing trims blanks, then accepts the text only if
 * all of it is a number; otherwise the result is nullopt. Split and Trim return views into the
 * caller's text, which must outlive them.
 */
#include "data/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace
{
// "12a" fails because parsing stops before the end, and a value too large for T fails through ec.
template <class T> std::optional<T> ParseWhole(std::string_view text)
{
    text = NumberText::Trim(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1); // from_chars refuses a plus sign
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
} // namespace

std::optional<int> NumberText::ParseInt(std::string_view text)
{
    return ParseWhole<int>(text);
}

std::optional<long long> NumberText::ParseInt64(std::string_view text)
{
    return ParseWhole<long long>(text);
}

std::optional<float> NumberText::ParseFloat(std::string_view text)
{
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars accepts "inf" and "nan", and "1e39" fits a double but not a float; all three are
    // refused here. Going through double also lets a tiny value such as 1e-50 become 0 instead of
    // failing.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

// Gives the shortest text that reads back as the same float, so 0.1f prints as 0.1.
std::string NumberText::Format(float value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string NumberText::Format(double value, int decimals)
{
    // Fixed notation can need 309 digits before the point for the largest double, hence the large
    // buffer.
    char buffer[512];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Keeps empty pieces: "1,,2" gives three and an empty text gives one, so the result is never
// empty.
std::vector<std::string_view> NumberText::Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true)
    {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos)
        {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string_view NumberText::Trim(std::string_view text)
{
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    // A text of blanks alone has no first character to keep, and becomes an empty view.
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
