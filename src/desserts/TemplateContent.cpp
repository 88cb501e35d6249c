/*
 * Looks things up in the JSON of authored templates and answers a missing or misshapen part with
 * an empty result or false, logging nothing. ReadTemplate gives the caller its own copy of the
 * root object. The pointers that Component, Child and Referenced return lead into JSON the caller
 * passed in, so that JSON must outlive them and stay unchanged.
 */
#include "desserts/TemplateContent.h"

#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

namespace content
{
std::optional<nlohmann::json> ReadTemplate(const std::string& path)
{
    std::optional<std::filesystem::path> file = engine::Resources::Find(path, {".json"});
    if (!file) return std::nullopt;
    std::ifstream in(*file);
    // With exceptions turned off, bad text yields a discarded value, which the next test turns
    // into nothing.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("root") || !j["root"].is_object())
        return std::nullopt;
    return j["root"];
}

const nlohmann::json* Component(const nlohmann::json& object, const std::string& type)
{
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array())
        return nullptr;
    for (const auto& c : object["components"])
        if (c.is_object() && c.contains("type") && c["type"] == type) return &c;
    return nullptr;
}

const nlohmann::json* Child(const nlohmann::json& root, const std::string& path)
{
    const nlohmann::json* at = &root;
    std::stringstream in(path);
    std::string name;
    // "McCup/SpoonPos" takes two passes, and an empty path takes none and returns root. The first
    // child of a matching name wins with no going back: if two children are named A and only the
    // second holds B, "A/B" finds nothing.
    while (std::getline(in, name, '/'))
    {
        const nlohmann::json* next = nullptr;
        if (at->contains("children") && (*at)["children"].is_array())
            for (const auto& c : (*at)["children"])
                if (c.is_object() && c.contains("name") && c["name"] == name)
                {
                    next = &c;
                    break;
                }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

const nlohmann::json* Referenced(const nlohmann::json& root, const nlohmann::json& component,
                                 const char* field)
{
    if (!component.contains(field) || !component[field].is_object()) return nullptr;
    const nlohmann::json& ref = component[field];
    if (!ref.contains("ref") || !ref["ref"].is_string()) return nullptr;
    return Child(root, ref["ref"].get<std::string>());
}

bool HasMesh(const nlohmann::json& object)
{
    const nlohmann::json* filter = Component(object, "MeshFilter");
    if (!filter || !filter->contains("mesh") || !(*filter)["mesh"].is_string()) return false;
    return engine::Resources::Find((*filter)["mesh"].get<std::string>(), {".obj", ".json"}).has_value();
}
} // namespace content
