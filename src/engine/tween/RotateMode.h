#pragma once

namespace engine
{
/// How a rotation tween gets from its start to the given Euler angles.
enum class RotateMode
{
    Fast,          // the shortest way to the end rotation
    FastBeyond360, // the Euler values themselves are interpolated, so 720 about y turns twice
    WorldAxisAdd,  // the angles are added about the world axes
    LocalAxisAdd   // the angles are added about the object's own axes
};
} // namespace engine
