#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Scene;

/// An object of a scene: a name, a tag, a layer, an active flag, a transform and its components.
/// Objects are owned by their scene; Destroy takes effect at the end of the frame.
class GameObject
{
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    /// Creates an object in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    /// Destroys the object and its children at the end of the frame (after delay seconds if given).
    static void Destroy(GameObject* object, float delay = 0.0f);
    static void Destroy(Component* component);
    /// Destroys at once (tests and tools; game code uses Destroy).
    static void DestroyImmediate(GameObject* object);
    /// The first active object with this name in the loaded scenes, or nullptr.
    static GameObject* Find(std::string_view name);
    /// The first active object whose tag matches.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// Copies an object built from a description (scene or template) with its children, under parent.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    /// Moves a root object into the persistent scene, so it survives scene loads.
    static void KeepAcrossLoads(GameObject* object);

    explicit GameObject(std::string_view name, Scene* scene);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Adds a component by its registered type name; nullptr and a logged error if unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T> T* GetComponent() const
    {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Path of names from the scene root ("Canvas/TapPanel/StartBtn").
    std::string Path() const;

    /// The description this object was built from, kept so Instantiate can rebuild it.
    std::shared_ptr<const void> source;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class SceneLoader;
    void AttachComponent(std::unique_ptr<Component> c);
    void OnParentChanged();
    int RootIndex() const;
    void SetRootIndex(int index);
    void PropagateActive(bool wasActive);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    // activeInHierarchy as of Transform::hierarchyVersion: every component is asked it several times a frame.
    mutable bool activeCached_ = false;
    mutable unsigned activeVersion_ = 0;
};
} // namespace engine

namespace engine
{
template <class T> T* Component::GetComponent() const
{
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const
{
    return gameObject_->GetComponentInParent<T>();
}
} // namespace engine
