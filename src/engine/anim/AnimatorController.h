#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class AnimationClip;
class StateMachineBehaviour;

/// The state machines an Animator runs, read from a JSON resource by path ("Anim/GuestController"):
///   {"layers": [{"name": "Base", "defaultState": "Idle",
///     "states": [{"name": "Idle", "clip": "Anim/GuestIdle", "speed": 1}, ...],
///     "transitions": [{"from": "Any", "to": "Walk", "trigger": "Walk", "duration": 0.2},
///                     {"from": "Wave", "to": "Idle", "exitTime": 1},
///                     {"from": "Idle", "to": "Shake", "conditions": [{"bool": "isShaking", "is": true}]}]}],
///     (a state may list "behaviours": [{"type": "AnimationSetBool", "m_boolName": "isShaking"}], run on
///     entry)
///    "parameters": [{"name": "isShaking", "type": "bool", "default": false}]}
/// A transition fires on its trigger, or without one once the state's normalised time reaches exitTime;
/// with both it waits for the exit time and then for the trigger. Bool conditions must all hold as well
/// (a transition may have only conditions). "Any" leaves from every state but the target. The first
/// transition that can fire wins, in the order written.
class AnimatorController
{
public:
    struct State
    {
        std::string name;
        std::shared_ptr<AnimationClip> clip; // may be empty: the state holds the pose
        float speed = 1;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours; // run when a layer enters the state
    };
    /// A bool parameter a transition tests; the animator keeps its current value.
    struct Condition
    {
        std::string parameter;
        bool value = true;
    };
    struct Parameter
    {
        std::string name;
        bool defaultValue = false;
    };
    struct Transition
    {
        std::string from; // a state name, or "Any"
        std::string to;
        std::string trigger; // empty: none
        float exitTime = -1; // < 0: none
        float duration = 0;  // cross-fade seconds
        std::vector<Condition> conditions;
    };
    struct Layer
    {
        std::string name;
        std::string defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;

        const State* FindState(std::string_view stateName) const;
    };

    std::string name;
    std::vector<Layer> layers;
    std::vector<Parameter> parameters; // the bool parameters

    const Parameter* FindParameter(std::string_view parameterName) const;

    /// The controller at a resource path (cached); nullptr with a logged error when missing or malformed.
    static std::shared_ptr<AnimatorController> Load(std::string_view path);
    /// Reads a controller from JSON text; its clips are loaded by path. nullptr with one logged error naming
    /// source (and the object path and field where there is one) when its structure is broken: a missing
    /// or mistyped name, a state that does not exist, a transition that can never fire. A speed, exit time,
    /// fade or flag of the wrong type or out of its range is one such error and keeps its default.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, std::string_view source);
};
} // namespace engine
