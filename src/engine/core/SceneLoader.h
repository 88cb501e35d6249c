#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
class Transform;

/// Builds objects from scene and template descriptions (JSON):
///   {"name": "Lid", "tag": "...", "layer": 0, "active": true, "position": [x, y, z],
///    "rotation": [ex, ey, ez], "scale": [x, y, z], "components": [{"type": "Name", ...fields}],
///    "children": [...], "template": "ModelPrefab/Model5"}
/// A scene file is {"objects": [...]}; a template file is {"root": {...}} (or the object itself).
/// References {"ref": "A/B"} name objects from the scene's roots; inside a template from its root
/// ("" or "." is the root itself) and with a leading '/' from the active scene's roots.
class SceneLoader
{
public:
    static bool SceneFileExists(std::string_view sceneName);
    static bool LoadSceneInto(std::string_view sceneName, Scene& scene);
    /// Reads and parses a scene file; null (with the fault logged) when it is missing, malformed or has
    /// no "objects" array, so that a caller can keep its current scene.
    static std::shared_ptr<const nlohmann::json> ReadScene(std::string_view sceneName);
    static bool BuildScene(const std::shared_ptr<const nlohmann::json>& doc, Scene& scene,
                           std::string_view source);
    /// Builds one object tree (a template instance) under parent; Awake/OnEnable follow at once.
    static GameObject* Instantiate(const std::shared_ptr<const nlohmann::json>& desc, Transform* parent,
                                   std::string_view source);

    void QueueRef(GameObject* self, std::string path, std::function<void(GameObject*)> assign);
    const std::string& source() const { return source_; }

private:
    SceneLoader(Scene& scene, std::string source, bool isTemplate);
    GameObject* BuildObject(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& desc,
                            Transform* parent, int depth);
    void ApplyOverrides(GameObject* go, const nlohmann::json& desc);
    void ResolveRefs();
    GameObject* ResolvePath(const std::string& path) const;

    struct PendingRef
    {
        GameObject* self;
        std::string path;
        std::function<void(GameObject*)> assign;
    };
    Scene& scene_;
    std::string source_;
    bool isTemplate_;
    GameObject* templateRoot_ = nullptr;
    std::vector<PendingRef> refs_;
};
} // namespace engine
