/*
 * Owns the top-level tweens in tweens_ and steps them once a frame in PostUpdate. byId_ and
 * byObject_ index them by id and by object, and keep covering a tween after a sequence has taken
 * ownership of it. Killing has two stages: Kill marks a tween and takes it out of the indexes at
 * once, so Find no longer returns it, and Compact frees the dead top-level ones after the stepping
 * loop.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/SequenceTween.h"

#include <algorithm>
#include <utility>

namespace engine
{
TweenManager* TweenManager::Install(Engine& engine)
{
    if (auto* existing = engine.GetSystem<TweenManager>()) return existing;
    return engine.AddSystem(std::make_unique<TweenManager>());
}

TweenManager* TweenManager::Current()
{
    if (!Engine::instance)
    {
        Log::Error("Tween: no engine is running");
        return nullptr;
    }
    return Install(*Engine::instance);
}

TweenManager* TweenManager::Existing()
{
    return Engine::System<TweenManager>();
}

TweenManager::~TweenManager()
{
    // Going down with the engine: no callbacks into game code that is being torn down.
    byId_.clear();
    byObject_.clear();
    tweens_.clear();
}

std::uint64_t TweenManager::Add(std::unique_ptr<TweenInstance> tween)
{
    TweenInstance& t = *tween;
    t.id = nextId_++;
    t.manager = this;
    t.createdFrame = Time::frameCount;
    t.slot = static_cast<int>(tweens_.size());
    tweens_.push_back(std::move(tween));
    byId_[t.id] = &t;
    Bind(t.id, t.guard);
    // Bound once when both are the same object, so its list does not hold the id twice.
    if (t.target != t.guard) Bind(t.id, t.target);
    ++alive_;
    return t.id;
}

TweenInstance* TweenManager::Find(std::uint64_t id) const
{
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::unique_ptr<TweenInstance> TweenManager::TakeForSequence(TweenInstance& tween)
{
    if (tween.parent || tween.slot < 0 || tween.slot >= static_cast<int>(tweens_.size()) ||
        tweens_[static_cast<size_t>(tween.slot)].get() != &tween)
        return nullptr;
    // Moving out leaves a null in the list, so the other slots and a PostUpdate loop in progress
    // keep their indexes; Compact closes the gap. The id and object entries stay, so the child can
    // still be found.
    std::unique_ptr<TweenInstance> owned = std::move(tweens_[static_cast<size_t>(tween.slot)]);
    tween.slot = -1;
    --alive_;
    return owned;
}

void TweenManager::Bind(std::uint64_t id, GameObject* object)
{
    if (object) byObject_[object].push_back(id);
}

void TweenManager::Unbind(std::uint64_t id, GameObject* object)
{
    if (!object) return;
    auto it = byObject_.find(object);
    if (it == byObject_.end()) return;
    auto& ids = it->second;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    if (ids.empty()) byObject_.erase(it);
}

void TweenManager::Unindex(TweenInstance& tween)
{
    byId_.erase(tween.id);
    Unbind(tween.id, tween.guard);
    if (tween.target != tween.guard) Unbind(tween.id, tween.target);
    if (tween.isSequence())
        for (TweenInstance* child : static_cast<SequenceTween&>(tween).Children())
        {
            // Children die with their sequence, nested ones through the recursion, but their
            // onKill is not called: Kill fires it only for the tween it was given.
            child->MarkKilled();
            Unindex(*child);
        }
}

void TweenManager::SetTarget(TweenInstance& tween, GameObject* target)
{
    if (tween.isKilled() || tween.target == target) return;
    // The guard's entry is kept even if it was also the target, since the tween still has to die
    // with that object.
    if (tween.target != tween.guard) Unbind(tween.id, tween.target);
    tween.target = target;
    if (target != tween.guard) Bind(tween.id, target);
}

void TweenManager::Kill(TweenInstance& tween, bool complete, bool fireCallbacks)
{
    if (tween.isKilled()) return;
    if (complete && !tween.isComplete() && !tween.parent)
    {
        tween.Complete(); // may end in an automatic kill
        if (tween.isKilled()) return;
    }
    tween.MarkKilled();
    Unindex(tween);
    if (!tween.parent) --alive_;
    if (fireCallbacks) TweenInstance::Fire(tween.onKill);
}

template <class Pred>
int TweenManager::ForEachTop(Pred matches, const std::function<void(TweenInstance&)>& fn)
{
    // Only those alive now: callbacks may add tweens with the same label while this runs.
    std::vector<std::uint64_t> ids;
    for (auto& t : tweens_)
        if (t && !t->isKilled() && matches(*t)) ids.push_back(t->id);
    int count = 0;
    // Each id is looked up again because an earlier fn may have killed that tween: if the first of
    // three kills the third, the result is 2.
    for (std::uint64_t id : ids)
        if (TweenInstance* t = Find(id))
        {
            fn(*t);
            ++count;
        }
    return count;
}

int TweenManager::ForEachWithLabel(std::string_view label, const std::function<void(TweenInstance&)>& fn)
{
    return ForEachTop([&](const TweenInstance& t) { return t.label == label; }, fn);
}

int TweenManager::ForEachWithTarget(const GameObject* target, const std::function<void(TweenInstance&)>& fn)
{
    // Without this, null would match the tweens that have no target.
    if (!target) return 0;
    return ForEachTop([&](const TweenInstance& t) { return t.target == target; }, fn);
}

int TweenManager::KillAll(bool complete)
{
    return ForEachTop([](const TweenInstance&) { return true; },
                      [&](TweenInstance& t) { Kill(t, complete); });
}

void TweenManager::OnObjectDestroyed(GameObject* object)
{
    auto it = byObject_.find(object);
    if (it == byObject_.end()) return;
    // The list is taken out first because Kill leads to Unbind, which would otherwise erase from
    // it during the loop. An id may be gone by its turn if it belonged to a sequence killed
    // earlier in the loop.
    std::vector<std::uint64_t> ids = std::move(it->second);
    byObject_.erase(it);
    for (std::uint64_t id : ids)
    {
        TweenInstance* t = Find(id);
        if (!t) continue;
        if (t->parent)
            t->OnTargetGone(); // the sequence goes on without it
        else
            Kill(*t, false, false); // no callbacks while the object and its scene come down
    }
}

void TweenManager::PostUpdate()
{
    const float dt = Time::deltaTime;
    const float unscaledDt = Time::unscaledDeltaTime;
    const int frame = Time::frameCount;
    // The count is fixed so that tweens added by callbacks are not stepped in this pass. Access is
    // by index because an Add may reallocate the list.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i)
    {
        TweenInstance* t = tweens_[i].get();
        if (!t || t->isKilled() || t->createdFrame >= frame) continue;
        t->Advance(t->ignoreTimeScale ? unscaledDt : dt);
    }
    Compact();
}

void TweenManager::Compact()
{
    // Dead tweens are freed only here, never while one of their callbacks may be running.
    size_t w = 0;
    // Survivors keep their order and get new slots: A, null, B, dead, C becomes A, B, C with slots
    // 0, 1, 2.
    for (size_t r = 0; r < tweens_.size(); ++r)
    {
        if (!tweens_[r] || tweens_[r]->isKilled()) continue;
        if (w != r) tweens_[w] = std::move(tweens_[r]);
        tweens_[w]->slot = static_cast<int>(w);
        ++w;
    }
    tweens_.resize(w);
}
} // namespace engine

#include "engine/platform/EngineSetup.h"

namespace
{
// The static initialiser does the registering, so nothing has to read this variable.
[[maybe_unused]] const bool installed =
    engine::EngineSetup::Register(40, [](engine::Engine& e, bool) { engine::TweenManager::Install(e); });
}
