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
    static const bool registered = []
    {
        Resources::RegisterLoader<AnimatorController>(
            {".json"},
            [](const std::filesystem::path&, std::string_view path) -> std::shared_ptr<AnimatorController>
            {
                auto text = Resources::TryLoad<TextAsset>(path);
                return text ? AnimatorController::Parse(text->text, path) : nullptr;
            });
        return true;
    }();
    (void)registered;
}

bool ReadText(const Json& obj, const char* key, std::string& out, bool required)
{
    if (!obj.contains(key)) return !required;
    if (!obj[key].is_string()) return false;
    out = obj[key].get<std::string>();
    return !required || !out.empty();
}

bool ReadNumber(const Json& obj, const char* key, float& out)
{
    if (!obj.contains(key)) return true;
    if (!obj[key].is_number() || !std::isfinite(obj[key].get<double>())) return false;
    out = obj[key].get<float>();
    return true;
}
} // namespace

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
    EnsureLoader();
    return Resources::Load<AnimatorController>(path);
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source)
{
    std::optional<Json> doc = ParseJson(text, source);
    if (!doc) return nullptr;
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController>
    {
        Log::Error("Animator controller " + std::string(source) + ": " + why);
        return nullptr;
    };
    if (!doc->is_object() || !doc->contains("layers") || !(*doc)["layers"].is_array() ||
        (*doc)["layers"].empty())
        return fail("expected an object with a list of layers");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(source);
    if (doc->contains("parameters"))
    {
        if (!(*doc)["parameters"].is_array()) return fail("parameters must be a list");
        for (const Json& p : (*doc)["parameters"])
        {
            Parameter param;
            std::string type = "bool";
            if (!p.is_object() || !ReadText(p, "name", param.name, true) ||
                !ReadText(p, "type", type, false) || type != "bool" ||
                (p.contains("default") && !p["default"].is_boolean()))
                return fail(
                    "each parameter needs a name, the type bool and may have a true or false default");
            if (controller->FindParameter(param.name))
                return fail("parameter " + param.name + " is named twice");
            param.defaultValue = p.value("default", false);
            controller->parameters.push_back(std::move(param));
        }
    }
    for (const Json& l : (*doc)["layers"])
    {
        Layer layer;
        if (!l.is_object() || !ReadText(l, "name", layer.name, false) ||
            !ReadText(l, "defaultState", layer.defaultState, false))
            return fail("a layer must be an object with a text name and defaultState");
        std::string where = "layer " + std::to_string(controller->layers.size());
        if (!l.contains("states") || !l["states"].is_array() || l["states"].empty())
            return fail(where + " needs a list of states");
        for (const Json& s : l["states"])
        {
            State state;
            std::string clipPath;
            if (!s.is_object() || !ReadText(s, "name", state.name, true) ||
                !ReadText(s, "clip", clipPath, false) || !ReadNumber(s, "speed", state.speed))
                return fail(where + ": each state needs a name, and may have a clip path and a speed");
            if (layer.FindState(state.name)) return fail(where + ": state " + state.name + " is named twice");
            if (s.contains("behaviours"))
            {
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
                    if (!b.is_object() || !ReadText(b, "type", type, true))
                        return behaviourFault(": each behaviour needs a type");
                    std::shared_ptr<StateMachineBehaviour> behaviour = StateMachineBehaviour::Create(type);
                    if (!behaviour) return behaviourFault(" has a behaviour of unknown type " + type);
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
                state.clip = AnimationClip::Load(clipPath);
                if (!state.clip)
                    Log::Error("State " + state.name + " of " + std::string(source) + " holds its pose");
            }
            layer.states.push_back(std::move(state));
        }
        if (layer.defaultState.empty()) layer.defaultState = layer.states.front().name;
        if (!layer.FindState(layer.defaultState))
            return fail(where + ": the default state " + layer.defaultState + " does not exist");
        if (l.contains("transitions"))
        {
            if (!l["transitions"].is_array()) return fail(where + ": transitions must be a list");
            for (const Json& t : l["transitions"])
            {
                Transition tr;
                if (!t.is_object() || !ReadText(t, "from", tr.from, true) ||
                    !ReadText(t, "to", tr.to, true) || !ReadText(t, "trigger", tr.trigger, false) ||
                    !ReadNumber(t, "exitTime", tr.exitTime) || !ReadNumber(t, "duration", tr.duration) ||
                    tr.duration < 0)
                    return fail(where +
                                ": each transition needs from and to, and may have a trigger, an exitTime "
                                "and a duration of at least 0");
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
                        if (!c.is_object() || !ReadText(c, "bool", cond.parameter, true) ||
                            (c.contains("is") && !c["is"].is_boolean()))
                            return fail(where +
                                        ": a condition names a bool and may say which value it needs");
                        if (!controller->FindParameter(cond.parameter))
                            return fail(where + ": a condition tests " + cond.parameter +
                                        ", which is not a parameter");
                        cond.value = c.value("is", true);
                        tr.conditions.push_back(std::move(cond));
                    }
                }
                if (tr.trigger.empty() && tr.exitTime < 0 && tr.conditions.empty())
                    return fail(where + ": the transition from " + tr.from + " to " + tr.to +
                                " needs a trigger, an exitTime or a condition");
                layer.transitions.push_back(std::move(tr));
            }
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}
} // namespace engine
