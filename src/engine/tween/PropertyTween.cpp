/*
 * Passes a tween's capture and render steps on to the value it owns; once that is gone, both do
 * nothing.
 */
#include "engine/tween/PropertyTween.h"

#include <utility>

namespace engine
{
PropertyTween::PropertyTween(std::unique_ptr<TweenValue> value, float duration_)
    : TweenInstance(duration_), value_(std::move(value))
{
}

void PropertyTween::Capture()
{
    if (value_) value_->Capture(isRelative, isFrom);
}

void PropertyTween::Render(float progress, long long round)
{
    if (value_) value_->Apply(progress, round);
}
} // namespace engine
