/*
 * Creates, finds, activates, moves and equips objects that are owned by a Scene. Create and
 * KeepAcrossLoads hand ownership over through the scene's Adopt, while the Destroy calls pass a
 * bare pointer to the running engine and do nothing without one. Whether an object is active
 * depends on its own flag and its ancestors; the answer is cached against the shared counter
 * Transform::hierarchyVersion, so that counter has to rise before a changed state is read.
 * SetActive relies on this to compare the state before and after, then runs component hooks
 * through the affected subtree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine
{
GameObject::GameObject(std::string_view n, Scene* s) : name(n), transform_(this), scene_(s) {}

GameObject::~GameObject()
{
    // Children are owned by the scene too; they are unlinked here so no dangling parent remains.
    for (Transform* c : std::vector<Transform*>(transform_.children()))
        c->parent_ = nullptr;
    transform_.children_.clear();
    // Orphaned children no longer depend on this object's flag, so the cached active states must
    // go stale.
    ++Transform::hierarchyVersion;
    components_.clear();
}

GameObject* GameObject::Create(std::string_view n, Transform* parent)
{
    Engine* e = Engine::instance;
    if (!e) return nullptr;
    // A parent's scene wins over the active one, so the new child has the same owner as its
    // parent. The persistent scene is the fallback while no scene is active.
    Scene* scene = parent ? parent->gameObject()->scene() : e->activeScene();
    if (!scene) scene = e->persistentScene();
    GameObject* go = scene->Adopt(std::make_unique<GameObject>(n, scene));
    if (parent)
        go->transform_.SetParent(parent, false);
    else
        scene->AddRoot(go);
    return go;
}

void GameObject::Destroy(GameObject* object, float delay)
{
    if (object && Engine::instance) Engine::instance->QueueDestroy(object, delay);
}

void GameObject::Destroy(Component* component)
{
    if (component && Engine::instance) Engine::instance->QueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* object)
{
    if (object && Engine::instance) Engine::instance->DestroyNow(object);
}

namespace
{
// Walks depth first with an explicit stack, parents before children. Roots and children are pushed
// in reverse so that they pop in list order, which makes the first match the topmost one in the
// hierarchy.
GameObject* FindIn(Scene* scene, std::string_view n, bool byTag)
{
    if (!scene) return nullptr;
    std::vector<Transform*> stack;
    for (auto it = scene->roots().rbegin(); it != scene->roots().rend(); ++it)
        stack.push_back((*it)->transform());
    while (!stack.empty())
    {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        // Skipping here also drops the whole subtree, since its children are never pushed. Testing
        // activeSelf is therefore enough: each ancestor has already passed.
        if (!go->activeSelf() || go->isDestroyed()) continue;
        if (byTag ? go->tag == n : go->name == n) return go;
        const auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}
} // namespace

GameObject* GameObject::Find(std::string_view n)
{
    Engine* e = Engine::instance;
    if (!e) return nullptr;
    if (n.find('/') != std::string_view::npos)
    {
        // A match that is inactive does not end the search; the persistent scene is still tried
        // for the same path.
        for (Scene* s : {e->activeScene(), e->persistentScene()})
            if (s)
                if (GameObject* go = s->Find(n); go && go->activeInHierarchy()) return go;
        return nullptr;
    }
    if (GameObject* go = FindIn(e->activeScene(), n, false)) return go;
    return FindIn(e->persistentScene(), n, false);
}

GameObject* GameObject::FindWithTag(std::string_view t)
{
    Engine* e = Engine::instance;
    if (!e) return nullptr;
    if (GameObject* go = FindIn(e->activeScene(), t, true)) return go;
    return FindIn(e->persistentScene(), t, true);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t)
{
    std::vector<GameObject*> out;
    Engine* e = Engine::instance;
    if (!e) return out;
    for (Scene* s : {e->activeScene(), e->persistentScene()})
    {
        if (!s) continue;
        std::vector<Transform*> stack;
        for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it)
            stack.push_back((*it)->transform());
        while (!stack.empty())
        {
            Transform* tr = stack.back();
            stack.pop_back();
            GameObject* go = tr->gameObject();
            if (!go->activeSelf() || go->isDestroyed()) continue;
            // A match does not stop the descent, so tagged objects nested under other tagged
            // objects are collected too.
            if (go->tag == t) out.push_back(go);
            const auto& ch = tr->children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.push_back(*it);
        }
    }
    return out;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays)
{
    if (!original) return nullptr;
    return Prefab::Clone(original, parent, worldPositionStays);
}

void GameObject::KeepAcrossLoads(GameObject* object)
{
    Engine* e = Engine::instance;
    if (!object || !e || object->scene_ == e->persistentScene()) return;
    // Detaching comes first, while the object still belongs to its old scene, so that no parent
    // link crosses from one scene to the other.
    object->transform_.SetParent(nullptr, true);
    Scene* from = object->scene_;
    Scene* to = e->persistentScene();
    // The list grows while it is read, giving a breadth-first list of the object and its
    // descendants. It is complete before any ownership moves.
    std::vector<GameObject*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children())
            subtree.push_back(c->gameObject());
    for (GameObject* go : subtree)
    {
        auto owned = from->Release(go);
        if (owned) to->Adopt(std::move(owned));
    }
    // Only the top object becomes a root; its descendants are still reached through their parent
    // links.
    to->AddRoot(object);
}

// On a stale cache this recurses up the parents and refreshes each one it asks, so siblings asked
// later stop at their parent. An object whose own flag is off answers false without asking its
// parent.
bool GameObject::activeInHierarchy() const
{
    if (activeVersion_ == Transform::hierarchyVersion) return activeCached_;
    bool active = activeSelf_;
    if (active)
        if (const Transform* p = transform_.parent()) active = p->gameObject()->activeInHierarchy();
    activeCached_ = active;
    activeVersion_ = Transform::hierarchyVersion;
    return active;
}

void GameObject::SetActive(bool value)
{
    if (activeSelf_ == value) return;
    // Must be read before the flag changes, as PropagateActive needs the old effective state.
    // Under an inactive parent both states are false, so no hooks run.
    bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    ++Transform::hierarchyVersion;
    PropagateActive(wasActive);
}

void GameObject::PropagateActive(bool wasActive)
{
    bool isActive = activeInHierarchy();
    if (wasActive == isActive) return;
    Engine* e = Engine::instance;
    if (e && e->isLoading()) return;
    // Walk the subtree; children that are inactive themselves do not change.
    std::vector<GameObject*> subtree{this};
    // Indexing is needed because push_back may reallocate the vector being walked.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children())
            if (c->gameObject()->activeSelf_) subtree.push_back(c->gameObject());
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i)
        {
            Component* c = go->components_[i].get();
            if (c->destroyed_) continue;
            if (isActive)
            {
                if (e) e->DeliverAwakeAndEnable(c);
            }
            else
            {
                // The flag pairs each OnDisable with an earlier enable. It is cleared before the
                // hook, so a nested deactivation from inside OnDisable does not call it again.
                if (c->enabledCalled_)
                {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                if (e) e->scheduler.StopAll(c);
            }
        }
}

void GameObject::OnParentChanged()
{
    if (!scene_) return;
    if (transform_.parent())
        scene_->RemoveRoot(this);
    else
        scene_->AddRoot(this);
}

// An object that is not a root gets the size of the list, one past the last index.
int GameObject::RootIndex() const
{
    if (!scene_) return 0;
    auto& r = scene_->roots_;
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void GameObject::SetRootIndex(int index)
{
    if (!scene_) return;
    auto& r = scene_->roots_;
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // The limit is taken after removal, so index means the final position. With roots A, B, C,
    // moving A to 5 leaves B, C, clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(r.size()));
    r.insert(r.begin() + index, this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c)
{
    Component* raw = c.get();
    // The back pointer and ownership are set before the engine is told, so code it runs can
    // already reach the object and find this component.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (Engine::instance) Engine::instance->OnComponentAttached(raw);
}

Component* GameObject::AddComponent(std::string_view typeName)
{
    std::unique_ptr<Component> c = ComponentRegistry::Create(typeName);
    if (!c)
    {
        Log::Error("Unknown component type: " + std::string(typeName));
        return nullptr;
    }
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

std::string GameObject::Path() const
{
    std::string p = name;
    // Builds from the leaf upwards: "StartBtn" becomes "/StartBtn", then "TapPanel/StartBtn",
    // until no parent is left.
    for (const Transform* t = transform_.parent(); t; t = t->parent())
    {
        p.insert(0, 1, '/');
        p.insert(0, t->gameObject()->name);
    }
    return p;
}
} // namespace engine
