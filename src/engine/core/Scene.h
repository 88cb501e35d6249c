#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;

/// A loaded scene: it owns its objects; roots are kept in sibling order.
class Scene
{
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Finds an object by path from the roots ("Canvas/TapPanel/StartBtn"), inactive ones included.
    GameObject* Find(std::string_view path) const;
    size_t objectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneLoader;
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};
} // namespace engine
