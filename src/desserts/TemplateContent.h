#pragma once
// Reading authored templates and scenes as the content checker sees them: the JSON of a resource path, an
// object's component of a type, the object a reference names, and whether a mesh resource exists.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace content
{
/// The root object of the template or scene at a resource path, or nothing when it is missing or unreadable.
std::optional<nlohmann::json> ReadTemplate(const std::string& path);
/// The first component of the type on an object, or nothing.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type);
/// The object a path of child names leads to from root ("McCup/SpoonPos"), or nothing.
const nlohmann::json* Child(const nlohmann::json& root, const std::string& path);
/// The object a component's reference field names ({"ref": path}, from root), or nothing when the field is
/// absent, not a reference, or names no object.
const nlohmann::json* Referenced(const nlohmann::json& root, const nlohmann::json& component,
                                 const char* field);
/// Whether the object carries a MeshFilter whose mesh is a resource.
bool HasMesh(const nlohmann::json& object);
} // namespace content
