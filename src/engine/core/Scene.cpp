/*
 * Owns a scene's objects through objects_, while roots_ lists top-level ones without owning them.
 * Adopt and Release move an object in and out, and Find starts its path search at the roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine
{
Scene::~Scene()
{
    // Children first is not required: each object detaches from its parent as it goes.
    roots_.clear();
    while (!objects_.empty())
        objects_.pop_back();
}

GameObject* Scene::Find(std::string_view path) const
{
    size_t slash = path.find('/');
    // Without a slash the length is npos, so head is the whole path.
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_)
    {
        if (r->name != head) continue;
        if (slash == std::string_view::npos) return r;
        // A failed lookup moves on to the next root, so roots sharing a name are tried in list
        // order.
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object)
{
    GameObject* raw = object.get();
    raw->scene_ = this;
    objects_.push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object)
{
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == object; });
    if (it == objects_.end()) return nullptr;
    // Ownership moves out first, so the erase drops an empty pointer and not the object. Its
    // scene_ still names this scene until another adopts it.
    std::unique_ptr<GameObject> out = std::move(*it);
    objects_.erase(it);
    RemoveRoot(object);
    return out;
}

void Scene::AddRoot(GameObject* object)
{
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object)
{
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}
} // namespace engine
