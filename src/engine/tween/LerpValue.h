#pragma once

#include "engine/tween/TweenValue.h"

#include <functional>
#include <utility>

namespace engine
{
/// A value read and written through a getter and a setter and interpolated linearly (float, vectors,
/// colours: anything with +, - and * float).
template <class T> class LerpValue : public TweenValue
{
public:
    LerpValue(std::function<T()> getter, std::function<void(T)> setter, T given)
        : getter_(std::move(getter)), setter_(std::move(setter)), given_(given)
    {
    }

    void Capture(bool isRelative, bool isFrom) override
    {
        T current = getter_();
        T other = isRelative ? current + given_ : given_;
        start_ = isFrom ? other : current;
        end_ = isFrom ? current : other;
    }

    void Apply(float progress, long long round) override
    {
        T change = end_ - start_;
        auto r = static_cast<float>(round);
        // The exact end value at the end of a round, not start + change * 1 with its rounding.
        if (progress == 1.0f)
            setter_(round == 0 ? end_ : end_ + change * r);
        else
            setter_(start_ + change * (r + progress));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T given_;
    T start_{};
    T end_{};
};
} // namespace engine
