#pragma once

namespace engine
{
/// How a looping tween starts its next round.
enum class LoopType
{
    Restart,    // back to the start value each time
    Yoyo,       // forward, then backward, then forward...
    Incremental // each round continues from where the last one ended
};
} // namespace engine
