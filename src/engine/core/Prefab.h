#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine
{
class GameObject;
class Transform;

/// A template resource: an object tree described in JSON, instantiated by resource path.
struct TemplateAsset
{
    std::shared_ptr<const nlohmann::json> root;
};

class Prefab
{
public:
    /// Instantiates the template at path under parent; nullptr (and a logged error) when it is missing.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    static bool Exists(std::string_view path);
    /// Copies an object that was built from a description, keeping the original's placement and name.
    static GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays);
};
} // namespace engine
