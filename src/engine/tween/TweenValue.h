#pragma once

namespace engine
{
/// What a tween animates: it reads its start when the tween starts and writes the value for a progress.
class TweenValue
{
public:
    TweenValue() = default;
    TweenValue(const TweenValue&) = delete;
    TweenValue& operator=(const TweenValue&) = delete;
    virtual ~TweenValue() = default;

    /// Reads the current value and fixes start and end: relative adds the given value to the current
    /// one; from swaps the ends, so the tween plays from the given value to the current one.
    virtual void Capture(bool isRelative, bool isFrom) = 0;
    /// Writes the value at eased progress (0 = start, 1 = end; may overshoot) of round `round` of an
    /// incremental loop (0 otherwise).
    virtual void Apply(float progress, long long round) = 0;
};
} // namespace engine
