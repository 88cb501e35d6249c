#pragma once

#include "engine/core/Transform.h"

namespace engine
{
/// The local placement value a punch or shake displaces.
enum class TransformChannel
{
    Position,
    Rotation, // Euler angles in degrees about the object's own axes
    Scale
};

/// Sets the channel to its start value displaced by offset (rotation offsets are Euler degrees).
inline void ApplyChannelOffset(Transform* transform, TransformChannel channel, Vector3 start,
                               Quaternion startRotation, Vector3 offset)
{
    switch (channel)
    {
    case TransformChannel::Position:
        transform->SetLocalPosition(start + offset);
        break;
    case TransformChannel::Scale:
        transform->SetLocalScale(start + offset);
        break;
    case TransformChannel::Rotation:
        transform->SetLocalRotation(startRotation * Quaternion::Euler(offset));
        break;
    }
}
} // namespace engine
