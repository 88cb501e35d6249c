#pragma once

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Vector.h"

#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{
using Json = nlohmann::json;

/// Parses a JSON text. Malformed text logs an error naming the source, the line, the column and the byte
/// of the fault and gives nothing; it never throws. Numbers are read with '.' whatever the process locale.
std::optional<Json> ParseJson(std::string_view text, std::string_view sourceName);

/// Loads the text resource at path (no extension, see Resources) and parses it. A missing resource logs
/// "Resource not found: <path>" unless logMissing is false; malformed text logs as ParseJson does.
std::optional<Json> LoadJsonResource(std::string_view path, bool logMissing = true);

/// Short name of a JSON value's type for content errors ("string", "number", "array", ...).
const char* JsonTypeName(const Json& value);

// A record type reads itself from a JSON object when its namespace declares
//     void ReadRecord(const engine::Json& obj, MyRecord& out);
// (usually a list of ReadField calls). Arrays of such records then read with ReadField as well.
template <class T>
concept JsonRecord = requires(const Json& obj, T& out)
{
    ReadRecord(obj, out);
};

// ReadValue converts one JSON value. It returns true and fills out when the value has a compatible type;
// otherwise it returns false, leaves out as it was and says in `error` what was wrong.

bool ReadValue(const Json& value, bool& out, std::string& error);
bool ReadValue(const Json& value, std::string& out, std::string& error);
bool ReadValue(const Json& value, double& out, std::string& error);
/// Any number inside the float range.
bool ReadValue(const Json& value, float& out, std::string& error);
/// [x, y]
bool ReadValue(const Json& value, Vector2& out, std::string& error);
/// [x, y] or [x, y, z]
bool ReadValue(const Json& value, Vector3& out, std::string& error);
/// [r, g, b] or [r, g, b, a] with channels in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadValue(const Json& value, Color& out, std::string& error);
/// Any value, copied as it is.
bool ReadValue(const Json& value, Json& out, std::string& error);

template <class T>
concept JsonMap = std::same_as<T, std::map<std::string, typename T::mapped_type>> ||
    std::same_as<T, std::unordered_map<std::string, typename T::mapped_type>>;

/// Integers: a JSON integer (or a number with no fraction) inside the range of T.
template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) bool ReadValue(const Json& value, T& out,
                                                                    std::string& error);
/// Enumerations: their integer value.
template <class T>
requires std::is_enum_v<T>
bool ReadValue(const Json& value, T& out, std::string& error);
/// Records with a ReadRecord: a JSON object.
template <JsonRecord T> bool ReadValue(const Json& value, T& out, std::string& error);
/// Arrays: every element must convert, or the whole array is refused.
template <class T> bool ReadValue(const Json& value, std::vector<T>& out, std::string& error);
/// Objects used as maps from text to T: every member must convert, or the whole object is refused.
template <JsonMap M> bool ReadValue(const Json& value, M& out, std::string& error);

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) bool ReadValue(const Json& value, T& out,
                                                                    std::string& error)
{
    long long signedValue = 0;
    if (value.is_number_unsigned())
    {
        auto v = value.get<Json::number_unsigned_t>();
        if (std::cmp_greater(v, std::numeric_limits<T>::max()))
        {
            error = "integer " + value.dump() + " is out of range";
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    if (value.is_number_integer())
        signedValue = value.get<Json::number_integer_t>();
    else if (value.is_number_float())
    {
        // Tools that print every number as a float still mean the integer 3 by 3.0.
        double d = value.get<double>();
        if (!(std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0))
        {
            error = "expected an integer, found " + value.dump();
            return false;
        }
        signedValue = static_cast<long long>(d);
    }
    else
    {
        error = std::string("expected an integer, found ") + JsonTypeName(value);
        return false;
    }
    if (std::cmp_less(signedValue, std::numeric_limits<T>::min()) ||
        std::cmp_greater(signedValue, std::numeric_limits<T>::max()))
    {
        error = "integer " + value.dump() + " is out of range";
        return false;
    }
    out = static_cast<T>(signedValue);
    return true;
}

template <class T>
requires std::is_enum_v<T>
bool ReadValue(const Json& value, T& out, std::string& error)
{
    std::underlying_type_t<T> raw{};
    if (!ReadValue(value, raw, error)) return false;
    out = static_cast<T>(raw);
    return true;
}

template <JsonRecord T> bool ReadValue(const Json& value, T& out, std::string& error)
{
    if (!value.is_object())
    {
        error = std::string("expected an object, found ") + JsonTypeName(value);
        return false;
    }
    ReadRecord(value, out);
    return true;
}

template <class T> bool ReadValue(const Json& value, std::vector<T>& out, std::string& error)
{
    if (!value.is_array())
    {
        error = std::string("expected an array, found ") + JsonTypeName(value);
        return false;
    }
    std::vector<T> items;
    items.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i)
    {
        T item{}; // not items[i]: std::vector<bool> hands out proxies
        if (!ReadValue(value[i], item, error))
        {
            error.insert(0, "element " + std::to_string(i) + ": ");
            return false;
        }
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

template <JsonMap M> bool ReadValue(const Json& value, M& out, std::string& error)
{
    if (!value.is_object())
    {
        error = std::string("expected an object, found ") + JsonTypeName(value);
        return false;
    }
    M items;
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        typename M::mapped_type item{};
        if (!ReadValue(it.value(), item, error))
        {
            error.insert(0, "member \"" + it.key() + "\": ");
            return false;
        }
        items.emplace(it.key(), std::move(item));
    }
    out = std::move(items);
    return true;
}

/// Logs the content error of a field that could not be read.
void LogFieldError(const char* key, const std::string& error);

/// Where an authored value sits, named in its content errors: the file (or resource) and the path of the
/// object inside it ("Canvas/Panel", "levelDatas[3]"); either may be empty.
struct JsonPlace
{
    std::string_view source;
    std::string_view object;
};

/// Logs one content error naming the file, the object path and the field, and what the reader does about it
/// (by default it keeps the field's default).
void LogFieldError(const JsonPlace& place, std::string_view key, const std::string& error,
                   std::string_view outcome = "the default is used");

/// A value in [lo, hi], finite for floating types. Outside it the value is refused, so whoever sizes a grid,
/// a loop or an allocation with it keeps its default.
template <class T>
requires std::is_arithmetic_v<T>
bool ReadValueInRange(const Json& value, T lo, T hi, T& out, std::string& error)
{
    T read{};
    if (!ReadValue(value, read, error)) return false;
    if (!(read >= lo && read <= hi)) // NaN fails too
    {
        std::ostringstream range;
        range << "expected a value from " << +lo << " to " << +hi << ", found " << value.dump();
        error = range.str();
        return false;
    }
    out = read;
    return true;
}

/// Fills out from obj[key] when the key is present and its value has a compatible type, and returns true.
/// An absent key (or null) keeps the default without a word; a value of the wrong type keeps the default
/// and logs a content error naming the key.
template <class T> bool ReadField(const Json& obj, const char* key, T& out)
{
    if (!obj.is_object())
    {
        LogFieldError(key, std::string("the enclosing value is ") + JsonTypeName(obj) + ", not an object");
        return false;
    }
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    std::string error;
    if (ReadValue(*it, out, error)) return true;
    LogFieldError(key, error);
    return false;
}

/// ReadField naming the file and object path in its content error.
template <class T> bool ReadField(const Json& obj, const char* key, T& out, const JsonPlace& place)
{
    if (!obj.is_object())
    {
        LogFieldError(place, key,
                      std::string("the enclosing value is ") + JsonTypeName(obj) + ", not an object");
        return false;
    }
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    std::string error;
    if (ReadValue(*it, out, error)) return true;
    LogFieldError(place, key, error);
    return false;
}

/// ReadField for a number that must lie in [lo, hi].
template <class T>
requires std::is_arithmetic_v<T>
bool ReadField(const Json& obj, const char* key, T& out, T lo, T hi, const JsonPlace& place)
{
    if (!obj.is_object()) return ReadField(obj, key, out, place);
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    std::string error;
    if (ReadValueInRange(*it, lo, hi, out, error)) return true;
    LogFieldError(place, key, error);
    return false;
}

/// ReadField for a field without which the enclosing object means nothing: an absent key is an error too.
/// On any error the message says what the caller does instead (outcome), and false is returned.
template <class T>
bool RequireField(const Json& obj, const char* key, T& out, const JsonPlace& place, std::string_view outcome)
{
    std::string error;
    auto it = obj.is_object() ? obj.find(key) : obj.end();
    if (!obj.is_object())
        error = std::string("the enclosing value is ") + JsonTypeName(obj) + ", not an object";
    else if (it == obj.end() || it->is_null())
        error = "missing";
    else if (ReadValue(*it, out, error))
        return true;
    LogFieldError(place, key, error, outcome);
    return false;
}

/// RequireField for a number that must lie in [lo, hi].
template <class T>
requires std::is_arithmetic_v<T>
bool RequireField(const Json& obj, const char* key, T& out, T lo, T hi, const JsonPlace& place,
                  std::string_view outcome)
{
    std::string error;
    auto it = obj.is_object() ? obj.find(key) : obj.end();
    if (!obj.is_object())
        error = std::string("the enclosing value is ") + JsonTypeName(obj) + ", not an object";
    else if (it == obj.end() || it->is_null())
        error = "missing";
    else if (ReadValueInRange(*it, lo, hi, out, error))
        return true;
    LogFieldError(place, key, error, outcome);
    return false;
}
} // namespace engine
