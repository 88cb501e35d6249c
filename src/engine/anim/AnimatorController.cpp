/*
 * Turns the JSON description of a controller into an AnimatorController that Animator can run
 * without checking names again. Load registers a loader with Resources on first use, and that
 * loader fetches the text and hands it to Parse. Parse builds in dependency order: parameters
 * first, then for each layer its states, and last the transitions that refer to both. The result
 * is returned only once everything has passed, so a structural fault anywhere yields nullptr and
 * the partly built controller is dropped.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <set>
#include <utility>

namespace engine
{
namespace
{
void EnsureLoader()
{
    // The static's initialiser runs once, on the first call, so repeated calls to Load do not
    // register the loader again.
    static const bool registered = []
    {
        Resources::RegisterLoader<AnimatorController>(
            {".json"},
            [](const std::filesystem::path&, std::string_view path) -> std::shared_ptr<AnimatorController>
            {
                // The resource path is passed on as the source, so it becomes the controller's
                // name and appears in its error messages.
                auto text = Resources::TryLoad<TextAsset>(path);
                return text ? AnimatorController::Parse(text->text, path) : nullptr;
            });
        return true;
    }();
    (void)registered;
}

constexpr std::string_view kRefused = "the controller is refused";
// Bounds of the numbers a controller is timed by; beyond them a value is a typing slip, not a wish.
constexpr float kMaxSpeed = 100.0f;
constexpr float kMaxExitTime = 1000.0f; // in passes of the state's clip
constexpr float kMaxFadeSeconds = 60.0f;

/// A name or a path. A required one must be there and not be empty; a text of the wrong type refuses the
/// controller either way, since a state machine with a guessed name would run the wrong states.
/// A fault is logged here, so the caller refuses the controller without a second word.
bool ReadText(const Json& obj, const char* key, std::string& out, bool required, const JsonPlace& place)
{
    // An absent or null optional field leaves out as the caller preset it. The is_object test
    // comes first because contains() is false for a non-object, which would otherwise pass as a
    // field merely left out.
    if (obj.is_object() && !required && (!obj.contains(key) || obj[key].is_null())) return true;
    if (!RequireField(obj, key, out, place, kRefused)) return false;
    // An empty text is refused only for required fields; an optional trigger of "" is accepted and
    // means no trigger.
    if (required && out.empty())
    {
        LogFieldError(place, key, "expected a name, found \"\"", kRefused);
        return false;
    }
    return true;
}
} // namespace

// The comparison is exact and case-sensitive. The pointer refers into the states vector, so it
// holds only while that vector is neither changed nor destroyed.
const AnimatorController::State* AnimatorController::Layer::FindState(std::string_view stateName) const
{
    for (const State& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view parameterName) const
{
    for (const Parameter& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view path)
{
    // Must come before the Resources call, which needs the loader for this type to be registered.
    EnsureLoader();
    return Resources::Load<AnimatorController>(path);
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source)
{
    std::optional<Json> doc = ParseJson(text, source);
    if (!doc) return nullptr;
    // Logs one line and returns the null result. Faults found by ReadText return a plain nullptr
    // instead, since they have already been logged.
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController>
    {
        Log::Error("Animator controller " + std::string(source) + ": " + why);
        return nullptr;
    };
    // The tests rely on short-circuiting: the key is looked up only in an object, and its value is
    // examined only when the key exists.
    if (!doc->is_object() || !doc->contains("layers") || !(*doc)["layers"].is_array() ||
        (*doc)["layers"].empty())
        return fail("expected an object with a list of layers");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(source);
    if (doc->contains("parameters"))
    {
        if (!(*doc)["parameters"].is_array()) return fail("parameters must be a list");
        const Json& parameters = (*doc)["parameters"];
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            const Json& p = parameters[i];
            const std::string where = "parameters[" + std::to_string(i) + "]";
            const JsonPlace place{source, where};
            Parameter param;
            // Preset because ReadText leaves it alone when the field is absent, so a parameter
            // without a type counts as bool.
            std::string type = "bool";
            if (!ReadText(p, "name", param.name, true, place) || !ReadText(p, "type", type, false, place))
                return nullptr;
            if (type != "bool")
            {
                LogFieldError(place, "type", "expected bool, found \"" + type + "\"", kRefused);
                return nullptr;
            }
            // Looked up before the push_back below, so a parameter cannot collide with itself.
            if (controller->FindParameter(param.name))
                return fail("parameter " + param.name + " is named twice");
            ReadField(p, "default", param.defaultValue, place);
            controller->parameters.push_back(std::move(param));
        }
    }
    for (const Json& l : (*doc)["layers"])
    {
        Layer layer;
        // Accepted layers are appended, so the current size is the index of the one being read:
        // the third gives "layers[2]". States, transitions and conditions are numbered the same
        // way.
        std::string where = "layers[" + std::to_string(controller->layers.size()) + "]";
        if (!ReadText(l, "name", layer.name, false, JsonPlace{source, where}) ||
            !ReadText(l, "defaultState", layer.defaultState, false, JsonPlace{source, where}))
            return nullptr;
        if (!l.contains("states") || !l["states"].is_array() || l["states"].empty())
            return fail(where + " needs a list of states");
        for (const Json& s : l["states"])
        {
            State state;
            std::string clipPath;
            const std::string stateWhere = where + ".states[" + std::to_string(layer.states.size()) + "]";
            const JsonPlace place{source, stateWhere};
            if (!ReadText(s, "name", state.name, true, place) || !ReadText(s, "clip", clipPath, false, place))
                return nullptr;
            // Negative speeds are within the range.
            ReadField(s, "speed", state.speed, -kMaxSpeed, kMaxSpeed, place);
            // Names need to be unique only within their layer; two layers may each have an "Idle".
            if (layer.FindState(state.name)) return fail(where + ": state " + state.name + " is named twice");
            if (s.contains("behaviours"))
            {
                // Puts the layer and state in front of the fault, as in "layers[0]: state Shake
                // has a behaviour of unknown type X".
                auto behaviourFault = [&](const std::string& what)
                {
                    std::string message = where;
                    message += ": state ";
                    message += state.name;
                    message += what;
                    return fail(message);
                };
                if (!s["behaviours"].is_array()) return behaviourFault(": its behaviours must be a list");
                for (const Json& b : s["behaviours"])
                {
                    std::string type;
                    const std::string bWhere = stateWhere + " (" + state.name + ").behaviours[" +
                                               std::to_string(state.behaviours.size()) + "]";
                    if (!ReadText(b, "type", type, true, JsonPlace{source, bWhere})) return nullptr;
                    // The instance belongs to the state and so to the controller; animators
                    // sharing the controller also share this object.
                    std::shared_ptr<StateMachineBehaviour> behaviour = StateMachineBehaviour::Create(type);
                    if (!behaviour) return behaviourFault(" has a behaviour of unknown type " + type);
                    // The behaviour receives its whole JSON object, type included. A returned
                    // message means failure, and an empty optional means it is ready to be stored.
                    if (std::optional<std::string> why = behaviour->Configure(b))
                    {
                        std::string what = ": behaviour ";
                        what += type;
                        what += ": ";
                        what += *why;
                        return behaviourFault(what);
                    }
                    state.behaviours.push_back(std::move(behaviour));
                }
            }
            if (!clipPath.empty())
            {
                // A clip that cannot be loaded does not refuse the controller: the state stays
                // with a null clip, so transitions naming it remain valid.
                state.clip = AnimationClip::Load(clipPath);
                if (!state.clip)
                    Log::Error("State " + state.name + " of " + std::string(source) + " holds its pose");
            }
            layer.states.push_back(std::move(state));
        }
        // Without a defaultState the first state written is used. The layer was checked to have at
        // least one, so front() is valid.
        if (layer.defaultState.empty()) layer.defaultState = layer.states.front().name;
        if (!layer.FindState(layer.defaultState))
            return fail(where + ": the default state " + layer.defaultState + " does not exist");
        if (l.contains("transitions"))
        {
            if (!l["transitions"].is_array()) return fail(where + ": transitions must be a list");
            for (const Json& t : l["transitions"])
            {
                // Transitions are read after all states of the layer, so one may name a state
                // written anywhere in the list.
                Transition tr;
                const std::string trWhere =
                    where + ".transitions[" + std::to_string(layer.transitions.size()) + "]";
                const JsonPlace place{source, trWhere};
                if (!ReadText(t, "from", tr.from, true, place) || !ReadText(t, "to", tr.to, true, place) ||
                    !ReadText(t, "trigger", tr.trigger, false, place))
                    return nullptr;
                // Leaving the field out keeps -1, which means no exit time, whereas a written 0 is
                // a real exit time that is reached at once.
                ReadField(t, "exitTime", tr.exitTime, 0.0f, kMaxExitTime, place);
                ReadField(t, "duration", tr.duration, 0.0f, kMaxFadeSeconds, place);
                // "Any" is special only as a source. As a target it must be the name of an actual
                // state.
                if (tr.from != "Any" && !layer.FindState(tr.from))
                    return fail(where + ": a transition leaves from " + tr.from + ", which does not exist");
                if (!layer.FindState(tr.to))
                    return fail(where + ": a transition goes to " + tr.to + ", which does not exist");
                if (t.contains("conditions"))
                {
                    if (!t["conditions"].is_array())
                        return fail(where + ": the conditions of a transition must be a list");
                    for (const Json& c : t["conditions"])
                    {
                        Condition cond;
                        const std::string condWhere =
                            trWhere + ".conditions[" + std::to_string(tr.conditions.size()) + "]";
                        const JsonPlace condPlace{source, condWhere};
                        if (!ReadText(c, "bool", cond.parameter, true, condPlace)) return nullptr;
                        // Works because the parameters were read before the layers, wherever they
                        // stand in the file.
                        if (!controller->FindParameter(cond.parameter))
                            return fail(where + ": a condition tests " + cond.parameter +
                                        ", which is not a parameter");
                        // Without "is" the condition expects true, so {"bool": "isShaking"} holds
                        // while isShaking is set.
                        ReadField(c, "is", cond.value, condPlace);
                        tr.conditions.push_back(std::move(cond));
                    }
                }
                // Tested after the fields are read, since a rejected exitTime keeps -1. A
                // transition whose only cause is "exitTime": -2 therefore ends here and refuses
                // the controller.
                if (tr.trigger.empty() && tr.exitTime < 0 && tr.conditions.empty())
                    return fail(where + ": the transition from " + tr.from + " to " + tr.to +
                                " needs a trigger, an exitTime or a condition");
                // Appending keeps the written order, which decides between transitions that could
                // fire together.
                layer.transitions.push_back(std::move(tr));
            }
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}
} // namespace engine
