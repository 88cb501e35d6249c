/*
 * Turns the JSON description of one component into typed field values and queued object
 * references. Plain values are read at once: an absent or null key returns false silently, while a
 * bad value is logged through Error and also returns false. References cannot be read at once,
 * because their target may not exist yet, so they go to the scene loader as callbacks that assign
 * the result later. Integers, booleans and integer lists have their own lenient paths; the other
 * kinds share ReadWith.
 */
#include "engine/core/ComponentReader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/json/Json.h"

#include <cmath>
#include <limits>

namespace engine
{
using nlohmann::json;

const std::string& ComponentReader::source() const
{
    return loader_.source();
}

void ComponentReader::Error(const char* key, const std::string& what) const
{
    // Never throws, whatever the description holds: "type" of another kind reads as unknown.
    std::string type = "?";
    if (fields_.is_object())
        if (auto it = fields_.find("type"); it != fields_.end() && it->is_string())
            type = it->get<std::string>();
    // A reader without an object still gets a usable message, with "?" in place of the path.
    std::string object = (self_ ? self_->Path() : std::string("?")) + " (" + type + ")";
    LogFieldError(JsonPlace{loader_.source(), object}, key, what);
}

// The shared path for kinds that need no leniency. The bool result tells the caller whether the
// description supplied a usable value, not whether an error was logged.
template <class T> bool ComponentReader::ReadWith(const char* key, T& out)
{
    if (!fields_.is_object()) return false;
    auto it = fields_.find(key);
    if (it == fields_.end() || it->is_null()) return false;
    std::string error;
    if (ReadValue(*it, out, error)) return true;
    Error(key, error);
    return false;
}

namespace
{
/// Component fields have always taken 2.7 for an int as 2; the value must still fit.
bool ReadLenientInt(const json& j, int& out, std::string& error)
{
    if (j.is_number_float())
    {
        double d = j.get<double>();
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined behaviour. 2147483647.5 is refused here, while -2.7 passes and is cut
        // towards zero to -2.
        if (!(std::isfinite(d) && d >= std::numeric_limits<int>::min() &&
              d <= std::numeric_limits<int>::max()))
        {
            error = "integer " + j.dump() + " is out of range";
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    return ReadValue(j, out, error);
}
} // namespace

bool ComponentReader::Read(const char* key, int& out)
{
    // The key must be known to exist first: operator[] on a const json object has no defined
    // result for a missing key.
    if (!Has(key) || fields_[key].is_null()) return false;
    std::string error;
    if (ReadLenientInt(fields_[key], out, error)) return true;
    Error(key, error);
    return false;
}

bool ComponentReader::Read(const char* key, int& out, int lo, int hi)
{
    // Read into a copy, so that a number outside the limits never reaches the field.
    int v = out;
    if (!Read(key, v)) return false;
    // Both limits are allowed, and the check sees the truncated value: with limits 1 to 4, 4.9
    // reads as 4 and is accepted, while 5 is logged and refused.
    if (v < lo || v > hi)
    {
        Error(key, "expected a value from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " +
                       std::to_string(v));
        return false;
    }
    out = v;
    return true;
}

bool ComponentReader::Read(const char* key, float& out)
{
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, float& out, float lo, float hi)
{
    if (!Has(key) || fields_[key].is_null()) return false;
    std::string error;
    if (ReadValueInRange(fields_[key], lo, hi, out, error)) return true;
    Error(key, error);
    return false;
}

bool ComponentReader::Read(const char* key, bool& out)
{
    if (!Has(key) || fields_[key].is_null()) return false;
    const json& j = fields_[key];
    // 0 and 1 are taken for false and true.
    if (j.is_number())
    {
        // Any other nonzero number, such as 2 or 0.5, also counts as true.
        out = j.get<double>() != 0.0;
        return true;
    }
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, std::string& out)
{
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, Vector2& out)
{
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, Vector3& out)
{
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, Color& out)
{
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, std::vector<int>& out)
{
    if (!Has(key) || fields_[key].is_null()) return false;
    const json& j = fields_[key];
    std::string error;
    if (!j.is_array())
    {
        Error(key, std::string("expected an array, found ") + JsonTypeName(j));
        return false;
    }
    // Collected aside, so one bad element leaves the caller's list as it was instead of half
    // filled. An empty array is valid and replaces the list with an empty one.
    std::vector<int> items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i)
    {
        int v = 0;
        if (!ReadLenientInt(j[i], v, error))
        {
            Error(key, "element " + std::to_string(i) + ": " + error);
            return false;
        }
        items.push_back(v);
    }
    out = std::move(items);
    return true;
}

bool ComponentReader::Read(const char* key, std::vector<float>& out)
{
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, std::vector<std::string>& out)
{
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, std::vector<Vector3>& out)
{
    return ReadWith(key, out);
}

bool ComponentReader::Read(const char* key, std::vector<Color>& out)
{
    return ReadWith(key, out);
}

namespace
{
// Accepts only an object whose "ref" is a string; further members are ignored, and path is
// untouched on failure.
bool RefPath(const json& j, std::string& path)
{
    if (j.is_object() && j.contains("ref") && j["ref"].is_string())
    {
        path = j["ref"].get<std::string>();
        return true;
    }
    return false;
}
} // namespace

void ComponentReader::Ref(const char* key, GameObject*& out)
{
    // The callback keeps a reference to out and runs after this call returns, so out must be a
    // field that stays at its address until the load resolves references, not a local.
    RefWith(key, [&out](GameObject* go) { out = go; });
}

void ComponentReader::RefList(const char* key, std::vector<GameObject*>& out)
{
    RefListWith(key, [&out](std::vector<GameObject*> gos) { out = std::move(gos); });
}

void ComponentReader::RefWith(const char* key, std::function<void(GameObject*)> assign)
{
    if (!Has(key)) return;
    const json& j = fields_[key];
    // An explicit null means no reference: the field keeps its value and nothing is logged.
    if (j.is_null()) return;
    std::string path;
    if (!RefPath(j, path))
    {
        Error(key, "expected {\"ref\": path}");
        return;
    }
    loader_.QueueRef(self_, path, std::move(assign));
}

void ComponentReader::RefListWith(const char* key, std::function<void(std::vector<GameObject*>)> assign)
{
    if (!Has(key)) return;
    const json& j = fields_[key];
    if (!j.is_array())
    {
        Error(key, "expected a list of {\"ref\": path}");
        return;
    }
    // Resolve each element, then hand the whole list over once the last one is known.
    auto list = std::make_shared<std::vector<GameObject*>>(j.size(), nullptr);
    // Shared ownership keeps the list and the counter alive after this function returns, until the
    // last callback is gone. Each callback fills its own index, so the order of resolution does
    // not matter; with three elements the counter goes 3, 2, 1, 0 and the last step assigns.
    auto left = std::make_shared<size_t>(j.size());
    if (j.empty())
    {
        // With no elements no callback would ever run, so the empty list is assigned here.
        assign({});
        return;
    }
    for (size_t i = 0; i < j.size(); ++i)
    {
        std::string path;
        if (!RefPath(j[i], path))
        {
            Error(key, "expected a list of {\"ref\": path}");
            // A malformed element is still queued. Skipping it would leave the counter above zero
            // and the other elements would never be assigned.
            path = "\x01missing";
        }
        loader_.QueueRef(self_, path,
                         [list, left, i, assign](GameObject* go)
                         {
                             (*list)[i] = go;
                             if (--*left == 0) assign(*list);
                         });
    }
}
} // namespace engine
