#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

/// One name or value of a design event's parameter list: a whole number, a number, a flag or a text.
class DesignValue
{
public:
    using Value = std::variant<int, float, bool, std::string>;

    DesignValue(int v) : value_(v) {}
    DesignValue(float v) : value_(v) {}
    DesignValue(double v) : value_(static_cast<float>(v)) {}
    DesignValue(bool v) : value_(v) {}
    DesignValue(const char* v) : value_(std::string(v ? v : "")) {}
    DesignValue(std::string_view v) : value_(std::string(v)) {}
    DesignValue(std::string v) : value_(std::move(v)) {}

    const Value& value() const { return value_; }
    /// The value as text: decimal numbers, "True" / "False" for flags.
    std::string ToString() const;
    /// The value in the dump: numbers and flags as JSON numbers and booleans, texts as strings.
    nlohmann::json ToJson() const;

    bool operator==(const DesignValue&) const = default;

private:
    Value value_;
};
