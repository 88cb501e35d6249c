/*
 * Runs a layered state machine that plays clips on the object's transforms. Each frame, Advance
 * lets a layer take at most one transition, moves its time on, sends the clip events it passed and
 * then writes the pose. Layers share the triggers and bools, and run in index order, so a trigger
 * used by a lower layer is gone for the next. Enter is where a layer changes state, and it raises
 * changeCount_. Handlers and behaviours may call back into the animator, and comparing that count
 * is how the event code notices.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <utility>

namespace engine
{
REGISTER_COMPONENT(Animator)

void Animator::Deserialize(ComponentReader& reader)
{
    reader.Read("controller", controllerPath);
    reader.Read("speed", speed);
}

void Animator::Awake()
{
    // A controller set from code before Awake takes precedence over the path.
    if (!controller_ && !controllerPath.empty()) SetController(AnimatorController::Load(controllerPath));
}

void Animator::LateUpdate()
{
    Advance(Time::deltaTime);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller)
{
    controller_ = std::move(controller);
    layers_.assign(controller_ ? controller_->layers.size() : 0, LayerState{});
    triggers_.clear();
    bools_.clear();
    // The defaults are in place before the first Enter, because a state's behaviours run there and
    // may read a bool.
    if (controller_)
        for (const AnimatorController::Parameter& p : controller_->parameters)
            bools_[p.name] = p.defaultValue;
    for (int i = 0; i < layerCount(); ++i)
    {
        Enter(i, controller_->layers[i].FindState(controller_->layers[i].defaultState), 0, 0);
        ApplyPose(i);
    }
}

void Animator::SetTrigger(std::string_view name)
{
    // Takes any name without checking it against the controller, unlike SetBool. The trigger stays
    // set until a transition uses it, ResetTrigger removes it or the controller is replaced.
    triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name)
{
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const
{
    return triggers_.find(name) != triggers_.end();
}

void Animator::SetBool(std::string_view name, bool value)
{
    auto it = bools_.find(name);
    if (it == bools_.end())
    {
        Log::Error("Animator on " + gameObject()->name + " has no bool parameter " + std::string(name));
        return;
    }
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const
{
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::HasState(int layer, std::string_view stateName) const
{
    return controller_ && layer >= 0 && layer < layerCount() &&
           controller_->layers[layer].FindState(stateName);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    if (!HasState(layer, stateName))
    {
        Log::Error("Animator on " + gameObject()->Path() + " has no state " + std::string(stateName) +
                   " on layer " + std::to_string(layer));
        return;
    }
    // Cuts without a fade and restarts the state even if it is already playing. A normalizedTime
    // of 0.5 in a 1.2 s clip starts at 0.6 s.
    Enter(layer, controller_->layers[layer].FindState(stateName),
          std::isfinite(normalizedTime) ? normalizedTime : 0, 0);
    // Shows the new pose at once instead of at the next Advance.
    ApplyPose(layer);
}

std::string Animator::CurrentStateName(int layer) const
{
    if (layer < 0 || layer >= layerCount() || !layers_[layer].state) return {};
    return layers_[layer].state->name;
}

float Animator::NormalizedTime(int layer) const
{
    if (layer < 0 || layer >= layerCount()) return 0;
    // Not wrapped for loops: 3 s into a 1.2 s clip gives 2.5.
    return layers_[layer].time / StateLength(layers_[layer]);
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && layer < layerCount() && layers_[layer].fadeElapsed < layers_[layer].fadeDuration;
}

float Animator::StateLength(const LayerState& l) const
{
    // A state without a clip counts as one second long, so the divisions by this length work and
    // its exit times read as seconds.
    return l.state && l.state->clip ? l.state->clip->length : 1.0f;
}

void Animator::Enter(int layer, const AnimatorController::State* state, float normalizedTime,
                     float fadeDuration)
{
    LayerState& l = layers_[layer];
    l.state = state;
    l.time = normalizedTime * StateLength(l);
    // Makes the next Advance include an event lying exactly on the entry time, which would
    // otherwise be excluded as the open end of the stretch.
    l.isJustEntered = true;
    l.fadeFrom.clear();
    l.fadeDuration = 0;
    l.fadeElapsed = 0;
    ++changeCount_;
    if (fadeDuration > 0 && state && state->clip)
    {
        // Blend from wherever the bones are now, whatever put them there.
        std::vector<Transform*> targets = state->clip->Bind(transform(), &reportedPaths_);
        // A missing bone gets a placeholder, which keeps fadeFrom in step with the curves that
        // ApplyPose indexes.
        for (size_t i = 0; i < targets.size(); ++i)
            l.fadeFrom.push_back(targets[i] ? ReadPose(*targets[i], state->clip->curves[i].property)
                                            : PoseValue{});
        l.fadeDuration = fadeDuration;
    }
    if (!state) return;
    // Copied: a behaviour may switch the controller, which lets go of this state.
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours = state->behaviours;
    for (const std::shared_ptr<StateMachineBehaviour>& b : behaviours)
        b->OnStateEnter(*this, layer);
}

void Animator::ApplyPose(int layer)
{
    LayerState& l = layers_[layer];
    if (!l.state || !l.state->clip) return;
    const AnimationClip& clip = *l.state->clip;
    // Bones are looked up every time: content may destroy or replace a child while a state plays.
    std::vector<Transform*> targets = clip.Bind(transform(), &reportedPaths_);
    float t = clip.ClipTime(l.time);
    // The size test guards the indexing of fadeFrom below. At 0.1 s into a 0.2 s fade, w is 0.5,
    // halfway between the captured pose and the clip.
    bool isFading = l.fadeElapsed < l.fadeDuration && l.fadeFrom.size() == targets.size();
    float w = isFading ? Maths::Clamp01(l.fadeElapsed / l.fadeDuration) : 1.0f;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        if (!targets[i]) continue;
        PoseValue v = clip.Sample(i, t);
        if (isFading)
        {
            v.vector = Vector3::Lerp(l.fadeFrom[i].vector, v.vector, w);
            v.rotation = Quaternion::Slerp(l.fadeFrom[i].rotation, v.rotation, w);
        }
        WritePose(*targets[i], clip.curves[i].property, v);
    }
}

// Takes the first transition in list order whose tests all pass, so order in the controller is
// priority.
bool Animator::TryTransition(int layer)
{
    LayerState& l = layers_[layer];
    if (!l.state) return false;
    for (const AnimatorController::Transition& tr : controller_->layers[layer].transitions)
    {
        // "Any" skips a transition to the state already playing; otherwise it would restart that
        // state for as long as its conditions held.
        bool isFrom = tr.from == "Any" ? tr.to != l.state->name : tr.from == l.state->name;
        if (!isFrom) continue;
        // A negative exitTime means no waiting. An exitTime of 0.9 on a 1.2 s clip holds the
        // transition back until 1.08 s.
        if (tr.exitTime >= 0 && l.time / StateLength(l) < tr.exitTime) continue;
        bool isMet = true;
        for (const AnimatorController::Condition& c : tr.conditions)
            isMet = isMet && GetBool(c.parameter) == c.value;
        if (!isMet) continue;
        if (!tr.trigger.empty())
        {
            // The trigger is tested last, so it is used up only when the transition is really
            // taken. If a condition or exit time fails, it stays for a later frame.
            auto it = triggers_.find(tr.trigger);
            if (it == triggers_.end()) continue;
            triggers_.erase(it);
        }
        Enter(layer, controller_->layers[layer].FindState(tr.to), 0, tr.duration);
        return true;
    }
    return false;
}

void Animator::SendEvents(const std::vector<const AnimationClip::Event*>& events)
{
    if (events.empty()) return;
    // The count is compared after all receivers have had the event, so a state switch stops the
    // following events but not the current one.
    unsigned change = changeCount_;
    for (const AnimationClip::Event* e : events)
    {
        std::string function = e->function; // the clip may be let go by a handler
        for (AnimationEventReceiver* r : gameObject()->GetComponents<AnimationEventReceiver>())
            r->OnAnimationEvent(function);
        if (changeCount_ != change || isDestroyed()) return; // a handler switched state: its events are stale
    }
}

void Animator::Advance(float deltaTime)
{
    if (!controller_) return;
    float dt = deltaTime * speed;
    for (int i = 0; i < layerCount(); ++i)
    {
        LayerState& l = layers_[i];
        if (!l.state) continue;
        // Comes before the time step, so a state entered now already moves by this frame's time.
        TryTransition(i);
        float from = l.time;
        l.time += dt * l.state->speed;
        // Uses the size of the step, so a fade also finishes when the speed is negative.
        l.fadeElapsed += std::fabs(dt);
        bool includeFrom = l.isJustEntered;
        l.isJustEntered = false;
        // Events are sent only when time moves forward; playing backwards still updates the pose.
        if (l.state->clip && l.time > from)
        {
            unsigned change = changeCount_;
            SendEvents(l.state->clip->EventsBetween(from, l.time, includeFrom));
            if (isDestroyed()) return;
            if (changeCount_ != change) continue; // the handler's Play already showed its pose
        }
        ApplyPose(i);
    }
}
} // namespace engine
