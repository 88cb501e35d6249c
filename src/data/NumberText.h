#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Numbers in content and saved texts: a point as decimal separator whatever the process locale, and no
/// exceptions on bad text (a failed parse gives nothing, the caller decides what to log).
class NumberText
{
public:
    /// A decimal integer inside the int range; surrounding blanks are allowed, nothing else.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<long long> ParseInt64(std::string_view text);
    /// A decimal number ("1", "-0.5", "2.5e-3") inside the float range; surrounding blanks are allowed.
    static std::optional<float> ParseFloat(std::string_view text);

    /// Shortest text that reads back as the same float ("0.2", "3", "-1.5").
    static std::string Format(float value);
    /// Fixed number of decimals, rounded to nearest ("1.50").
    static std::string Format(double value, int decimals);

    /// Pieces between the separators, empty pieces included ("1,,2" gives "1", "", "2"; "" gives one "").
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    static std::string_view Trim(std::string_view text);
};
