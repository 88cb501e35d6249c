#pragma once

namespace engine
{
/// The local placement value a punch or shake displaces.
enum class TransformChannel
{
    Position,
    Rotation, // Euler angles in degrees about the object's own axes
    Scale
};
} // namespace engine
