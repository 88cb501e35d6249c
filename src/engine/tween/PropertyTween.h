#pragma once

#include "engine/tween/TweenInstance.h"
#include "engine/tween/TweenValue.h"

#include <memory>

namespace engine
{
/// A tween of one value (a transform's placement, a getter/setter pair), or of nothing for a plain wait.
class PropertyTween : public TweenInstance
{
public:
    PropertyTween(std::unique_ptr<TweenValue> value, float duration);

    void OnTargetGone() override { value_.reset(); }

protected:
    void Capture() override;
    void Render(float progress, long long round) override;

private:
    std::unique_ptr<TweenValue> value_;
};
} // namespace engine
