#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenInstance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{
class Engine;

/// The engine system that owns and steps every tween, after the components' updates and timed waits
/// (PostUpdate), so routines waiting on a tween resume in the frame it ends. A tween made during a
/// frame first moves on the next one, like the other waits. Tweens die with the objects they animate
/// or target (an index by object keeps that cheap when a scene unloads).
class TweenManager : public EngineSystem
{
public:
    /// Adds the manager to an engine (once; a second call returns the one already there).
    static TweenManager* Install(Engine& engine);
    /// The running engine's manager, installed on first use. nullptr without an engine.
    static TweenManager* Current();
    /// The running engine's manager if it has one, without installing it.
    static TweenManager* Existing();

    TweenManager() = default;
    ~TweenManager() override;

    void PostUpdate() override;
    void OnObjectDestroyed(GameObject* object) override;

    /// Takes a new top-level tween and gives it its id.
    std::uint64_t Add(std::unique_ptr<TweenInstance> tween);
    /// The living tween (top-level or inside a sequence) with this id, or nullptr.
    TweenInstance* Find(std::uint64_t id) const;
    /// Hands a top-level tween over to a sequence that is about to own it.
    std::unique_ptr<TweenInstance> TakeForSequence(TweenInstance& tween);
    /// Kills a tween (completing it first if asked) and calls its OnKill when fireCallbacks.
    void Kill(TweenInstance& tween, bool complete, bool fireCallbacks = true);
    void SetTarget(TweenInstance& tween, GameObject* target);

    /// Runs fn on every living top-level tween with this label (those alive when the call began).
    int ForEachWithLabel(std::string_view label, const std::function<void(TweenInstance&)>& fn);
    int ForEachWithTarget(const GameObject* target, const std::function<void(TweenInstance&)>& fn);
    int KillAll(bool complete);
    /// Living top-level tweens (those inside sequences count with their sequence).
    int ActiveCount() const { return alive_; }

private:
    void Bind(std::uint64_t id, GameObject* object);
    void Unbind(std::uint64_t id, GameObject* object);
    void Unindex(TweenInstance& tween);
    void Compact();
    template <class Pred> int ForEachTop(Pred matches, const std::function<void(TweenInstance&)>& fn);

    std::vector<std::unique_ptr<TweenInstance>>
        tweens_; // top level, in creation order; null once handed over
    std::unordered_map<std::uint64_t, TweenInstance*> byId_;
    std::unordered_map<GameObject*, std::vector<std::uint64_t>> byObject_;
    int alive_ = 0;
    static inline std::uint64_t nextId_ = 1; // never reused, so an old handle cannot reach a new tween
};
} // namespace engine
