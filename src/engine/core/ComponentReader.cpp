/*
 * Reads typed component fields from a JSON object, converting plain values at once and queueing
 * object references with the scene loader. A Read returns true only if it stored a value: an
 * absent field is passed over silently so the default stays, while a wrong type is logged and also
 * leaves the output alone. References arrive later through callbacks, because the objects they
 * name may not exist yet.
 */
#include "engine/core/ComponentReader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine
{
using nlohmann::json;

// Only logs; callers return false themselves through the comma operator. The message names the
// component type and the object path, with "?" for what is not known.
void ComponentReader::WrongType(const char* key, const char* expected) const
{
    std::string type = fields_.value("type", std::string("?"));
    Log::Error("Field " + std::string(key) + " of " + type + " on " +
               (self_ ? self_->Path() : std::string("?")) + " should be " + expected);
}

// Shared start of the Read overloads. It returns from the calling function when the field is
// absent and otherwise leaves it in scope as the iterator it.
#define SWEET_FIND_FIELD                                                                                     \
    if (!fields_.is_object()) return false;                                                                  \
    auto it = fields_.find(key);                                                                             \
    if (it == fields_.end()) return false;

bool ComponentReader::Read(const char* key, int& out)
{
    SWEET_FIND_FIELD
    if (!it->is_number()) return WrongType(key, "a number"), false;
    // A fractional number is read as a double and cut towards zero, so 2.7 gives 2 and -2.7 gives
    // -2.
    out = it->is_number_integer() ? it->get<int>() : static_cast<int>(it->get<double>());
    return true;
}

bool ComponentReader::Read(const char* key, float& out)
{
    SWEET_FIND_FIELD
    if (!it->is_number()) return WrongType(key, "a number"), false;
    out = it->get<float>();
    return true;
}

bool ComponentReader::Read(const char* key, bool& out)
{
    // Numbers are accepted as well: 0 is false and anything else is true.
    SWEET_FIND_FIELD
    if (it->is_boolean())
        out = it->get<bool>();
    else if (it->is_number())
        out = it->get<double>() != 0.0;
    else
        return WrongType(key, "true or false"), false;
    return true;
}

bool ComponentReader::Read(const char* key, std::string& out)
{
    SWEET_FIND_FIELD
    if (!it->is_string()) return WrongType(key, "a text"), false;
    out = it->get<std::string>();
    return true;
}

namespace
{
// Accepts an array of minCount to maxCount numbers and writes only as many as it holds, so callers
// preset the optional ones. It may fail after writing some, which is why callers pass a local
// array and not their real output.
bool ToFloats(const json& j, float* out, size_t minCount, size_t maxCount)
{
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i)
    {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ToColor(const json& j, Color& out)
{
    if (j.is_string()) return Color::TryParseHtml(j.get<std::string>().c_str(), out);
    // The preset alpha of 1 stays when only three channels are given.
    float c[4] = {0, 0, 0, 1};
    if (!ToFloats(j, c, 3, 4)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}
} // namespace

bool ComponentReader::Read(const char* key, Vector2& out)
{
    SWEET_FIND_FIELD
    float v[2];
    if (!ToFloats(*it, v, 2, 2)) return WrongType(key, "[x, y]"), false;
    out = {v[0], v[1]};
    return true;
}

bool ComponentReader::Read(const char* key, Vector3& out)
{
    // The third number is optional: [3, 4] is read as (3, 4, 0).
    SWEET_FIND_FIELD
    float v[3] = {0, 0, 0};
    if (!ToFloats(*it, v, 2, 3)) return WrongType(key, "[x, y, z]"), false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ComponentReader::Read(const char* key, Color& out)
{
    SWEET_FIND_FIELD
    Color c;
    // Parsed into a local first, so a malformed colour leaves out unchanged.
    if (!ToColor(*it, c)) return WrongType(key, "[r, g, b(, a)] or \"#RRGGBB\""), false;
    out = c;
    return true;
}

// Converts all elements or none: the list is built in tmp and replaces out only at the end, so one
// bad element leaves the earlier contents intact. An empty array is valid and empties out.
template <class T, class F> static bool ReadList(const json& j, std::vector<T>& out, F convert)
{
    if (!j.is_array()) return false;
    std::vector<T> tmp;
    for (const json& e : j)
    {
        T v{};
        if (!convert(e, v)) return false;
        tmp.push_back(v);
    }
    out = std::move(tmp);
    return true;
}

bool ComponentReader::Read(const char* key, std::vector<int>& out)
{
    // Each element is checked for being a number, so a text among them rejects the whole list.
    SWEET_FIND_FIELD
    if (!ReadList(*it, out,
                  [](const nlohmann::json& e, int& v)
                  { return e.is_number() ? (v = e.get<int>(), true) : false; }))
        return WrongType(key, "a list of numbers"), false;
    return true;
}

bool ComponentReader::Read(const char* key, std::vector<float>& out)
{
    SWEET_FIND_FIELD
    if (!ReadList(*it, out,
                  [](const nlohmann::json& e, float& v)
                  { return e.is_number() ? (v = e.get<float>(), true) : false; }))
        return WrongType(key, "a list of numbers"), false;
    return true;
}

bool ComponentReader::Read(const char* key, std::vector<std::string>& out)
{
    SWEET_FIND_FIELD
    if (!ReadList(*it, out,
                  [](const nlohmann::json& e, std::string& v)
                  { return e.is_string() ? (v = e.get<std::string>(), true) : false; }))
        return WrongType(key, "a list of texts"), false;
    return true;
}

bool ComponentReader::Read(const char* key, std::vector<Vector3>& out)
{
    SWEET_FIND_FIELD
    if (!ReadList(*it, out,
                  [](const nlohmann::json& e, Vector3& v)
                  {
                      float f[3] = {0, 0, 0};
                      // Like a single Vector3, an element may leave out z, which is then 0.
                      if (!ToFloats(e, f, 2, 3)) return false;
                      v = {f[0], f[1], f[2]};
                      return true;
                  }))
        return WrongType(key, "a list of [x, y, z]"), false;
    return true;
}

bool ComponentReader::Read(const char* key, std::vector<Color>& out)
{
    // Elements may mix hexadecimal texts and number arrays, as ToColor takes both.
    SWEET_FIND_FIELD
    if (!ReadList(*it, out, [](const nlohmann::json& e, Color& v) { return ToColor(e, v); }))
        return WrongType(key, "a list of colours"), false;
    return true;
}
#undef SWEET_FIND_FIELD

namespace
{
// Recognises an object whose "ref" member is a text; path is written only on success.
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

// Captures out by reference and writes it when the loader runs the callback, so the variable must
// stay at its address until then. An absent or null field never touches it.
void ComponentReader::Ref(const char* key, GameObject*& out)
{
    RefWith(key, [&out](GameObject* go) { out = go; });
}

// The same lifetime rule holds as for Ref: out must still exist when the last element is resolved.
void ComponentReader::RefList(const char* key, std::vector<GameObject*>& out)
{
    RefListWith(key, [&out](std::vector<GameObject*> gos) { out = std::move(gos); });
}

void ComponentReader::RefWith(const char* key, std::function<void(GameObject*)> assign)
{
    if (!Has(key)) return;
    const json& j = fields_[key];
    // An explicit null means no reference; it is no error, and assign is not called.
    if (j.is_null()) return;
    std::string path;
    if (!RefPath(j, path))
    {
        WrongType(key, "{\"ref\": path}");
        return;
    }
    // Only queued here; self_ goes along to tell the loader which object is asking.
    loader_.QueueRef(self_, path, std::move(assign));
}

void ComponentReader::RefListWith(const char* key, std::function<void(std::vector<GameObject*>)> assign)
{
    if (!Has(key)) return;
    const json& j = fields_[key];
    if (!j.is_array())
    {
        WrongType(key, "a list of {\"ref\": path}");
        return;
    }
    // Resolve each element, then hand the whole list over once the last one is known.
    auto list = std::make_shared<std::vector<GameObject*>>(j.size(), nullptr);
    // The counter and the list are shared by the callbacks, which can run after this function has
    // returned. For three elements it goes 3, 2, 1, 0.
    auto left = std::make_shared<size_t>(j.size());
    // Without elements there would be no callback to reach zero, so the empty list is handed over
    // at once.
    if (j.empty())
    {
        assign({});
        return;
    }
    for (size_t i = 0; i < j.size(); ++i)
    {
        std::string path;
        if (!RefPath(j[i], path))
        {
            WrongType(key, "a list of {\"ref\": path}");
            // A bad element is still queued. Skipping it would keep the counter above zero, and
            // assign would never get the other elements.
            path = "\x01missing";
        }
        loader_.QueueRef(self_, path,
                         [list, left, i, assign](GameObject* go)
                         {
                             (*list)[i] = go;
                             // Each result goes to its own index, so the list keeps the file's
                             // order in whatever order the references resolve.
                             if (--*left == 0) assign(*list);
                         });
    }
}
} // namespace engine
