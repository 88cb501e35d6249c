#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
/// Runs the state machines of a controller on the object's transforms: named triggers, named states
/// played on a layer from a normalised time, a speed for the whole animator (0 holds the pose), and
/// cross-fades. A state's behaviours run each time a layer enters it. Clips are advanced on the scaled clock
/// after the routines of the frame; their events go to the AnimationEventReceiver components of the object.
class Animator : public Component
{
public:
    std::string controllerPath; // scene field "controller"
    float speed = 1;

    void Deserialize(ComponentReader& reader) override;
    void Awake() override;
    void LateUpdate() override;

    void SetController(std::shared_ptr<AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    /// Sets a trigger; it stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    /// Sets a bool parameter of the controller; transitions test it from the next advance. A name the
    /// controller does not have is a logged content error.
    void SetBool(std::string_view name, bool value);
    /// The current value of a bool parameter (false for an unknown name).
    bool GetBool(std::string_view name) const;

    /// Switches a layer to a state at once, at a normalised time (0 = start, 1 = one clip length), and
    /// shows its pose. An unknown state or layer is a logged content error and changes nothing.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    bool HasState(int layer, std::string_view stateName) const;
    /// The state a layer is in (empty without a controller).
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view stateName, int layer = 0) const
    {
        return CurrentStateName(layer) == stateName;
    }
    /// Time in the current state in clip lengths (grows past 1 while a state stays).
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    /// Advances every layer by deltaTime seconds (before the animator's speed) and applies the poses.
    void Advance(float deltaTime);

private:
    struct LayerState
    {
        const AnimatorController::State* state = nullptr;
        float time = 0; // seconds in the state, scaled by the state's speed
        bool isJustEntered = false;
        std::vector<PoseValue> fadeFrom; // the pose when a cross-fade began, per curve of the new clip
        float fadeDuration = 0;
        float fadeElapsed = 0;
    };
    void Enter(int layer, const AnimatorController::State* state, float normalizedTime, float fadeDuration);
    void ApplyPose(int layer);
    bool TryTransition(int layer);
    void SendEvents(const std::vector<const AnimationClip::Event*>& events);
    float StateLength(const LayerState& l) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::set<std::string> reportedPaths_;
    unsigned changeCount_ = 0; // bumped by every state change, so event handlers that switch state are seen
};
} // namespace engine
