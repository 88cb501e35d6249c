#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Transform;

/// What a curve of a clip drives on its target transform.
enum class AnimatedProperty
{
    LocalPosition,
    LocalEulerAngles,
    LocalScale
};

/// One sampled pose value: a vector for positions and scales, a rotation for Euler curves.
struct PoseValue
{
    Vector3 vector;
    Quaternion rotation;
};

/// A keyframed clip of transforms, read from a JSON resource by path ("Anim/GuestWalk"):
///   {"length": 1.2, "loop": true,
///    "curves": [{"path": "Body/ArmR", "property": "localEulerAngles",
///                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.6, "value": [0, 0, 70]}]}],
///    "events": [{"time": 0.9, "function": "ShowEatFood"}]}
/// Curve paths are relative to the animated object ("" is the object itself). Values between keys are
/// linear; before the first key and after the last they hold. Euler curves interpolate the angles and
/// then turn them into a rotation, so a key may wind past 360.
class AnimationClip
{
public:
    struct Key
    {
        float time = 0;
        Vector3 value;
    };
    struct Curve
    {
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        std::vector<Key> keys; // in time order
    };
    struct Event
    {
        float time = 0;
        std::string function;
    };

    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events; // in time order

    /// The clip at a resource path (cached); nullptr with a logged error when it is missing or no clip.
    static std::shared_ptr<AnimationClip> Load(std::string_view path);
    /// Reads a clip from its JSON text; nullptr with a logged error naming source when the text is not a
    /// JSON object. A field of the wrong type or out of its range is one error naming the source, the
    /// object path ("curves[0].keys[2]") and the field: the length and loop keep their defaults, a bad
    /// curve, key or event is left out and the rest of the clip plays.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string_view source);

    /// The clip time that a state time maps to: wrapped for looping clips, held at the end otherwise.
    float ClipTime(float time) const;
    /// The value of curve index at clip time t.
    PoseValue Sample(size_t curve, float t) const;
    /// The transforms the curves drive under root, nullptr where a path names nothing. Missing paths are
    /// logged, each once when a set of already reported paths is given.
    std::vector<Transform*> Bind(Transform* root, std::set<std::string>* reported = nullptr) const;
    /// Writes the pose at clip time t to the bound transforms.
    void Apply(const std::vector<Transform*>& targets, float t) const;
    /// The events whose time lies in the stretch of state time (from, to] (from included when includeFrom),
    /// in order, counting every pass of a looping clip.
    std::vector<const Event*> EventsBetween(float from, float to, bool includeFrom) const;
};

/// Reads the current value of a property from a transform, in the form Sample gives.
PoseValue ReadPose(const Transform& t, AnimatedProperty property);
/// Writes a pose value to a transform.
void WritePose(Transform& t, AnimatedProperty property, const PoseValue& value);
} // namespace engine
