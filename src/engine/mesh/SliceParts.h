#pragma once

namespace engine
{
class GameObject;

/// The two objects a slice made: the part on the side the plane's normal points to, and the other one.
/// Both are null when the plane missed.
struct SliceParts
{
    GameObject* positive = nullptr;
    GameObject* negative = nullptr;
    explicit operator bool() const { return positive && negative; }
};
} // namespace engine
