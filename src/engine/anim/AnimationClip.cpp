/*
 * Reads keyframe clips from JSON and turns a playback time into local poses and due events.
 * Loading registers a resource loader on demand, which passes the text to the parser; the parser
 * rejects the whole clip on the first bad field. A player then binds curves to transforms, wraps
 * or clamps its clock to a clip time, and samples and writes each curve. Sampling and event lookup
 * rely on the sorted, non-empty key lists and positive length that the parser enforces.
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
void EnsureLoader()
{
    // The static's initializer runs once, so repeated loads do not register the loader again.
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

// Components are written as they are checked, so on failure the output may be half filled and must
// be discarded, as the parser does with its key.
bool ReadVector(const Json& j, Vector3& out)
{
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i)
    {
        if (!j[i].is_number()) return false;
        float v = j[i].get<float>();
        if (!std::isfinite(v)) return false;
        out[static_cast<int>(i)] = v;
    }
    return true;
}

bool ReadProperty(const Json& j, AnimatedProperty& out)
{
    if (!j.is_string()) return false;
    static const std::pair<const char*, AnimatedProperty> names[] = {
        {"localPosition", AnimatedProperty::LocalPosition},
        {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
        {"localScale", AnimatedProperty::LocalScale}};
    for (auto& [name, property] : names)
        if (j.get<std::string>() == name)
        {
            out = property;
            return true;
        }
    return false;
}

bool IsTime(const Json& j)
{
    return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= 0;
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
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip>
    {
        Log::Error("Animation clip " + std::string(source) + ": " + why);
        return nullptr;
    };
    if (!doc->is_object()) return fail("expected an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::string(source);
    // The length is read before the events because their times are capped by it. Zero is refused
    // since looping divides by the length.
    if (doc->contains("length"))
    {
        const Json& length = (*doc)["length"];
        if (!IsTime(length) || length.get<double>() <= 0) return fail("length must be a positive number");
        clip->length = length.get<float>();
    }
    if (doc->contains("loop"))
    {
        if (!(*doc)["loop"].is_boolean()) return fail("loop must be true or false");
        clip->loop = (*doc)["loop"].get<bool>();
    }
    if (doc->contains("curves"))
    {
        const Json& curves = (*doc)["curves"];
        if (!curves.is_array()) return fail("curves must be a list");
        for (size_t i = 0; i < curves.size(); ++i)
        {
            const Json& c = curves[i];
            std::string where = "curve " + std::to_string(i);
            Curve curve;
            if (!c.is_object()) return fail(where + " must be an object");
            if (c.contains("path"))
            {
                if (!c["path"].is_string()) return fail(where + ": path must be a text");
                curve.path = c["path"].get<std::string>();
            }
            if (!c.contains("property") || !ReadProperty(c["property"], curve.property))
                return fail(where + ": property must be localPosition, localEulerAngles or localScale");
            if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
                return fail(where + ": keys must be a list of at least one key");
            for (const Json& k : c["keys"])
            {
                Key key;
                if (!k.is_object() || !k.contains("time") || !IsTime(k["time"]) || !k.contains("value") ||
                    !ReadVector(k["value"], key.value))
                    return fail(where + ": each key needs a time of at least 0 and a value [x, y, z]");
                key.time = k["time"].get<float>();
                curve.keys.push_back(key);
            }
            // A stable sort keeps keys with equal times in file order, which lets two keys at one
            // time make a sudden jump: the later one in the file holds from that time on.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const Key& a, const Key& b) { return a.time < b.time; });
            clip->curves.push_back(std::move(curve));
        }
    }
    if (doc->contains("events"))
    {
        const Json& events = (*doc)["events"];
        if (!events.is_array()) return fail("events must be a list");
        for (const Json& e : events)
        {
            if (!e.is_object() || !e.contains("time") || !IsTime(e["time"]) || !e.contains("function") ||
                !e["function"].is_string() || e["function"].get<std::string>().empty())
                return fail("each event needs a time of at least 0 and a function name");
            // An event past the end is moved onto it, so a clip that stops there still reaches the
            // event. With length 2, an event at 2.5 becomes one at 2.
            clip->events.push_back(
                {std::min(e["time"].get<float>(), clip->length), e["function"].get<std::string>()});
        }
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    return clip;
}

// With length 2, time 5 gives 1 when looping and 2 otherwise. A looping time of -0.5 leaves a
// remainder of -0.5, which is lifted to 1.5.
float AnimationClip::ClipTime(float time) const
{
    if (!std::isfinite(time)) return 0;
    if (loop)
    {
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

// Times outside the keys hold the nearest end key's value. The index is not checked, so it must be
// that of an existing curve.
PoseValue AnimationClip::Sample(size_t curveIndex, float t) const
{
    const Curve& curve = curves[curveIndex];
    const std::vector<Key>& keys = curve.keys;
    Vector3 v = keys.front().value;
    if (t >= keys.back().time)
        v = keys.back().value;
    else if (t > keys.front().time)
    {
        // This finds the first key later than t. As t lies strictly between the first and last key
        // times, that key exists and has one before it. For keys at 1 and 3, t = 1.5 blends by 0.5
        // / 2 = 0.25.
        auto next =
            std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
        const Key& b = *next;
        const Key& a = *(next - 1);
        float span = b.time - a.time;
        v = span > 0 ? Vector3::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
    }
    PoseValue out;
    // Angles are blended as plain numbers and only then made a rotation, so a curve from 0 to 360
    // passes through 180 and makes a full turn.
    if (curve.property == AnimatedProperty::LocalEulerAngles)
        out.rotation = Quaternion::Euler(v);
    else
        out.vector = v;
    return out;
}

// The result has one entry per curve in the same order, null where the path is not found, because
// poses are matched to targets by index. The reported set limits the error to one per clip and
// path; a caller that keeps the set between calls avoids a new error on each frame.
std::vector<Transform*> AnimationClip::Bind(Transform* root, std::set<std::string>* reported) const
{
    std::vector<Transform*> targets;
    std::set<std::string> missing;
    if (!reported) reported = &missing;
    for (const Curve& c : curves)
    {
        Transform* t = c.path.empty() || c.path == "." ? root : root->Find(c.path);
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

// The stretch leaves out its start and includes its end, so an event exactly on a frame boundary
// fires in one frame, not both. Including the start lets an event at time 0 fire when playback
// begins. The returned pointers refer to the clip's own list, so the clip must outlive them.
std::vector<const AnimationClip::Event*> AnimationClip::EventsBetween(float from, float to,
                                                                      bool includeFrom) const
{
    std::vector<const Event*> out;
    // Written as a negated comparison so that NaN times are turned away as well as reversed ones.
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
    // Clock times here are unwrapped. With length 2, a stretch from 3.5 to 4.5 touches passes 1
    // and 2, so an event at 0.25 is tested at 2.25 and 4.25, and the second fires. At most nine
    // passes are visited.
    long long last = std::min(static_cast<long long>(std::floor(to / length)), first + 8);
    for (long long pass = first; pass <= last; ++pass)
        for (const Event& e : events)
            if (inside(static_cast<float>(pass) * length + e.time)) out.push_back(&e);
    return out;
}

// Rotations travel in the rotation member and the other properties in the vector member. Sampling
// and writing use the same split, so a new property must be handled in all three places.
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
