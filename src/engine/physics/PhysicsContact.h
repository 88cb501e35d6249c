#pragma once

#include "engine/core/Vector.h"

#include <vector>

namespace engine
{
class PhysicsBody;

struct PhysicsContactPoint
{
    Vector3 point;
    /// From the second body toward the first.
    Vector3 normal;
    /// Negative while the shapes overlap.
    float separation = 0;
};

enum class PhysicsContactPhase
{
    Enter, // the first step of a touch
    Stay,  // every step while they touch, the first one included
    Exit   // the first step they no longer touch
};

/// Two bodies touching (or, for triggers, overlapping) during a step. Each pair is reported once, with
/// first the body created earlier.
struct PhysicsContactEvent
{
    PhysicsBody* first = nullptr;
    PhysicsBody* second = nullptr;
    PhysicsContactPhase phase = PhysicsContactPhase::Stay;
    /// One of the two is a trigger: they overlap, nothing pushes them apart.
    bool isTrigger = false;
    std::vector<PhysicsContactPoint> points;
    /// Velocity of the first relative to the second.
    Vector3 relativeVelocity;
};

struct PhysicsRaycastHit
{
    PhysicsBody* body = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};
} // namespace engine
