/*
 * Turns JSON text into keyframed clips and evaluates them against a transform tree. Parse drops
 * faulty curves, keys and events and sorts the rest by time, and the sampling and event code
 * relies on that order and on a length above zero. A player binds the curves to transforms, maps
 * its running time through ClipTime, samples each curve and writes the pose. Targets and curves
 * are matched by index, so a curve without a transform keeps a null entry. EventsBetween works on
 * the running time before wrapping, because it has to tell the passes of a loop apart.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace engine
{
namespace
{
// Registers the JSON loader on the first call and does nothing afterwards, since a static local is
// initialized once. Load calls it before asking Resources for a clip.
void EnsureLoader()
{
    static const bool registered = []
    {
        Resources::RegisterLoader<AnimationClip>(
            {".json"},
            [](const std::filesystem::path&, std::string_view path) -> std::shared_ptr<AnimationClip>
            {
                auto text = Resources::TryLoad<TextAsset>(path);
                if (!text) return nullptr;
                auto clip = AnimationClip::Parse(text->text, path);
                if (clip) clip->name = std::string(path);
                return clip;
            });
        return true;
    }();
    (void)registered;
}

// Clip times and lengths beyond an hour are no animation anyone authored; they would only make the looping
// arithmetic lose its precision.
constexpr float kMaxClipSeconds = 3600.0f;

/// A key's value: exactly [x, y, z] (a missing z would flatten a scale curve).
bool ReadKeyValue(const Json& key, Vector3& out, const JsonPlace& place)
{
    // A present value of the wrong shape, such as [1, 2], is reported here. A missing one goes on
    // to RequireField, so either fault gives one error.
    auto it = key.find("value");
    if (it != key.end() && !(it->is_array() && it->size() == 3))
    {
        LogFieldError(place, "value", std::string("expected [x, y, z], found ") + it->dump(),
                      "the key is left out");
        return false;
    }
    return RequireField(key, "value", out, place, "the key is left out");
}

// Leaves out untouched when it returns false; the caller then skips the whole curve.
bool ReadProperty(const Json& curve, AnimatedProperty& out, const JsonPlace& place)
{
    static const std::pair<const char*, AnimatedProperty> names[] = {
        {"localPosition", AnimatedProperty::LocalPosition},
        {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
        {"localScale", AnimatedProperty::LocalScale}};
    std::string text;
    if (!RequireField(curve, "property", text, place, "the curve is left out")) return false;
    for (auto& [name, property] : names)
        if (text == name)
        {
            out = property;
            return true;
        }
    LogFieldError(place, "property",
                  "expected localPosition, localEulerAngles or localScale, found \"" + text + "\"",
                  "the curve is left out");
    return false;
}
} // namespace

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view path)
{
    EnsureLoader();
    return Resources::Load<AnimationClip>(path);
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string_view source)
{
    std::optional<Json> doc = ParseJson(text, source);
    if (!doc) return nullptr;
    if (!doc->is_object())
    {
        Log::Error("Animation clip " + std::string(source) + ": expected an object, found " +
                   JsonTypeName(*doc));
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::string(source);
    // The lower bound keeps length above zero, because ClipTime and EventsBetween divide by it. It
    // is read before the events, whose times are limited to it further down.
    ReadField(*doc, "length", clip->length, 0.001f, kMaxClipSeconds, JsonPlace{source, ""});
    ReadField(*doc, "loop", clip->loop, JsonPlace{source, ""});
    // A fault inside a curve, a key or an event leaves that one out; the rest of the clip still plays.
    auto list = [&](const char* key) -> const Json*
    {
        // An absent or null list is allowed and gives no error. One of another type is logged and
        // then treated as absent.
        auto it = doc->find(key);
        if (it == doc->end() || it->is_null()) return nullptr;
        if (it->is_array()) return &*it;
        LogFieldError(JsonPlace{source, ""}, key,
                      std::string("expected an array, found ") + JsonTypeName(*it), "the clip has none");
        return nullptr;
    };
    if (const Json* curves = list("curves"))
        for (size_t i = 0; i < curves->size(); ++i)
        {
            const Json& c = (*curves)[i];
            const std::string where = "curves[" + std::to_string(i) + "]";
            const JsonPlace place{source, where};
            Curve curve;
            if (!c.is_object())
            {
                Log::Error("Content error in " + std::string(source) + " at " + where +
                           ": expected an object, found " + JsonTypeName(c) + "; the curve is left out");
                continue;
            }
            // The path is optional: a curve without one keeps the empty path, which Bind takes as
            // the animated object itself.
            ReadField(c, "path", curve.path, place);
            if (!ReadProperty(c, curve.property, place)) continue;
            std::vector<Json> keys;
            if (!RequireField(c, "keys", keys, place, "the curve is left out")) continue;
            for (size_t k = 0; k < keys.size(); ++k)
            {
                const std::string keyWhere = where + ".keys[" + std::to_string(k) + "]";
                const JsonPlace keyPlace{source, keyWhere};
                Key key;
                // The time is checked first, and a refused time skips the value check, so one key
                // gives one error. Times may exceed the clip's length, and such a key still shapes
                // the curve: with length 1 and keys of 0 at 0 s and 10 at 2 s, the clip ends on 5.
                if (!RequireField(keys[k], "time", key.time, 0.0f, kMaxClipSeconds, keyPlace,
                                  "the key is left out") ||
                    !ReadKeyValue(keys[k], key.value, keyPlace))
                    continue;
                curve.keys.push_back(key);
            }
            // Sampling needs a key to hold; a curve whose every key was refused drives nothing.
            if (curve.keys.empty())
            {
                // Only a list that was empty from the start is reported here; refused keys have
                // each been logged already.
                if (keys.empty())
                    LogFieldError(place, "keys", "expected at least one key", "the curve is left out");
                continue;
            }
            // Stable, so keys that share a time keep their written order. Sample then ends one
            // stretch at the first of them and starts the next from the last, which makes a jump.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const Key& a, const Key& b) { return a.time < b.time; });
            clip->curves.push_back(std::move(curve));
        }
    if (const Json* events = list("events"))
    {
        for (size_t i = 0; i < events->size(); ++i)
        {
            const std::string where = "events[" + std::to_string(i) + "]";
            const JsonPlace place{source, where};
            const Json& e = (*events)[i];
            Event event;
            if (!RequireField(e, "time", event.time, 0.0f, kMaxClipSeconds, place, "the event is left out") ||
                !RequireField(e, "function", event.function, place, "the event is left out"))
                continue;
            if (event.function.empty())
            {
                LogFieldError(place, "function", "expected a function name, found \"\"",
                              "the event is left out");
                continue;
            }
            // An event past the end moves to the end, so 1.5 in a clip of length 1.2 becomes 1.2.
            // Left alone, it would fall into the next pass of a loop.
            event.time = std::min(event.time, clip->length);
            clip->events.push_back(std::move(event));
        }
        // Stable, so events at the same time fire in the order they were written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    return clip;
}

float AnimationClip::ClipTime(float time) const
{
    if (!std::isfinite(time)) return 0;
    if (loop)
    {
        // The result of fmod takes the sign of time, so a negative one is shifted up by a length.
        // With length 1.2, a time of 2.7 gives 0.3, and -0.3 gives 0.9.
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

// Needs a valid index and a curve with at least one key; Parse leaves out curves that have none.
PoseValue AnimationClip::Sample(size_t curveIndex, float t) const
{
    const Curve& curve = curves[curveIndex];
    const std::vector<Key>& keys = curve.keys;
    Vector3 v = keys.front().value;
    if (t >= keys.back().time)
        v = keys.back().value;
    else if (t > keys.front().time)
    {
        // Finds the first key later than t. The tests above put t strictly between the first and
        // last key times, so next and the key before it both exist. Keys of 0 at 0 s and 70 at 0.6
        // s give 35 at t = 0.3.
        auto next =
            std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
        const Key& b = *next;
        const Key& a = *(next - 1);
        float span = b.time - a.time;
        v = span > 0 ? Vector3::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
    }
    PoseValue out;
    // Only the member that fits the property is filled, and WritePose picks the same one.
    if (curve.property == AnimatedProperty::LocalEulerAngles)
        out.rotation = Quaternion::Euler(v);
    else
        out.vector = v;
    return out;
}

// The result has one entry per curve, in curve order, which Apply and Animator rely on when they
// index both lists together.
std::vector<Transform*> AnimationClip::Bind(Transform* root, std::set<std::string>* reported) const
{
    std::vector<Transform*> targets;
    std::set<std::string> missing;
    if (!reported) reported = &missing;
    for (const Curve& c : curves)
    {
        Transform* t = c.path.empty() || c.path == "." ? root : root->Find(c.path);
        // The clip's name is part of the entry, so one set can serve several clips on the same
        // object. Without a caller's set, a path is still logged only once per call.
        if (!t && reported->insert(name + "|" + c.path).second)
            Log::Error("Animation clip " + name + " names " + c.path + ", which " +
                       root->gameObject()->Path() + " does not have");
        targets.push_back(t);
    }
    return targets;
}

void AnimationClip::Apply(const std::vector<Transform*>& targets, float t) const
{
    for (size_t i = 0; i < curves.size() && i < targets.size(); ++i)
        if (targets[i]) WritePose(*targets[i], curves[i].property, Sample(i, t));
}

std::vector<const AnimationClip::Event*> AnimationClip::EventsBetween(float from, float to,
                                                                      bool includeFrom) const
{
    std::vector<const Event*> out;
    // Written as a negated comparison so that NaN is refused along with a stretch that runs
    // backwards.
    if (events.empty() || !(to >= from) || !std::isfinite(from) || !std::isfinite(to)) return out;
    auto inside = [&](float e) { return (includeFrom ? e >= from : e > from) && e <= to; };
    if (!loop)
    {
        for (const Event& e : events)
            if (inside(e.time)) out.push_back(&e);
        return out;
    }
    // Every pass of the loop that the stretch touches; a frame longer than many passes fires a few, not all.
    long long first = static_cast<long long>(std::floor(from / length));
    // At most nine passes are visited. With length 0.1 and a stretch from 0 to 5, these are passes
    // 0 to 8, and later events are dropped.
    long long last = std::min(static_cast<long long>(std::floor(to / length)), first + 8);
    // Each event is moved to its place in the running time. With length 1.2, an event at 0.9 falls
    // at 2.1 in pass 1, so the stretch (1.9, 2.2] returns it.
    for (long long pass = first; pass <= last; ++pass)
        for (const Event& e : events)
            if (inside(static_cast<float>(pass) * length + e.time)) out.push_back(&e);
    return out;
}

// Fills the same member that Sample fills for this property, so the two values can be blended.
PoseValue ReadPose(const Transform& t, AnimatedProperty property)
{
    PoseValue v;
    switch (property)
    {
    case AnimatedProperty::LocalPosition:
        v.vector = t.localPosition();
        break;
    case AnimatedProperty::LocalEulerAngles:
        v.rotation = t.localRotation();
        break;
    case AnimatedProperty::LocalScale:
        v.vector = t.localScale();
        break;
    }
    return v;
}

void WritePose(Transform& t, AnimatedProperty property, const PoseValue& value)
{
    switch (property)
    {
    case AnimatedProperty::LocalPosition:
        t.SetLocalPosition(value.vector);
        break;
    case AnimatedProperty::LocalEulerAngles:
        t.SetLocalRotation(value.rotation);
        break;
    case AnimatedProperty::LocalScale:
        t.SetLocalScale(value.vector);
        break;
    }
}
} // namespace engine
