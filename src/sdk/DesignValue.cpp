/*
 * Renders a design value by the type it currently holds, as text or as JSON. Floats take the same
 * route through ToString in both, so the two forms agree.
 */
#include "sdk/DesignValue.h"

#include <charconv>
#include <cmath>

std::string DesignValue::ToString() const
{
    struct Visitor
    {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const
        {
            // to_chars writes the shortest decimal that reads back as the same float, which fits
            // easily in 32 characters.
            char buffer[32];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
            return ec == std::errc() ? std::string(buffer, end) : std::string("0");
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value_);
}

nlohmann::json DesignValue::ToJson() const
{
    // A float goes out as the decimal it prints as (2.3, not 2.2999999523).
    if (const float* f = std::get_if<float>(&value_))
    {
        // JSON has no infinity or NaN, so these become null.
        if (!std::isfinite(*f)) return nullptr;
        return nlohmann::json::parse(ToString(), nullptr, false);
    }
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value_);
}
