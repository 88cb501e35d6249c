/*
 * Turns JSON text into values and values into typed results, reporting failure through return
 * values and messages instead of exceptions. Text enters through ParseJson, directly or by way of
 * LoadJsonResource, and the ReadValue overloads then convert one value at a time. Those overloads
 * write out only on success; on failure they leave a phrase in error and log nothing, so the
 * caller decides whether to pass it to LogFieldError. Vectors and colour arrays share ReadFloats,
 * which applies the same rule to whole arrays.
 */
#include "engine/json/Json.h"

#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine
{
namespace
{
/// Accepts every token and keeps the first fault, so a failed parse can be explained without exceptions.
class FaultFinder final : public nlohmann::json_sax<Json>
{
public:
    bool isFaulty = false;
    size_t position = 0;
    std::string message;

    // Returning true keeps the parser going; the values themselves are dropped, since only the
    // position and text of a fault are wanted.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(size_t pos, const std::string&, const Json::exception& ex) override
    {
        isFaulty = true;
        position = pos;
        message = ex.what();
        // Returning false ends the parse here, so a later fault cannot overwrite the first.
        return false;
    }
};

/// The library's text minus its "[json.exception...] parse error at line x, column y: " lead.
std::string Reason(const std::string& what)
{
    size_t at = what.find("] ");
    std::string rest = at == std::string::npos ? what : what.substr(at + 2);
    size_t colon = rest.find(": ");
    if (rest.rfind("parse error", 0) == 0 && colon != std::string::npos) rest = rest.substr(colon + 2);
    return rest;
}
} // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view sourceName)
{
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    Json result = Json::parse(begin, end, nullptr, /*allow_exceptions=*/false);
    // Discarded is not the same as null: the text "null" is valid JSON and returns a null value.
    if (!result.is_discarded()) return result;

    // Parse again just to learn where and why it failed.
    FaultFinder finder;
    Json::sax_parse(begin, end, &finder);
    // The reported position can lie past the end of the text, so it is clamped before being used
    // as an index.
    size_t byte = std::min(finder.position, text.size());
    // The position counts characters read, so the faulty one is the last of them; a text cut short is
    // faulty just past its end.
    bool isCutShort = finder.message.find("unexpected end of input") != std::string::npos;
    size_t faultIndex = isCutShort ? text.size() : (byte > 0 ? byte - 1 : 0);
    std::string_view before = text.substr(0, std::min(faultIndex, text.size()));
    size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    size_t lineStart = before.rfind('\n');
    size_t column = lineStart == std::string_view::npos ? faultIndex + 1 : faultIndex - lineStart;
    Log::Error("JSON error in " + std::string(sourceName) + " at line " + std::to_string(line) + ", column " +
               std::to_string(column) + " (byte " + std::to_string(byte) +
               "): " + (finder.isFaulty ? Reason(finder.message) : std::string("malformed text")));
    return std::nullopt;
}

std::optional<Json> LoadJsonResource(std::string_view path, bool logMissing)
{
    std::shared_ptr<TextAsset> asset =
        logMissing ? Resources::Load<TextAsset>(path) : Resources::TryLoad<TextAsset>(path);
    // Missing and malformed resources both give nullopt; only the log tells them apart.
    if (!asset) return std::nullopt;
    return ParseJson(asset->text, asset->path);
}

const char* JsonTypeName(const Json& value)
{
    // The names carry their article so that they fit straight after "found " in the error
    // messages.
    switch (value.type())
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::binary:
        return "binary data";
    case Json::value_t::discarded:
        return "nothing";
    }
    return "nothing";
}

void LogFieldError(const char* key, const std::string& error)
{
    // A std::string must not be built from a null pointer, so a null key is shown as an empty
    // name.
    Log::Error("Content error in field \"" + std::string(key ? key : "") + "\": " + error);
}

void LogFieldError(const JsonPlace& place, std::string_view key, const std::string& error,
                   std::string_view outcome)
{
    std::string text = "Content error";
    // Empty parts vanish along with their joining word. A full message reads: Content error in
    // a.json at levelDatas[3], field "size": expected a number, found a string; the default is
    // used.
    if (!place.source.empty()) text += " in " + std::string(place.source);
    if (!place.object.empty()) text += " at " + std::string(place.object);
    text += ", field \"" + std::string(key) + "\": " + error + "; " + std::string(outcome);
    Log::Error(text);
}

bool ReadValue(const Json& value, bool& out, std::string& error)
{
    // Strict on purpose of type: 0, 1 and "true" are all refused.
    if (!value.is_boolean())
    {
        error = std::string("expected true or false, found ") + JsonTypeName(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadValue(const Json& value, std::string& out, std::string& error)
{
    if (!value.is_string())
    {
        error = std::string("expected a string, found ") + JsonTypeName(value);
        return false;
    }
    // get_ref throws on a type mismatch, so the check above must come first.
    out = value.get_ref<const std::string&>();
    return true;
}

bool ReadValue(const Json& value, double& out, std::string& error)
{
    // Integers pass too; those beyond 2^53 may be rounded to the nearest double.
    if (!value.is_number())
    {
        error = std::string("expected a number, found ") + JsonTypeName(value);
        return false;
    }
    out = value.get<double>();
    return true;
}

bool ReadValue(const Json& value, float& out, std::string& error)
{
    double d = 0;
    if (!ReadValue(value, d, error)) return false;
    // Casting a finite double beyond the float range is undefined, so 1e39 is refused here.
    // Infinities and NaN convert properly and pass through, while tiny values such as 1e-50 become
    // 0.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        error = "number " + value.dump() + " is out of the float range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

namespace
{
/// Reads an array of between minCount and maxCount numbers into values.
bool ReadFloats(const Json& value, size_t minCount, size_t maxCount, float* values, std::string& error)
{
    auto wanted = [&]
    {
        return minCount == maxCount ? "an array of " + std::to_string(minCount) + " numbers"
                                    : "an array of " + std::to_string(minCount) + " to " +
                                          std::to_string(maxCount) + " numbers";
    };
    // The array test comes first because size() also answers for other types: an object gives its
    // member count, a string gives 1.
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount)
    {
        error = "expected " + wanted() + ", found " +
                (value.is_array() ? std::to_string(value.size()) + " elements"
                                  : std::string(JsonTypeName(value)));
        return false;
    }
    // Holds the elements until all have converted, so a bad one leaves values untouched. Its
    // length is the upper limit for maxCount.
    float read[4] = {};
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (!ReadValue(value[i], read[i], error))
        {
            error.insert(0, "element " + std::to_string(i) + ": ");
            return false;
        }
    }
    // Copies only the elements present, so the caller's presets survive in the remaining slots.
    std::copy(read, read + value.size(), values);
    return true;
}
} // namespace

bool ReadValue(const Json& value, Vector2& out, std::string& error)
{
    float v[2] = {out.x, out.y};
    if (!ReadFloats(value, 2, 2, v, error)) return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadValue(const Json& value, Vector3& out, std::string& error)
{
    // For [1, 2] the result is (1, 2, 0): a missing z becomes 0, not the z that out held before.
    float v[3] = {0, 0, 0};
    if (!ReadFloats(value, 2, 3, v, error)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadValue(const Json& value, Color& out, std::string& error)
{
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        Color parsed;
        if (!Color::TryParseHtml(text.c_str(), parsed))
        {
            error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"";
            return false;
        }
        out = parsed;
        return true;
    }
    // Alpha starts at 1, so a three-element array gives an opaque colour.
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(value, 3, 4, c, error))
    {
        // ReadFloats knows only about arrays, so its message is replaced by one that also names
        // the text form. Errors about the length or an element are kept.
        if (!value.is_array())
            error = std::string("expected a colour array or \"#RRGGBB\", found ") + JsonTypeName(value);
        return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ReadValue(const Json& value, Json& out, std::string&)
{
    // A deep copy that accepts null as well, so it cannot fail and error stays untouched.
    out = value;
    return true;
}
} // namespace engine
