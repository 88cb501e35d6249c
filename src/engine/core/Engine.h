#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine
{
class Component;
class GameObject;

/// The running engine: scenes, the component life cycle, the scheduler and the systems, stepped one
/// frame at a time. There is one at a time (Engine::instance); tests make their own.
class Engine
{
public:
    static inline Engine* instance = nullptr;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    template <class T> T* AddSystem(std::unique_ptr<T> system)
    {
        T* raw = system.get();
        systemsByType_[typeid(T)] = raw;
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T> T* GetSystem() const
    {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T> static T* System() { return instance ? instance->GetSystem<T>() : nullptr; }

    Scene* activeScene() const { return active_.get(); }
    Scene* persistentScene() const { return persistent_.get(); }
    /// Asks for a scene by name; the load takes effect after the current frame.
    void LoadScene(std::string_view name);
    /// Loads a scene at once (start-up and tests). Returns false if no such scene exists.
    bool LoadSceneNow(std::string_view name);
    const std::string& pendingScene() const { return pendingScene_; }
    /// Called after each scene load with the new scene's name.
    std::vector<std::function<void(const std::string&)>> sceneLoaded;

    /// Scenes built in code rather than read from resources/scenes/NAME.json.
    using SceneBuilder = std::function<void(Scene&)>;
    static void RegisterBuiltinScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(std::string_view name);

    /// Advances one frame of dt real seconds (the scaled frame time follows the time scale).
    void Step(float dt);
    int frame() const { return frame_; }

    Scheduler scheduler;

    // Life-cycle bookkeeping used by GameObject and Component.
    void OnComponentAttached(Component* c);
    void DeliverAwakeAndEnable(Component* c);
    void QueueDestroy(GameObject* object, float delay);
    void QueueDestroy(Component* component);
    void DestroyNow(GameObject* object);
    bool isLoading() const { return loadingDepth_ > 0; }
    void BeginLoad() { ++loadingDepth_; }
    void EndLoad();
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

private:
    void RunComponents(std::vector<Component*>& list, void (Component::*hook)(), unsigned char noHook,
                       bool isUpdate);
    template <class Predicate> void ForgetComponents(Predicate isGone);
    void LearnHookless(const Component* c, unsigned char noHook);
    void ForEachSystem(const std::function<void(EngineSystem&)>& fn);
    void FlushDestroyed();
    void FinishSceneLoad(const std::string& name);
    void DeleteObjectTree(GameObject* object);
    static std::map<std::string, SceneBuilder, std::less<>>& Builtins();

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, EngineSystem*> systemsByType_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingScene_;
    std::vector<Component*> components_;
    // The components a per-frame hook may still reach, in creation order; one leaves a list once its
    // class turns out not to override that hook.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    // Per class, the per-frame hooks it was seen to leave to the base; marks its later instances too.
    std::unordered_map<std::type_index, unsigned char> hooklessTypes_;
    std::vector<Component*> pendingAwake_;
    struct DelayedDestroy
    {
        GameObject* object;
        float remaining;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    float fixedAccumulator_ = 0.0f;
    int frame_ = 0;
    int loadingDepth_ = 0;
};
} // namespace engine
