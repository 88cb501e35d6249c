/*
 * Runs the game frame by frame and owns the life and death of scenes, objects and components. Step
 * sets the clocks, then drives systems, components and the scheduler in a fixed order, and leaves
 * destruction and scene changes to the end of the frame. Attached components enter per-frame
 * lists, which RunComponents walks and thins out as it learns which types lack a hook. Destruction
 * is queued by QueueDestroy and carried out by FlushDestroyed, or done at once by DestroyNow; both
 * end in DeleteObjectTree.
 */
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

namespace engine
{
Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("KeepAcrossLoads"))
{
    instance = this;
    Time::Reset();
}

Engine::~Engine()
{
    // Objects go first (their OnDestroy may still reach systems), then the systems.
    if (active_)
        for (GameObject* r : std::vector<GameObject*>(active_->roots()))
            DestroyNow(r);
    if (persistent_)
        for (GameObject* r : std::vector<GameObject*>(persistent_->roots()))
            DestroyNow(r);
    scheduler.Clear();
    active_.reset();
    persistent_.reset();
    systems_.clear();
    // Cleared last, so hooks and systems torn down above can still reach the engine through it.
    if (instance == this) instance = nullptr;
}

std::map<std::string, Engine::SceneBuilder, std::less<>>& Engine::Builtins()
{
    // A function-local static is built on first use, so scenes can be registered during static
    // initialisation, whatever the order of the source files.
    static std::map<std::string, SceneBuilder, std::less<>> builtins;
    return builtins;
}

void Engine::RegisterBuiltinScene(const std::string& name, SceneBuilder builder)
{
    // Registering a name again replaces its earlier builder.
    Builtins()[name] = std::move(builder);
}

bool Engine::HasScene(std::string_view name)
{
    return Builtins().count(name) > 0 || SceneLoader::SceneFileExists(name);
}

void Engine::LoadScene(std::string_view name)
{
    // Only notes the name; Step loads it at the end of the frame. If several calls are made in one
    // frame, the last one wins.
    pendingScene_ = std::string(name);
}

bool Engine::LoadSceneNow(std::string_view name)
{
    if (!HasScene(name))
    {
        Log::Error("Scene not found: " + std::string(name));
        return false;
    }
    // Copied before pendingScene_ is cleared, as name may be a view into it. Clearing before the
    // teardown lets a hook that runs during the load request yet another scene, which then waits
    // for the end of a later step.
    std::string n(name);
    pendingScene_.clear();
    auto builtin = Builtins().find(n);
    std::shared_ptr<const nlohmann::json> doc;
    // A built-in scene takes precedence over a scene file of the same name.
    if (builtin == Builtins().end())
    {
        // Read before tearing down: a damaged scene file keeps the player where they are.
        doc = SceneLoader::ReadScene(n);
        if (!doc)
        {
            Log::Error("Scene " + n + " could not be loaded" +
                       (active_ ? "; staying in " + active_->name() : std::string()));
            return false;
        }
    }
    if (active_)
    {
        // Destroying a root changes the scene's list of roots, so the loop walks a copy.
        for (GameObject* r : std::vector<GameObject*>(active_->roots()))
            DestroyNow(r);
        // Objects created without a root (should not happen) go with the scene.
    }
    active_ = std::make_unique<Scene>(n);
    // Until EndLoad, attached components are only collected, so an Awake can find any object of
    // the scene regardless of creation order.
    BeginLoad();
    if (builtin != Builtins().end())
        builtin->second(*active_);
    else
        SceneLoader::BuildScene(doc, *active_, "scenes/" + n);
    EndLoad();
    FinishSceneLoad(n);
    return true;
}

void Engine::FinishSceneLoad(const std::string& name)
{
    ForEachSystem([&](EngineSystem& s) { s.OnSceneLoaded(*active_); });
    // Iterates over a copy, so a callback may add or remove callbacks.
    for (auto& cb : std::vector(sceneLoaded))
        cb(name);
}

void Engine::EndLoad()
{
    // Loads can nest; only the outermost one delivers the collected components.
    if (--loadingDepth_ > 0) return;
    // Deliver Awake/OnEnable in creation order once every object of the load exists.
    std::vector<Component*> pending;
    // Taken out first, because an Awake may start a load of its own that fills pendingAwake_
    // again.
    pending.swap(pendingAwake_);
    for (Component* c : pending)
        DeliverAwakeAndEnable(c);
}

void Engine::OnComponentAttached(Component* c)
{
    components_.push_back(c);
    // The lookup uses the dynamic type, so the component must be fully constructed here. What
    // earlier instances taught the engine spares this one its entries in the fixed and late lists.
    auto known = hooklessTypes_.find(typeid(*c));
    if (known != hooklessTypes_.end()) c->missingHooks_ |= known->second;
    // Start comes in the update pass, so every component waits there until it has started.
    updaters_.push_back(c);
    if (!(c->missingHooks_ & Component::kNoFixedUpdate)) fixedUpdaters_.push_back(c);
    if (!(c->missingHooks_ & Component::kNoLateUpdate)) lateUpdaters_.push_back(c);
    if (loadingDepth_ > 0)
        pendingAwake_.push_back(c);
    else
        DeliverAwakeAndEnable(c);
}

void Engine::DeliverAwakeAndEnable(Component* c)
{
    // An inactive object's component stays unawoken, so a later call can still deliver Awake.
    if (c->destroyed_ || !c->gameObject_ || !c->gameObject_->activeInHierarchy()) return;
    if (!c->awoken_)
    {
        // Set before the call, so that Awake runs once even if it leads back here.
        c->awoken_ = true;
        c->Awake();
    }
    // Checked again because Awake may have disabled the component or deactivated its object.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy())
    {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void Engine::QueueDestroy(GameObject* object, float delay)
{
    if (object->destroyed_) return;
    if (delay > 0.0f)
    {
        // The object is not marked yet, so it stays alive and can be found until the delay runs
        // out in Step.
        delayedDestroy_.push_back({object, delay});
        return;
    }
    // Mark the whole subtree now so lookups stop finding it; deletion waits for the end of the frame.
    std::vector<GameObject*> subtree{object};
    // Walks by index because the vector grows during the loop and its iterators would become
    // invalid.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children())
            subtree.push_back(c->gameObject());
    for (GameObject* go : subtree)
        go->destroyed_ = true;
    // Only the root is queued; the marked children are deleted with its tree.
    destroyQueue_.push_back(object);
}

void Engine::QueueDestroy(Component* component)
{
    if (component->destroyed_) return;
    componentDestroyQueue_.push_back(component);
}

template <class Predicate> void Engine::ForgetComponents(Predicate isGone)
{
    for (std::vector<Component*>* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
        list->erase(std::remove_if(list->begin(), list->end(), isGone), list->end());
}

// Spreads the discovery that a type lacks a hook to its living instances, and remembers it for
// those attached later. The base hook sets the bit that leads here, so an override must not call
// the base version: its whole type would stop receiving that hook.
void Engine::LearnHookless(const Component* c, unsigned char noHook)
{
    const std::type_index type = typeid(*c);
    unsigned char& mask = hooklessTypes_[type];
    // The pass over all components is needed once per type and hook.
    if (mask & noHook) return;
    mask |= noHook;
    for (Component* other : components_)
        if (other && typeid(*other) == type) other->missingHooks_ |= noHook;
}

// Deletes an object with all its descendants in phases: every OnDisable, then every OnDestroy,
// then the systems' notice, and only then the memory. Hooks can therefore still reach the other
// objects of the tree, since none has been freed yet.
void Engine::DeleteObjectTree(GameObject* object)
{
    std::vector<GameObject*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children())
            subtree.push_back(c->gameObject());
    for (GameObject* go : subtree)
    {
        go->destroyed_ = true;
        for (auto& c : go->components_)
        {
            if (c->enabledCalled_)
            {
                // Cleared before the call, so OnDisable is not delivered twice for one OnEnable.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* go : subtree)
        for (auto& c : go->components_)
        {
            // A component that never had Awake gets no OnDestroy either.
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
            // Routines and pending invokes must end here, or they would run on a deleted
            // component.
            scheduler.StopAll(c.get());
            scheduler.CancelAllInvokes(c.get());
        }
    for (GameObject* go : subtree)
        ForEachSystem([&](EngineSystem& s) { s.OnObjectDestroyed(go); });
    std::unordered_set<GameObject*> gone(subtree.begin(), subtree.end());
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [&](const DelayedDestroy& d) { return gone.count(d.object) > 0; }),
                          delayedDestroy_.end());
    // Hooks above may have queued parts of this tree; a leftover entry would be deleted a second
    // time. The root's own entry is left for DestroyNow to remove.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](GameObject* g) { return gone.count(g) > 0 && g != object; }),
                        destroyQueue_.end());
    componentDestroyQueue_.erase(std::remove_if(componentDestroyQueue_.begin(), componentDestroyQueue_.end(),
                                                [&](Component* c)
                                                { return gone.count(c->gameObject()) > 0; }),
                                 componentDestroyQueue_.end());
    // Forget the components before they are deleted.
    ForgetComponents([](Component* c) { return c && c->gameObject_->destroyed_; });
    object->transform_.DetachFromParent();
    Scene* scene = object->scene_;
    // Delete leaves first so no object outlives a child's pointer to it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    {
        std::unique_ptr<GameObject> owned = (*it)->scene_->Release(*it);
        owned.reset();
    }
    (void)scene;
}

void Engine::DestroyNow(GameObject* object)
{
    DeleteObjectTree(object);
    // The object is already gone here; only the pointer value is compared.
    destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), object), destroyQueue_.end());
}

// Carries out the queued destruction, single components first and then whole objects. The object
// loop repeats until the queue stays empty, so objects queued by an OnDestroy during it go in the
// same call.
void Engine::FlushDestroyed()
{
    for (Component* c : std::vector<Component*>(componentDestroyQueue_))
    {
        if (c->destroyed_) continue;
        if (c->enabledCalled_)
        {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        scheduler.StopAll(c);
        scheduler.CancelAllInvokes(c);
        ForgetComponents([c](Component* other) { return other == c; });
        auto& list = c->gameObject_->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                   list.end());
    }
    componentDestroyQueue_.clear();
    while (!destroyQueue_.empty())
    {
        std::vector<GameObject*> queue;
        queue.swap(destroyQueue_);
        // A child queued with (or after) its parent goes with the parent's tree.
        std::unordered_set<GameObject*> queued(queue.begin(), queue.end());
        // With a parent P and its child C both queued, only P is kept; deleting C as well would
        // touch freed memory.
        std::vector<GameObject*> tops;
        for (GameObject* go : queue)
        {
            bool underQueued = false;
            for (Transform* t = go->transform()->parent(); t && !underQueued; t = t->parent())
                underQueued = queued.count(t->gameObject()) > 0;
            if (!underQueued && std::find(tops.begin(), tops.end(), go) == tops.end()) tops.push_back(go);
        }
        for (GameObject* go : tops)
            DeleteObjectTree(go);
    }
}

void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& fn)
{
    // A system may be added from inside another's step (created on first use); it joins from the next call.
    size_t count = systems_.size();
    for (size_t i = 0; i < count && i < systems_.size(); ++i)
        fn(*systems_[i]);
}

void Engine::RunComponents(std::vector<Component*>& list, void (Component::*hook)(), unsigned char noHook,
                           bool isUpdate)
{
    // The flag is read before a call, never after: a hook may destroy its own object at once.
    auto isHookless = [noHook, isUpdate](const Component* c)
    { return c && (c->missingHooks_ & noHook) && (c->started_ || !isUpdate); };
    bool isAnyHookless = false;
    // Components attached during the pass lie beyond this count and wait for the next one. The
    // second bound covers a list that shrinks when a hook destroys something at once.
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i)
    {
        Component* c = list[i];
        if (isHookless(c))
        {
            LearnHookless(c, noHook);
            isAnyHookless = true;
            continue;
        }
        if (!c || c->destroyed_ || !c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
        if (!c->started_)
        {
            // Only the update pass may start a component, so FixedUpdate and LateUpdate hold off
            // until Start has run. A new component thus gets Start, Update and LateUpdate in one
            // frame, and FixedUpdate from the next at the earliest.
            if (!isUpdate) continue;
            c->started_ = true;
            c->Start();
            if (c->destroyed_ || !c->isActiveAndEnabled()) continue;
        }
        (c->*hook)();
    }
    // Removal waits until the pass is over, so that the indices used above stay valid.
    if (isAnyHookless) list.erase(std::remove_if(list.begin(), list.end(), isHookless), list.end());
}

void Engine::Step(float dt)
{
    ++frame_;
    Time::frameCount = frame_;
    Time::unscaledDeltaTime = dt;
    // Scaled time drives fixed steps, component updates and delayed destruction; a time scale of
    // zero holds them at no progress, while unscaled time moves on.
    Time::deltaTime = dt * Time::timeScale;
    Time::unscaledTime += dt;
    Time::time += Time::deltaTime;

    ForEachSystem([&](EngineSystem& s) { s.EarlyUpdate(); });

    // Fixed steps on the scaled clock.
    fixedAccumulator_ += Time::deltaTime;
    float fixedDt = Time::fixedDeltaTime;
    int guard = 0;
    // Starting from zero with a fixed step of 0.02, a scaled frame of 0.05 runs two steps and
    // carries 0.01 over. The small tolerance keeps float rounding from postponing a step that is
    // due.
    while (fixedAccumulator_ + 1e-6f >= fixedDt && guard++ < 8)
    {
        fixedAccumulator_ -= fixedDt;
        RunComponents(fixedUpdaters_, &Component::FixedUpdate, Component::kNoFixedUpdate, false);
        ForEachSystem([&](EngineSystem& s) { s.FixedUpdate(fixedDt); });
    }
    // After eight steps the remaining time is dropped, so a slow frame cannot pile up ever more
    // work. With a step of 0.02, a frame of 0.5 simulates 0.16 and discards 0.34.
    if (guard >= 8) fixedAccumulator_ = 0.0f;

    ForEachSystem([&](EngineSystem& s) { s.Update(Time::deltaTime); });
    RunComponents(updaters_, &Component::Update, Component::kNoUpdate, true);
    scheduler.RunUpdateWaits(Time::deltaTime, Time::unscaledDeltaTime, frame_);
    ForEachSystem([&](EngineSystem& s) { s.PostUpdate(); });
    scheduler.RunConditionWaits(frame_);
    RunComponents(lateUpdaters_, &Component::LateUpdate, Component::kNoLateUpdate, false);
    ForEachSystem([&](EngineSystem& s) { s.Render(); });
    scheduler.RunEndOfFrame(frame_);
    ForEachSystem([&](EngineSystem& s) { s.EndOfFrame(); });

    for (auto& d : delayedDestroy_)
        d.remaining -= Time::deltaTime;
    // A delay of zero makes QueueDestroy use the other queue, so delayedDestroy_ does not change
    // while it is being walked.
    for (auto& d : delayedDestroy_)
        if (d.remaining <= 1e-5f) QueueDestroy(d.object, 0.0f);
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](const DelayedDestroy& d) { return d.remaining <= 1e-5f; }),
                          delayedDestroy_.end());
    FlushDestroyed();

    // Switching comes last, when no component pass is running over the lists that the teardown
    // alters.
    if (!pendingScene_.empty())
    {
        std::string name = pendingScene_;
        LoadSceneNow(name);
    }
}
} // namespace engine
