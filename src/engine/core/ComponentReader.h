#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{
class GameObject;
class Component;
class SceneLoader;

/// Reads one component's fields from its description with the engine's JSON value reader. A field that is
/// absent keeps its default; a field of the wrong kind or out of its range keeps its default and logs one
/// content error naming the file, the object, the component and the field. Object references are written
/// {"ref": "Path/To/Object"} and are resolved after every object of the load exists.
class ComponentReader
{
public:
    ComponentReader(const nlohmann::json& fields, SceneLoader& loader, GameObject* self)
        : fields_(fields), loader_(loader), self_(self)
    {
    }

    const nlohmann::json& fields() const { return fields_; }
    bool Has(const char* key) const { return fields_.is_object() && fields_.contains(key); }
    GameObject* self() const { return self_; }

    bool Read(const char* key, int& out);
    bool Read(const char* key, float& out);
    bool Read(const char* key, bool& out);
    bool Read(const char* key, std::string& out);
    bool Read(const char* key, Vector2& out);
    bool Read(const char* key, Vector3& out);
    bool Read(const char* key, Color& out);
    bool Read(const char* key, std::vector<int>& out);
    bool Read(const char* key, std::vector<float>& out);
    bool Read(const char* key, std::vector<std::string>& out);
    bool Read(const char* key, std::vector<Vector3>& out);
    bool Read(const char* key, std::vector<Color>& out);
    /// A number that sizes a grid, a loop or an allocation: outside [lo, hi] it is refused (logged) and the
    /// field keeps its default.
    bool Read(const char* key, int& out, int lo, int hi);
    bool Read(const char* key, float& out, float lo, float hi);

    /// Logs a content error of this component's field, naming the file, the object and the component.
    void Error(const char* key, const std::string& what) const;
    /// The file or resource the description came from.
    const std::string& source() const;

    /// An object reference.
    void Ref(const char* key, GameObject*& out);
    /// A component of the referenced object (the first of type T on it).
    template <class T> void Ref(const char* key, T*& out)
    {
        RefWith(key, [&out](GameObject* go) { out = go ? ResolveComponent<T>(go) : nullptr; });
    }
    void RefList(const char* key, std::vector<GameObject*>& out);
    template <class T> void RefList(const char* key, std::vector<T*>& out)
    {
        RefListWith(key,
                    [&out](const std::vector<GameObject*>& gos)
                    {
                        out.clear();
                        for (GameObject* go : gos)
                            out.push_back(go ? ResolveComponent<T>(go) : nullptr);
                    });
    }

private:
    template <class T> static T* ResolveComponent(GameObject* go);
    void RefWith(const char* key, std::function<void(GameObject*)> assign);
    void RefListWith(const char* key, std::function<void(std::vector<GameObject*>)> assign);
    template <class T> bool ReadWith(const char* key, T& out);

    const nlohmann::json& fields_;
    SceneLoader& loader_;
    GameObject* self_;
};
} // namespace engine

#include "engine/core/GameObject.h"

template <class T> T* engine::ComponentReader::ResolveComponent(GameObject* go)
{
    // A transform is no component of the object, but every object has one.
    if constexpr (std::is_same_v<T, Transform>)
        return go->transform();
    else
        return go->GetComponent<T>();
}
